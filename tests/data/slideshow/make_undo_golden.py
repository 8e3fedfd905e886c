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
from make_object_golden import ansi, base_data, chunk, container_file, i32, write_files

D = [
    ('{5A0D0000-1111-4222-8333-444444444400}', 1000),
    ('{5A0D0000-1111-4222-8333-444444444401}', 2000),
    ('{5A0D0000-1111-4222-8333-444444444402}', 3000),
]


def path(*indexes):
    return i32(len(indexes)) + b''.join(i32(i) for i in indexes)


def object_data(n):
    object_id, duration = D[n]
    # The base data of an enabled object, then the test object's duration.
    return base_data(object_id, True) + i32(duration)


def undo_file(chunks):
    return container_file(b''.join(chunks), len(chunks), format_id=1284)


def main():
    write_files({
        'undo_insert.nvu': undo_file([chunk(256, path(1)), chunk(256, path(2))]),
        'undo_modify.nvu': undo_file([chunk(257, path(1) + object_data(1))]),
        'undo_move.nvu': undo_file([chunk(257, path(0) + path(2))]),
        'undo_delete.nvu': undo_file([chunk(258, path(1) + ansi('TTestDurationObject') + object_data(1))]),
    })


if __name__ == '__main__':
    main()
