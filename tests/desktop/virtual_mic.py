#!/usr/bin/python3
"""Virtual microphone for the desktop harness.

Feeds the sound server's pipe source at the pace of a real microphone (16 kHz mono s16le):
whatever tests write into the input FIFO is played in order at real-time speed, and silence
fills every gap, so a recording never stalls and never receives audio in one burst. Like a
real microphone, it plays on while nothing records (the pipe source then stops reading): that
audio is lost instead of reaching the next recording late.
"""

import argparse
import errno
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
# At most this much waits in the pipe source's FIFO: the latency of a recording that starts.
MAX_QUEUED_BYTES = BYTES_PER_SECOND // 10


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


def write_all(fd, data):
    view = memoryview(data)
    while view:
        written = os.write(fd, view)
        view = view[written:]


def main():
    arguments = parse_arguments()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    # Held open read-write so tests can open and close it as often as they like: no EOF, and
    # opening it for writing never blocks.
    source = os.open(arguments.input, os.O_RDWR | os.O_NONBLOCK)
    sink = os.open(arguments.output, os.O_WRONLY)
    with open(arguments.ready_file, "w", encoding="ascii") as ready:
        ready.write("ready\n")

    pending = b""
    sent = 0
    start = time.monotonic()
    while True:
        due = int((time.monotonic() - start) * BYTES_PER_SECOND)
        wanted = (due - sent) & ~1
        if wanted > 0:
            if len(pending) < wanted:
                pending += read_available(source, wanted - len(pending))
            # Whole samples only; an odd trailing byte waits for its partner.
            usable = min(len(pending), wanted) & ~1
            chunk = pending[:usable] + bytes(wanted - usable)
            pending = pending[usable:]
            room = max(0, MAX_QUEUED_BYTES - queued_bytes(sink)) & ~1
            try:
                write_all(sink, chunk[:room])
            except OSError as error:
                if error.errno == errno.EPIPE:
                    return 0
                raise
            sent += wanted
        time.sleep(TICK_SECONDS)


if __name__ == "__main__":
    sys.exit(main())
