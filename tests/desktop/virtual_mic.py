#!/usr/bin/python3
"""Virtual microphone for the desktop harness.

Feeds the sound server's pipe source at the pace of a real microphone (16 kHz mono s16le):
whatever tests write into the input FIFO is played in order at real-time speed, and silence
fills every gap, so a recording never stalls and never receives audio in one burst. Like a
real microphone, it plays on while nothing records (the pipe source then stops reading): that
sound is lost instead of reaching the next recording late.
"""

import argparse
import fcntl
import os
import signal
import struct
import sys
import termios
import time

SAMPLE_RATE = 16000
BYTES_PER_SECOND = SAMPLE_RATE * 2
TICK_SECONDS = 0.01
# The pipe source reads nothing while nobody records: after this long without a read, sound is
# no longer kept for it, beyond the little a recording that starts gets first.
IDLE_AFTER_SECONDS = 0.5
IDLE_QUEUE_BYTES = BYTES_PER_SECOND // 10
# While it reads, a slow reader gets everything, up to what the pipe holds without blocking.
ACTIVE_QUEUE_BYTES = 60000


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--input", required=True, help="FIFO tests write raw PCM into")
    parser.add_argument("--output", required=True, help="FIFO the pipe source reads")
    parser.add_argument("--ready-file", required=True, help="created once both FIFOs are open")
    return parser.parse_args()


def read_available(fd, limit):
    try:
        return os.read(fd, limit)
    except BlockingIOError:
        return b""


def queued_bytes(fd):
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]


def write_some(fd, data):
    view = memoryview(data)
    while view:
        try:
            view = view[os.write(fd, view):]
        except BlockingIOError:
            return


class Microphone:
    def __init__(self, source, sink):
        self.source = source
        self.sink = sink
        self.pending = b""
        self.start = time.monotonic()
        self.sent = 0
        self.last_read_by_server = self.start
        self.queued_after_write = 0

    def tick(self):
        now = time.monotonic()
        queued = queued_bytes(self.sink)
        if queued < self.queued_after_write:
            self.last_read_by_server = now
        idle = now - self.last_read_by_server > IDLE_AFTER_SECONDS
        if idle and queued > IDLE_QUEUE_BYTES:
            # Stale sound would reach the next recording late: drop it as it ages.
            queued -= len(read_available(self.sink, queued - IDLE_QUEUE_BYTES))
        wanted = (int((now - self.start) * BYTES_PER_SECOND) - self.sent) & ~1
        if wanted > 0:
            limit = IDLE_QUEUE_BYTES if idle else ACTIVE_QUEUE_BYTES
            write_some(self.sink, self.next_sound(wanted)[:max(0, limit - queued) & ~1])
            self.sent += wanted
        self.queued_after_write = queued_bytes(self.sink)

    def next_sound(self, length):
        """What the microphone hears next: the tests' sound in order, else silence."""
        if len(self.pending) < length:
            self.pending += read_available(self.source, length - len(self.pending))
        # Whole samples only; an odd trailing byte waits for its partner.
        usable = min(len(self.pending), length) & ~1
        sound = self.pending[:usable] + bytes(length - usable)
        self.pending = self.pending[usable:]
        return sound


def main():
    arguments = parse_arguments()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    # Both held open read-write: tests can open and close the input as often as they like (no
    # EOF, and opening it for writing never blocks), and stale sound can be taken back out of
    # the output.
    source = os.open(arguments.input, os.O_RDWR | os.O_NONBLOCK)
    sink = os.open(arguments.output, os.O_RDWR | os.O_NONBLOCK)
    with open(arguments.ready_file, "w", encoding="ascii") as ready:
        ready.write("ready\n")
    microphone = Microphone(source, sink)
    while True:
        microphone.tick()
        time.sleep(TICK_SECONDS)


if __name__ == "__main__":
    sys.exit(main())
