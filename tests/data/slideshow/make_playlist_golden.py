#!/usr/bin/env python3
"""Writes the stored forms of show settings, descriptive texts, music
settings, music items and play-list files that the engine's readers and
writers are checked against. Independent of the engine's own writer: every
byte is laid out here with struct, little-endian.

Run from this folder: python3 make_playlist_golden.py
"""
import os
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


def chunk(chunk_id, content):
    return b'CHNK' + i32(chunk_id) + i32(12 + len(content)) + content


def container(format_id, format_version, chunks):
    body = b''.join(chunks)
    size = 32 + len(body)
    return (b'VLMF' + i32(size) + struct.pack('<I', 65538) + i32(format_id) + i32(len(chunks)) +
            i32(format_version) + struct.pack('<q', size) + body)


def write(name, data):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), 'wb') as f:
        f.write(data)


# Show settings: DefaultDuration 7500, ImageQuality 5, CustomResamplerKind 4,
# OptionA 2, EndAction 1, UserEndOption off, ValueA 11, ValueB 22 (A first);
# RandomOrder 1; TransitionMode 1 with two transitions of the tests; the
# player class of the tests.
show_settings = (
    sub_chunk(i32(7500) + u8(5) + u8(4) + u8(2) + u8(1) + u8(0) + i32(11) + i32(22)) +
    sub_chunk(u8(1)) +
    sub_chunk(u8(1) + i32(2) + string('TTestTransitionA') + string('TTestTransitionB')) +
    sub_chunk(string('TTestPlayer')))
write('show_settings.bin', show_settings)

# Descriptive texts (stored 1 to 4) and a data block of five bytes.
write('show_info.bin', string('Urlaub 2026') + string('Zweiter Text') + string('') +
      string('Vierter Text: Grüße') + sub_chunk(bytes([1, 2, 3, 254, 255])))


def curve(keys):
    # An integer curve: count, key class, then time, kind and value per key.
    return i32(len(keys)) + string('TTimeIntegerValue') + b''.join(
        i32(t) + u8(k) + i32(v) for t, k, v in keys)


def item(name, volume, start, end, fade_in, fade_out, pause_after, length, pause_before, curve_keys=None):
    # The current layout: the volume in four bytes, PauseBefore, the curve's
    # block (empty without keys) and an empty reserved block.
    return (string(name) + i32(volume) + i32(start) + i32(end) + i32(fade_in) + i32(fade_out) +
            i32(pause_after) + i32(length) + i32(pause_before) +
            sub_chunk(curve(curve_keys) if curve_keys else b'') + sub_chunk(b''))


def old_item(name, volume, start, end, fade_in, fade_out, pause_after, length):
    # The layout of shows before version 772: the volume in one byte, no
    # PauseBefore, no blocks.
    return (string(name) + u8(volume) + i32(start) + i32(end) + i32(fade_in) + i32(fade_out) +
            i32(pause_after) + i32(length))


first = item('Musik/Intro.mp3', 200, 5000, 0, 1000, 2000, 1500, 60000, 250,
             [(0, 1, 0), (2000, 1, 255), (8000, 2, 128)])
second = item('Abschied.ogg', 255, 0, 20000, 0, 0, 1000, -2, 0)
items = i32(2) + sub_chunk(first) + sub_chunk(second)

# Music settings: MusicEnabled, FadeOutAtEnd off, EndFadeDuration 3500,
# RepeatPlayList off, MusicVolume 200 (four bytes), MusicFollowsShow on,
# MusicValue1 310, MusicValue2 41, the play list, MusicFlag3 on.
write('music_settings.bin', u8(1) + u8(0) + i32(3500) + u8(0) + i32(200) + u8(1) + i32(310) + i32(41) +
      sub_chunk(items) + u8(1))

# The same settings as shows before version 772 stored them: MusicVolume in
# one byte, the items in the old layout.
old_items = i32(1) + sub_chunk(old_item('Alt.mp3', 180, 0, 0, 0, 0, 1000, 30000))
write('music_settings_771.bin', u8(1) + u8(1) + i32(2000) + u8(1) + u8(180) + u8(0) + i32(300) + i32(40) +
      sub_chunk(old_items) + u8(0))

# A play-list file: format 1285, version 256, one chunk 256 with the items.
write('playlist.vqf', container(1285, 256, [chunk(256, items)]))

# One item in the old layout, as stored by shows of version 771.
write('item_771.bin', old_item('Alt.mp3', 180, 1000, 50000, 500, 700, 2000, 45000))
