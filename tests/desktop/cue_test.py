#!/usr/bin/python3
"""The cues reach the sound server: each kind's start and stop sounds are heard on the
speaker, and the kind "none" stays silent.

Run through harness.sh with the cue probe's path as the only argument.
"""

import array
import signal
import subprocess
import sys
import time
from checks import CheckFailed, require

SPEAKER_MONITOR = "tavrel_speaker.monitor"
RATE = 16000
WAIT_SECONDS = 15


def loudest_sample(probe, kind, which):
    """Plays one cue while recording the speaker; returns the peak amplitude heard."""
    recorder = subprocess.Popen(["parecord", "--raw", "--format=s16le", f"--rate={RATE}",
                                 "--channels=1", "--latency-msec=20", "-d", SPEAKER_MONITOR],
                                stdout=subprocess.PIPE)
    try:
        time.sleep(1.0)  # the recorder is connected before the cue starts
        result = subprocess.run([probe, kind, which], capture_output=True, text=True,
                                timeout=WAIT_SECONDS)
        require(result.returncode == 0, f"{kind} {which}: the probe failed: {result.stderr}")
        require("Missing bundled sound resource" not in result.stderr,
                f"{kind} {which}: {result.stderr.strip()}")
        time.sleep(1.0)
    finally:
        # An interrupted recorder writes out what it holds before it ends.
        recorder.send_signal(signal.SIGINT)
        captured = recorder.stdout.read()
        recorder.stdout.close()
        recorder.wait(timeout=WAIT_SECONDS)
    samples = array.array("h")
    samples.frombytes(captured[:len(captured) & ~1])
    if sys.byteorder != "little":
        samples.byteswap()
    return max((abs(s) for s in samples), default=0)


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
