#!/usr/bin/env python3
"""Writes the stored form of a waveform overview that the engine's reader
and writer are checked against. Independent of the engine's own writer:
every byte is laid out here with struct, little-endian.

Run from this folder: python3 make_wave_golden.py
"""
import struct


def i32(v):
    return struct.pack('<i', v)


def sub_chunk(body):
    # The length field counts itself.
    return i32(len(body) + 4) + body


def overview(length_ms, slices):
    # LengthMs and SliceCount, then one byte per slice (two's complement).
    return (sub_chunk(i32(length_ms) + i32(len(slices)))
            + sub_chunk(bytes(v & 0xFF for v in slices)))


def write(name, data):
    with open(name, 'wb') as f:
        f.write(data)


# Five slices: silence, the smallest step, half scale, full scale (+128 and
# -128 share the byte 0x80), half scale below zero.
write('wave_data.bin', overview(2500, [0, 1, 64, 128, -64]))
# An overview without data keeps its length.
write('wave_data_empty.bin', overview(777, []))
