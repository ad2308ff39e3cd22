#!/usr/bin/python3
"""Quits right after a cue, by the thousand: in several private desktop sessions side by side,
each runs the cue probe again and again (tests/desktop/cue_probe_quits.py: the probe quits
0.1 s to 1.5 s after its cue), then the real tavrel again and again (quit_after_cue.py: a
Sounds-tab preview, then the tray menu's Quit up to 0.4 s after its stream shows), and counts
the runs that did not exit with status 0; a crash at exit ends by a signal.

  tests/app/quit_after_cue_repeatedly.py <tavrel> <tavrel_cue_probe> [--sessions N]
      [--probe-runs N] [--tavrel-runs N] [--logs DIR]

--sessions: sessions side by side (default 4); --probe-runs, --tavrel-runs: runs of each in
every session (default 150 and 50). What went wrong in each session goes to DIR/session-N.log
(default DIR: a temporary folder, printed). Exit status: 0 when every run exited with status 0,
1 otherwise.
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
HARNESS = os.path.join(HERE, "..", "desktop", "harness.sh")
PROBE_QUITS = os.path.join(HERE, "..", "desktop", "cue_probe_quits.py")
TAVREL_QUITS = os.path.join(HERE, "quit_after_cue.py")
TAVREL_DELAYS = "0,0.1,0.2,0.3,0.4"
# The last line of both loops: "exited 0: 148, ended otherwise: 2[, ...]".
COUNT = re.compile(r"([a-z][a-z0-9 ]*): (\d+)")


def counted(command, log):
    """Runs one loop in a fresh harness; gives its counts, or none when it printed none."""
    result = subprocess.run([HARNESS, "--", "/usr/bin/python3", *command], stdout=subprocess.PIPE,
                            stderr=log, text=True)
    lines = result.stdout.strip().splitlines()
    return {name: int(count) for name, count in COUNT.findall(lines[-1])} if lines else {}


def session(arguments, number, totals, lock):
    with open(os.path.join(arguments.logs, f"session-{number}.log"), "w") as log:
        loops = [("probe", [PROBE_QUITS, arguments.probe, "--runs", str(arguments.probe_runs)],
                  arguments.probe_runs),
                 ("tavrel", [TAVREL_QUITS, arguments.tavrel, "--runs", str(arguments.tavrel_runs),
                             "--delays", TAVREL_DELAYS], arguments.tavrel_runs)]
        for what, command, runs in loops:
            if runs == 0:
                continue
            counts = counted(command, log) or {"no count printed": 1}
            with lock:
                totals[what].update(counts)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tavrel", type=os.path.abspath)
    parser.add_argument("probe", type=os.path.abspath)
    parser.add_argument("--sessions", type=int, default=4)
    parser.add_argument("--probe-runs", type=int, default=150)
    parser.add_argument("--tavrel-runs", type=int, default=50)
    parser.add_argument("--logs")
    arguments = parser.parse_args()
    arguments.logs = arguments.logs or tempfile.mkdtemp(prefix="tavrel-quit-after-cue.")
    os.makedirs(arguments.logs, exist_ok=True)
    totals = collections.defaultdict(collections.Counter)
    lock = threading.Lock()
    threads = [threading.Thread(target=session, args=(arguments, number, totals, lock))
               for number in range(1, arguments.sessions + 1)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    print(f"{arguments.sessions} sessions side by side; logs: {arguments.logs}")
    for what, counts in sorted(totals.items()):
        print(f"{what}: {sum(counts.values())} runs, " +
              ", ".join(f"{name}: {count}" for name, count in sorted(counts.items())))
    clean = all(name == "exited 0" for counts in totals.values() for name in counts)
    return 0 if clean else 1


if __name__ == "__main__":
    sys.exit(main())
