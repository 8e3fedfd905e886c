#!/usr/bin/env python3
"""Writes the stored form of a player's settings that the engine's reader
and writer are checked against. Independent of the engine's own writer:
every byte is laid out here with struct, little-endian.

Run from this folder: python3 make_player_golden.py
"""
import os
import struct
import uuid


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


# A show for "lvshow schedule": five plain playable objects in the top
# list, the third disabled, the fourth without a duration of its own (the
# show's default of 5000). Container layout as in make_document_golden.py,
# object data as in make_playable_golden.py.
def chunk(chunk_id, content):
    return b'CHNK' + i32(chunk_id) + i32(12 + len(content)) + content


def ansi(text):
    data = text.encode('utf-8')
    return i32(len(data)) + data


def show(chunks):
    body = b''.join(chunks)
    size = 32 + len(body)
    return (b'VLMF' + i32(size) + struct.pack('<I', 65538) + i32(1281) + i32(len(chunks)) + i32(778) +
            struct.pack('<q', size) + body)


def playable_object(index, own_duration, enabled=True):
    object_id = uuid.UUID('{6B1D4F30-0C2A-4E5B-8F71-0000000000%02X}' % index).bytes_le
    data = (sub_chunk(u8(0) + i32(0)) + sub_chunk(object_id) + u8(1 if enabled else 0) + i32(own_duration) +
            i32(-1) + i32(0) + ansi('') + i32(0))
    return chunk(1025, ansi('TPlayableSlideShowObject') + data)


write('schedule.vqf', show([
    chunk(1026, i32(5)),
    playable_object(1, 4000),
    playable_object(2, 3000),
    playable_object(3, 2000, False),
    playable_object(4, -1),
    playable_object(5, 1500),
    chunk(1280, show([])),
]))
