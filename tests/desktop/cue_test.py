#!/usr/bin/python3
"""The cues reach the sound server: each kind's start and stop sounds are heard on the
speaker, and the kind "none" stays silent.

Run through harness.sh with the cue probe's path as the only argument.
"""

import subprocess
import sys
from checks import CheckFailed, require
from speaker import WAIT_SECONDS, loudest_sample_during


def loudest_sample(probe, kind, which):
    """Plays one cue while recording the speaker; returns the peak amplitude heard."""
    def play():
        result = subprocess.run([probe, kind, which], capture_output=True, text=True,
                                timeout=WAIT_SECONDS)
        require(result.returncode == 0, f"{kind} {which}: the probe failed: {result.stderr}")
        require("Missing bundled sound resource" not in result.stderr,
                f"{kind} {which}: {result.stderr.strip()}")
    return loudest_sample_during(play)


def main():
    probe = sys.argv[1]
    try:
        for kind in ["pure", "duet", "bell", "warm"]:
            for which in ["start", "stop"]:
                peak = loudest_sample(probe, kind, which)
                require(peak > 1000, f"{kind} {which}: nothing heard (peak {peak})")
        peak = loudest_sample(probe, "none", "start")
        require(peak < 100, f"none: something was heard (peak {peak})")
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS: every cue is heard, none is silent")
    return 0


if __name__ == "__main__":
    sys.exit(main())
