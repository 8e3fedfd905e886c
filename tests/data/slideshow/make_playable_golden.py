#!/usr/bin/env python3
"""Writes the golden files of playable show objects from the stored layout
alone, independently of the C++ writers:

  playable.bin          a playable test object (version 778, headerless) with
                        two events: "object started" with an action that has
                        settings and one that has none, and a timer with an
                        action that has settings
  playable-unknown.bin  the same object with an event of an unknown class
                        between the two, and an action of an unknown class
                        before the timer's action; both are skipped by their
                        sub-chunks
  playable-empty.bin    a playable object without events (count 0)

A playable object's data: the base data of every show object (metadata
block, identity in a sub-chunk, enabled byte), then OwnDuration, StartTime,
StartOffset (32-bit integers), UserText (string), the event list. A list is
its count and one sub-chunk per element: the class name, then the element's
data. An event's data is its action list, then integer 1 and its settings or
integer 0; an action's data is integer 1 and its settings or integer 0. The
test action's settings (TTestActionSettings) are one sub-chunk holding the
level (32-bit) and a name (string).

Values are little-endian; a sub-chunk is its 32-bit length (itself included)
and its content; a string is its 32-bit byte count and its UTF-8 bytes; a
GUID is stored in the Windows byte layout. Run it again after changing the
layout; the tests compare the C++ writers with these files byte for byte."""
import os
import struct
import uuid


def i32(v):
    return struct.pack('<i', v)


def sub_chunk(content):
    return i32(4 + len(content)) + content


def ansi(text):
    data = text.encode('utf-8')
    return i32(len(data)) + data


def guid(text):
    return uuid.UUID(text).bytes_le


def base_data(object_id, enabled):
    metadata = sub_chunk(bytes([0]) + i32(0))
    return metadata + sub_chunk(guid(object_id)) + bytes([1 if enabled else 0])


def element_list(elements):
    return i32(len(elements)) + b''.join(sub_chunk(ansi(name) + data) for name, data in elements)


def test_settings(level, name):
    return sub_chunk(i32(level) + ansi(name))


def action_with_settings(level, name):
    return ('TTestAction', i32(1) + test_settings(level, name))


def plain_action():
    return ('TTestPlainAction', i32(0))


def event(class_name, actions):
    return (class_name, element_list(actions) + i32(0))


def playable(events, own_duration, start_time, start_offset, user_text):
    return (base_data(OBJECT_ID, True) + i32(own_duration) + i32(start_time) + i32(start_offset)
            + ansi(user_text) + element_list(events))


OBJECT_ID = '{5A0C3E21-7B44-4F19-9D2E-31C4B5A6D7E8}'

STARTED = event('TSlideShowObjectEventObjectStarted', [action_with_settings(9, 'Musik'), plain_action()])
TIMER = event('TSlideShowObjectEventTimer', [action_with_settings(3, 'Leise')])
# Neither class exists in the program: each is skipped with its sub-chunk,
# whatever its data holds.
UNKNOWN_EVENT = ('TUnbekanntesEreignis', element_list([action_with_settings(1, 'x')]) + i32(1) + b'\x07' * 9)
UNKNOWN_ACTION = ('TUnbekannteAktion', i32(1) + b'\xff' * 5)
TIMER_WITH_UNKNOWN = event('TSlideShowObjectEventTimer', [UNKNOWN_ACTION, action_with_settings(3, 'Leise')])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    files = {
        'playable.bin': playable([STARTED, TIMER], 3000, -1, 250, 'Begrüßung'),
        'playable-unknown.bin': playable([STARTED, UNKNOWN_EVENT, TIMER_WITH_UNKNOWN], 3000, -1, 250, 'Begrüßung'),
        'playable-empty.bin': playable([], -1, -1, 0, ''),
    }
    for name, data in files.items():
        with open(os.path.join(here, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
