#!/usr/bin/env python3
"""Writes the golden files of the placeholder object and of the fade
settings from the stored layout alone, independently of the C++ writers:

  placeholder.bin       a placeholder (version 778, headerless) with its own
                        duration 3000, the title "Erste Zeile Zweite Zeile"
                        and an "object started" event whose one action is a
                        fade action (Volume 100, FadeDuration 1500,
                        FadeTarget 2)
  placeholder-773.bin   the same object as data of version 773: the base
                        data is the enabled byte alone
  placeholder-772.bin   the same as data of version 772: no title sub-chunk
                        either (the fade settings' Volume still four bytes)
  fade_settings.bin     fade settings alone: Volume 128, FadeDuration 750,
                        FadeTarget 1
  fade_settings_771.bin the same as data of version 771: Volume in one byte

A placeholder's data: the base data of every show object (metadata block
from version 776, identity in a sub-chunk from version 777, enabled byte), OwnDuration, StartTime, StartOffset
(32-bit integers), UserText (string), the event list, then (from version
773) a sub-chunk holding the title (string). A list is its count and one
sub-chunk per element: the class name, then the element's data. An event's
data is its action list, then integer 0 (no settings); an action's data is
integer 1 and its settings. Fade settings are their bare fields: Volume
(32-bit, one byte before version 772), FadeDuration (32-bit), FadeTarget
(byte).

Values are little-endian; a sub-chunk is its 32-bit length (itself included)
and its content; a string is its 32-bit byte count and its UTF-8 bytes; a
GUID is stored in the Windows byte layout. Run it again after changing the
layout; the tests compare the C++ writers with these files byte for byte."""
# The container, chunk and string pieces and the base data of every show
# object are those of the object files.
from make_object_golden import ansi, base_data, i32, sub_chunk, write_files


def element_list(elements):
    return i32(len(elements)) + b''.join(sub_chunk(ansi(name) + data) for name, data in elements)


def fade_settings(volume, duration, target, byte_volume=False):
    stored_volume = bytes([volume]) if byte_volume else i32(volume)
    return stored_volume + i32(duration) + bytes([target])


def placeholder(title, version):
    action = ('TFadeSoundAction', i32(1) + fade_settings(100, 1500, 2))
    started = ('TSlideShowObjectEventObjectStarted', element_list([action]) + i32(0))
    data = (base_data(OBJECT_ID, True, version) + i32(3000) + i32(-1) + i32(0) + ansi('')
            + element_list([started]))
    if version > 772:
        data += sub_chunk(ansi(title))
    return data


OBJECT_ID = '{0E5D7A31-92C4-4B6F-8A1D-6C2B3F4E5D60}'


def main():
    write_files({
        'placeholder.bin': placeholder('Erste Zeile Zweite Zeile', 778),
        'placeholder-773.bin': placeholder('Erste Zeile Zweite Zeile', 773),
        'placeholder-772.bin': placeholder('Erste Zeile Zweite Zeile', 772),
        'fade_settings.bin': fade_settings(128, 750, 1),
        'fade_settings_771.bin': fade_settings(128, 750, 1, byte_volume=True),
    })


if __name__ == '__main__':
    main()
