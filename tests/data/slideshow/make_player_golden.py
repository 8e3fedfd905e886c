#!/usr/bin/env python3
"""Writes the stored form of a player's settings that the engine's reader
and writer are checked against. Independent of the engine's own writer:
every byte is laid out here with struct, little-endian.

Run from this folder: python3 make_player_golden.py
"""
from make_object_golden import ansi, base_data, chunk, container_file, i32, sub_chunk, write_files


def u8(v):
    return bytes([v])


# A show for "lvshow schedule": five plain playable objects in the top
# list, the third disabled, the fourth without a duration of its own (the
# show's default of 5000). Container layout as in make_document_golden.py,
# object data as in make_playable_golden.py.
def show(chunks):
    return container_file(b''.join(chunks), len(chunks))


def playable_object(index, own_duration, enabled=True):
    object_id = '{6B1D4F30-0C2A-4E5B-8F71-0000000000%02X}' % index
    data = base_data(object_id, enabled) + i32(own_duration) + i32(-1) + i32(0) + ansi('') + i32(0)
    return chunk(1025, ansi('TPlayableSlideShowObject') + data)


def main():
    write_files({
        # The defaults: LookAhead 10000, ScheduleDueOnly off, 800 x 600
        # twice, flags on, off, on.
        'player_settings.bin':
            sub_chunk(i32(10000) + u8(0) + i32(800) + i32(600) + i32(800) + i32(600) + u8(1) + u8(0) + u8(1)),
        # Every field changed: LookAhead 2500, ScheduleDueOnly on, 1024 x 768
        # and 640 x 480, flags off, on, off.
        'player_settings_custom.bin':
            sub_chunk(i32(2500) + u8(1) + i32(1024) + i32(768) + i32(640) + i32(480) + u8(0) + u8(1) + u8(0)),
        # A longer sub-chunk from a later writer: four bytes more that this
        # reader skips when it ends the sub-chunk.
        'player_settings_longer.bin':
            sub_chunk(i32(3000) + u8(0) + i32(800) + i32(600) + i32(800) + i32(600) + u8(1) + u8(0) + u8(1) + i32(77)),
        'schedule.vqf': show([
            chunk(1026, i32(5)),
            playable_object(1, 4000),
            playable_object(2, 3000),
            playable_object(3, 2000, False),
            playable_object(4, -1),
            playable_object(5, 1500),
            chunk(1280, show([])),
        ]),
    })


if __name__ == '__main__':
    main()
