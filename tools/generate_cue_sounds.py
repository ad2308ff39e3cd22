#!/usr/bin/env python3
"""Writes the eight start and stop cues under resources/sounds/.

Standard library only, deterministic output: run it again after changing a voice and commit
the WAV files it writes.
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
PEAK = 0.6


def envelope(t, duration, attack, release):
    if t < attack:
        return math.sin(0.5 * math.pi * t / attack)
    remaining = duration - t
    if remaining < release:
        return max(0.0, remaining / release) ** 2
    return 1.0


def glide(start_hz, end_hz, duration):
    """Phase function of a tone whose pitch moves exponentially from start to end."""
    ratio = end_hz / start_hz

    def phase(t):
        if abs(ratio - 1.0) < 1e-9:
            return 2 * math.pi * start_hz * t
        k = math.log(ratio) / duration
        return 2 * math.pi * start_hz * (math.exp(k * t) - 1.0) / k

    return phase


def pure(start_hz, end_hz, duration=0.16):
    phase = glide(start_hz, end_hz, duration)
    return [
        math.sin(phase(n / RATE)) * envelope(n / RATE, duration, 0.008, 0.09)
        for n in range(int(duration * RATE))
    ]


def note(freq, duration, partials):
    out = []
    for n in range(int(duration * RATE)):
        t = n / RATE
        value = sum(a * math.sin(2 * math.pi * freq * m * t) for m, a in partials)
        out.append(value * envelope(t, duration, 0.006, duration * 0.6))
    return out


def duet(first_hz, second_hz):
    partials = [(1, 1.0), (2, 0.18), (3, 0.05)]
    first = note(first_hz, 0.13, partials)
    second = note(second_hz, 0.17, partials)
    offset = int(0.085 * RATE)
    out = [0.0] * (offset + len(second))
    for i, v in enumerate(first):
        out[i] += v
    for i, v in enumerate(second):
        out[offset + i] += v
    return out


def bell(freq, duration=0.42):
    # Slightly inharmonic partials with faster decay for the higher ones.
    partials = [(1.0, 1.0, 7.0), (2.0, 0.45, 10.0), (2.76, 0.3, 13.0), (5.4, 0.12, 20.0)]
    out = []
    for n in range(int(duration * RATE)):
        t = n / RATE
        value = sum(
            a * math.exp(-d * t) * math.sin(2 * math.pi * freq * m * t) for m, a, d in partials
        )
        out.append(value * envelope(t, duration, 0.003, 0.05))
    return out


def warm(start_hz, end_hz, duration=0.22):
    phase = glide(start_hz, end_hz, duration)
    out = []
    for n in range(int(duration * RATE)):
        t = n / RATE
        p = phase(t)
        # Soft odd-heavy harmonics and a slow tremolo give a rounded, reed-like tone.
        value = math.sin(p) + 0.3 * math.sin(2 * p) + 0.14 * math.sin(3 * p)
        value *= 1.0 - 0.08 * math.sin(2 * math.pi * 9 * t)
        out.append(value * envelope(t, duration, 0.02, 0.12))
    return out


def normalised(samples):
    top = max(abs(s) for s in samples) or 1.0
    return [s * PEAK / top for s in samples]


def write(path, samples):
    frames = b"".join(struct.pack("<h", int(round(s * 32767))) for s in normalised(samples))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


CUES = {
    "A_pure_start": lambda: pure(784.0, 1046.5),
    "A_pure_stop": lambda: pure(1046.5, 698.5),
    "B_duet_start": lambda: duet(659.3, 987.8),
    "B_duet_stop": lambda: duet(987.8, 659.3),
    "C_bell_start": lambda: bell(1318.5),
    "C_bell_stop": lambda: bell(880.0),
    "D_warm_start": lambda: warm(392.0, 523.3),
    "D_warm_stop": lambda: warm(523.3, 349.2),
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds")
    target = sys.argv[1] if len(sys.argv) > 1 else root
    os.makedirs(target, exist_ok=True)
    for name, make in CUES.items():
        write(os.path.join(target, name + ".wav"), make())


if __name__ == "__main__":
    main()
