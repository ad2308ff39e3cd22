"""What the harness's virtual speaker plays, read from its monitor source."""

import array
import os
import signal
import subprocess
import sys
import threading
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


class SoundOnsets:
    """Records the speaker from its start to close() and notes when each sound begins: a
    sample louder than threshold after at least gap seconds of quiet. The moment is when the
    block of samples holding it reached this process (CLOCK_MONOTONIC seconds), never earlier
    than the sound: the sink renders ahead in blocks of its own, so a sample's place in its
    block says nothing of when it sounded. Late by the recorder's latency and up to one block,
    alike for every sound."""

    def __init__(self, threshold=1000, gap=0.05):
        self.threshold = threshold
        self.gap_samples = int(gap * RATE)
        self.onsets = []
        self.recording = threading.Event()
        self.recorder = subprocess.Popen(["parecord", "--raw", "--format=s16le", f"--rate={RATE}",
                                          "--channels=1", "--latency-msec=5", "-d",
                                          SPEAKER_MONITOR], stdout=subprocess.PIPE)
        threading.Thread(target=self.read, daemon=True).start()
        if not self.recording.wait(WAIT_SECONDS):
            self.close()
            raise RuntimeError("the speaker's monitor gave nothing to record")

    def read(self):
        quiet = self.gap_samples
        pending = b""
        while True:
            block = os.read(self.recorder.stdout.fileno(), 4096)
            arrived = time.monotonic()
            if not block:
                return
            self.recording.set()
            data = pending + block
            whole = len(data) & ~1
            pending = data[whole:]
            samples = array.array("h", data[:whole])
            if sys.byteorder != "little":
                samples.byteswap()
            if max(samples, default=0) <= self.threshold and \
                    min(samples, default=0) >= -self.threshold:
                quiet += len(samples)
                continue
            for sample in samples:
                if abs(sample) <= self.threshold:
                    quiet += 1
                    continue
                if quiet >= self.gap_samples:
                    self.onsets.append(arrived)
                quiet = 0

    def first_after(self, moment):
        """When the first sound that began at or after moment began, or None."""
        return next((onset for onset in list(self.onsets) if onset >= moment), None)

    def close(self):
        self.recorder.terminate()
        self.recorder.wait(timeout=WAIT_SECONDS)
