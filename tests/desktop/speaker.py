"""What the harness's virtual speaker plays, read from its monitor source."""

import array
import signal
import subprocess
import sys
import time

SPEAKER_MONITOR = "tavrel_speaker.monitor"
RATE = 16000
WAIT_SECONDS = 15


def loudest_sample_during(action, listen_after=1.0):
    """Records the speaker while action() runs, one second before it and listen_after seconds
    after it; returns the peak amplitude heard."""
    recorder = subprocess.Popen(["parecord", "--raw", "--format=s16le", f"--rate={RATE}",
                                 "--channels=1", "--latency-msec=20", "-d", SPEAKER_MONITOR],
                                stdout=subprocess.PIPE)
    try:
        time.sleep(1.0)  # the recorder is connected before the sound starts
        action()
        time.sleep(listen_after)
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
