#!/usr/bin/python3
"""Runs the cue probe again and again, each run quitting a moment after its cue (0.1 s to 0.6 s,
or the probe's own 1.5 s), the kinds and cues taken in turn, and counts the runs that did not
exit with status 0. What such a run wrote is printed.

  cue_probe_quits.py <probe> [--runs N]

Run inside tests/desktop/harness.sh. Exit status 0 when every run exited with status 0, else 1.
"""

import argparse
import itertools
import subprocess
import sys

KINDS = ["pure", "duet", "bell", "warm"]
CUES = ["start", "stop"]
QUIT_AFTER_MS = [100, 200, 300, 400, 500, 600, 1500]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("probe")
    parser.add_argument("--runs", type=int, default=100)
    arguments = parser.parse_args()
    plan = itertools.cycle(itertools.product(QUIT_AFTER_MS, KINDS, CUES))
    outcomes = {"exited 0": 0, "ended otherwise": 0}
    for number, (quit_after, kind, cue) in zip(range(1, arguments.runs + 1), plan):
        result = subprocess.run([arguments.probe, kind, cue, str(quit_after)],
                                capture_output=True, text=True, timeout=60)
        if result.returncode == 0:
            outcomes["exited 0"] += 1
            continue
        outcomes["ended otherwise"] += 1
        how = (f"signal {-result.returncode}" if result.returncode < 0
               else f"status {result.returncode}")
        print(f"run {number} ({kind} {cue}, quit after {quit_after} ms): ended by {how}: "
              f"{result.stderr.strip()}", file=sys.stderr, flush=True)
    print(", ".join(f"{name}: {count}" for name, count in outcomes.items()), flush=True)
    return 1 if outcomes["ended otherwise"] else 0


if __name__ == "__main__":
    sys.exit(main())
