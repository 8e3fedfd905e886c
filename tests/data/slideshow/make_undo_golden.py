#!/usr/bin/env python3
"""Writes the golden undo files from the stored layout alone, independently
of the C++ writers. Every file is a container (format 1284, version 778)
with one top-level chunk per object; a path is a 32-bit count followed by
that many 32-bit indexes, top level first.

The show they belong to holds three test objects with a duration:
D0 (1000 ms), D1 (2000 ms), D2 (3000 ms), with the identities below.

  undo_insert.nvu  256 [1], 256 [2]: two objects inserted at 1 and 2
  undo_modify.nvu  257 [1] with D1's data (2000 ms) before a change
  undo_move.nvu    257 old [0] new [2]: D0 moved from the front to the end
  undo_delete.nvu  258 [1] "TTestDurationObject" with D1's data: D1 deleted

Values are little-endian; a chunk is "CHNK", its 32-bit id, its 32-bit size
(the 12-byte header included) and its content. Run it again after changing
the layout; the tests compare the C++ recorder with these files byte for
byte and replay them."""
import os
import struct
import uuid

D = [
    ('{5A0D0000-1111-4222-8333-444444444400}', 1000),
    ('{5A0D0000-1111-4222-8333-444444444401}', 2000),
    ('{5A0D0000-1111-4222-8333-444444444402}', 3000),
]


def i32(v):
    return struct.pack('<i', v)


def sub_chunk(content):
    return i32(4 + len(content)) + content


def chunk(chunk_id, content):
    return b'CHNK' + i32(chunk_id) + i32(12 + len(content)) + content


def ansi(text):
    data = text.encode('utf-8')
    return i32(len(data)) + data


def path(*indexes):
    return i32(len(indexes)) + b''.join(i32(i) for i in indexes)


def object_data(n):
    object_id, duration = D[n]
    # The metadata block (nothing kept, no items), the identity in a
    # sub-chunk, the enabled byte, then the test object's duration.
    return sub_chunk(bytes([0]) + i32(0)) + sub_chunk(uuid.UUID(object_id).bytes_le) + bytes([1]) + i32(duration)


def undo_file(chunks):
    body = b''.join(chunks)
    size = 32 + len(body)
    header = b'VLMF' + i32(size) + struct.pack('<I', 65538) + i32(1284) + i32(len(chunks)) + i32(778) \
        + struct.pack('<q', size)
    return header + body


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    files = {
        'undo_insert.nvu': undo_file([chunk(256, path(1)), chunk(256, path(2))]),
        'undo_modify.nvu': undo_file([chunk(257, path(1) + object_data(1))]),
        'undo_move.nvu': undo_file([chunk(257, path(0) + path(2))]),
        'undo_delete.nvu': undo_file([chunk(258, path(1) + ansi('TTestDurationObject') + object_data(1))]),
    }
    for name, data in files.items():
        with open(os.path.join(here, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
