#!/usr/bin/env python3
"""Writes the stored form of a player's settings that the engine's reader
and writer are checked against. Independent of the engine's own writer:
every byte is laid out here with struct, little-endian.

Run from this folder: python3 make_player_golden.py
"""
import os
import struct


def i32(v):
    return struct.pack('<i', v)


def u8(v):
    return struct.pack('<B', v)


def sub_chunk(body):
    # The length field counts itself.
    return i32(len(body) + 4) + body


def write(name, data):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), 'wb') as f:
        f.write(data)


# The defaults: LookAhead 10000, ScheduleDueOnly off, 800 x 600 twice,
# flags on, off, on.
write('player_settings.bin',
      sub_chunk(i32(10000) + u8(0) + i32(800) + i32(600) + i32(800) + i32(600) + u8(1) + u8(0) + u8(1)))

# Every field changed: LookAhead 2500, ScheduleDueOnly on, 1024 x 768 and
# 640 x 480, flags off, on, off.
write('player_settings_custom.bin',
      sub_chunk(i32(2500) + u8(1) + i32(1024) + i32(768) + i32(640) + i32(480) + u8(0) + u8(1) + u8(0)))

# A longer sub-chunk from a later writer: four bytes more that this reader
# skips when it ends the sub-chunk.
write('player_settings_longer.bin',
      sub_chunk(i32(3000) + u8(0) + i32(800) + i32(600) + i32(800) + i32(600) + u8(1) + u8(0) + u8(1) + i32(77)))
