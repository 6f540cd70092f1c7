#!/usr/bin/env python3
"""Synthesises the engine's default sounds (16-bit mono WAV) into engine/share/sounds/:
ring.wav (incoming call, looped), ringback.wav (outgoing call waiting for an answer, looped: 440 Hz,
1 s on, 4 s off) and incoming_chat.wav (a short chime for a received message).
Run it again after changing a pattern and commit the files it writes."""

import math
import os
import struct
import wave

RATE = 16000
LEVEL = 0.25  # about -12 dBFS
FADE = 0.01  # seconds of fade in and out of each note, so that no note starts or ends with a click


def note(frequencies, seconds, level=LEVEL, rate=RATE):
    count = int(seconds * rate)
    fade = int(FADE * rate)
    samples = []
    for i in range(count):
        envelope = min(1.0, i / fade, (count - 1 - i) / fade)
        value = sum(math.sin(2 * math.pi * f * i / rate) for f in frequencies) / len(frequencies)
        samples.append(level * envelope * value)
    return samples


def silence(seconds, rate=RATE):
    return [0.0] * int(seconds * rate)


def write(path, samples, rate=RATE):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine", "share", "sounds")
    os.makedirs(folder, exist_ok=True)

    # Three rising notes (G5, B5, D6), twice, then a pause: about 2.4 s per loop.
    phrase = []
    for frequency in (784, 988, 1175):
        phrase += note([frequency], 0.12) + silence(0.03)
    ring = phrase + silence(0.15) + phrase + silence(1.2)
    write(os.path.join(folder, "ring.wav"), ring)

    # A plain 440 Hz tone needs no more than telephone quality.
    write(os.path.join(folder, "ringback.wav"), note([440], 1.0, rate=8000) + silence(4.0, rate=8000), rate=8000)

    chime = note([880], 0.12) + silence(0.02) + note([1320], 0.2, LEVEL * 0.8)
    write(os.path.join(folder, "incoming_chat.wav"), chime)


if __name__ == "__main__":
    main()
