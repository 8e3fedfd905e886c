#!/usr/bin/env python3
"""Writes a test tone: make_tone.py OUT.wav MILLISECONDS [RATE]
(16-bit stereo WAV, a 440 Hz sine at half scale)."""
import math
import struct
import sys
import wave

out, ms = sys.argv[1], int(sys.argv[2])
rate = int(sys.argv[3]) if len(sys.argv) > 3 else 44100
frames = rate * ms // 1000
with wave.open(out, "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(rate)
    data = bytearray()
    for i in range(frames):
        v = int(round(16383 * math.sin(2 * math.pi * 440 * i / rate)))
        data += struct.pack("<hh", v, v)
    w.writeframes(bytes(data))
