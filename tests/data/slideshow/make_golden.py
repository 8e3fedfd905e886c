#!/usr/bin/env python3
"""Writes the stored forms of curves and transition lists that the engine's
readers and writers are checked against. Independent of the engine's own
writer: every byte is laid out here with struct, little-endian.

Run from this folder: python3 make_golden.py
"""
import struct


def i32(v):
    return struct.pack('<i', v)


def u8(v):
    return struct.pack('<B', v)


def string(s):
    b = s.encode('utf-8')
    return i32(len(b)) + b


def sub_chunk(body):
    # The length field counts itself.
    return i32(len(body) + 4) + body


def key(time, kind):
    return i32(time) + u8(kind)


def write(name, data):
    with open(name, 'wb') as f:
        f.write(data)


# An integer curve of three keys: spline, linear and Bezier.
int_keys = [(0, 2, 0), (500, 1, 128), (1000, 0, 255)]
write('int_curve.bin', i32(len(int_keys)) + string('TTimeIntegerValue') +
      b''.join(key(t, k) + i32(v) for t, k, v in int_keys))

# Rectangle keys: (time, kind, x, y, width, height, flag, extra).
rect_keys = [(0, 2, 320, 240, 640, 480, 1, 7), (1000, 1, 100, 50, -1, 0, 0, -3)]
write('rect_curve.bin', i32(len(rect_keys)) + string('TTimeRectValue') +
      b''.join(key(t, k) + i32(x) + i32(y) + sub_chunk(i32(w) + i32(h) + u8(f) + i32(e))
               for t, k, x, y, w, h, f, e in rect_keys))
# The older form, whose size block ends before Extra.
write('rect_curve_noextra.bin', i32(len(rect_keys)) + string('TTimeRectValue') +
      b''.join(key(t, k) + i32(x) + i32(y) + sub_chunk(i32(w) + i32(h) + u8(f))
               for t, k, x, y, w, h, f, e in rect_keys))

# A transition list at format version 778: a random transition (mode 1,
# selection: the test transition and a class that is not registered) and
# the test transition.
random_entry = (string('TRandomTransitionPlugin') + u8(0) + i32(1500) +
                sub_chunk(u8(1) + i32(2) + string('TTestTransitionA') + string('Unknown')))
test_entry = string('TTestTransitionA') + u8(0) + i32(750)
write('transition_list.bin', sub_chunk(i32(2) + sub_chunk(random_entry) + sub_chunk(test_entry)))
