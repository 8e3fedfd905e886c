#!/usr/bin/env python3
"""Writes the golden files of the show document from the stored layout
alone, independently of the C++ writer:

  show.vqf   settings P1, P2, P3, the objects A (children A1, A2) and B,
             and the extra blocks 7 ("abc") and 9 (the bytes 0 to 9):
             1040 x3, 1026, 1025, 1026, 1025, 1025, 1025, 1280; count 10
  empty.vqf  a show without settings and objects: 1026 (0), 1280 (empty)
  tree.vqf   P1, then C1 (children D1 and C2 (children D2, D3)) and D4,
             with the extra block 5 ("x")

A show is a container file (format 1281, version 778). Its body is a flat
sequence of chunks: 1040 a settings object (class name, its data), 1026
an object list (the count only), 1025 an object (class name, its data),
each object directly followed by its child list, and last 1280 holding a
nested container (its own 32-byte header, then one chunk per extra block).
The header's chunk count counts the chunks of the body, not those of the
nested container.

Values are little-endian; a sub-chunk is its 32-bit length (itself
included) and its content; a chunk is "CHNK", its 32-bit id and its
32-bit size (the 12-byte header included) and its content; a string is
its 32-bit byte count and its UTF-8 bytes; a GUID is stored in the Windows
byte layout. Run it again after changing the layout; the tests compare the
C++ writer with these files byte for byte."""
import os
import struct
import uuid


def i32(v):
    return struct.pack('<i', v)


def sub_chunk(content):
    return i32(4 + len(content)) + content


def chunk(chunk_id, content):
    return b'CHNK' + i32(chunk_id) + i32(12 + len(content)) + content


def ansi(text):
    data = text.encode('utf-8')
    return i32(len(data)) + data


def guid(text):
    return uuid.UUID(text).bytes_le


def header(size, chunk_count):
    return b'VLMF' + i32(size) + struct.pack('<I', 65538) + i32(1281) + i32(chunk_count) + i32(778) \
        + struct.pack('<q', size)


def container(chunks):
    body = b''.join(chunks)
    return header(32 + len(body), len(chunks)) + body


# The test settings classes store an integer and a string.
def settings(class_name, value, text):
    return chunk(1040, ansi(class_name) + i32(value) + ansi(text))


P1 = settings('TTestShowSettingsA', 11, 'erste')
P2 = settings('TTestShowSettingsB', 22, 'zweite')
P3 = settings('TTestShowSettingsC', 33, 'dritte')


# An object's base data: the metadata block (keep flag, no items), the
# identity in a sub-chunk, the enabled byte; a duration object adds its
# duration.
def obj(class_name, object_id, enabled=True, duration=None):
    data = ansi(class_name) + sub_chunk(b'\x00' + i32(0)) + sub_chunk(guid(object_id)) + bytes([1 if enabled else 0])
    if duration is not None:
        data += i32(duration)
    return chunk(1025, data)


def collection(object_id, enabled=True):
    return obj('TTestCollection', object_id, enabled)


def duration_object(object_id, duration, enabled=True):
    return obj('TTestDurationObject', object_id, enabled, duration)


def object_list(count):
    return chunk(1026, i32(count))


def extra(blocks):
    return chunk(1280, container([chunk(block_id, data) for block_id, data in blocks]))


def show(chunks):
    return container(chunks)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    files = {
        'show.vqf': show([
            P1, P2, P3,
            object_list(2),
            collection('{11111111-2222-4333-8444-5555555555A0}'),
            object_list(2),
            duration_object('{11111111-2222-4333-8444-5555555555A1}', 1500),
            duration_object('{11111111-2222-4333-8444-5555555555A2}', 2500, False),
            duration_object('{11111111-2222-4333-8444-5555555555B0}', 4000),
            extra([(7, b'abc'), (9, bytes(range(10)))]),
        ]),
        'empty.vqf': show([object_list(0), extra([])]),
        'tree.vqf': show([
            P1,
            object_list(2),
            collection('{22222222-2222-4333-8444-5555555555C1}'),
            object_list(2),
            duration_object('{22222222-2222-4333-8444-5555555555D1}', 100),
            collection('{22222222-2222-4333-8444-5555555555C2}'),
            object_list(2),
            duration_object('{22222222-2222-4333-8444-5555555555D2}', 200),
            duration_object('{22222222-2222-4333-8444-5555555555D3}', 300, False),
            duration_object('{22222222-2222-4333-8444-5555555555D4}', 400),
            extra([(5, b'x')]),
        ]),
    }
    for name, data in files.items():
        with open(os.path.join(here, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
