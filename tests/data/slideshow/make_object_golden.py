#!/usr/bin/env python3
"""Writes the golden files of the show objects and their lists from the
stored layout alone, independently of the C++ writers:

  object-778.bin  the base data of an object as written today (version 778):
                  the metadata block, the identity in a sub-chunk, the enabled byte
  object-776.bin  the same as stored by version 776 (no identity)
  object-775.bin  the same as stored by version 775 (the enabled byte alone)
  list.bin        the list [A (children A1, A2), B] on a headerless container
  list.vqf        the same list as a container file (format 1281, version 778)

Values are little-endian; a sub-chunk is its 32-bit length (itself included)
and its content; a chunk is "CHNK", its 32-bit id and its 32-bit size (the
12-byte header included) and its content; a GUID is stored in the Windows
byte layout. Run it again after changing the layout; the tests compare the
C++ writers with these files byte for byte."""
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


def metadata_block(keep=False, items=()):
    return sub_chunk(bytes([1 if keep else 0]) + i32(len(items)) + b''.join(items))


def base_data(object_id, enabled, version=778):
    data = b''
    if version >= 776:
        data += metadata_block()
    if version > 776:
        data += sub_chunk(guid(object_id))
    return data + bytes([1 if enabled else 0])


# The object of the object files.
OBJECT_ID = '{6B1E2F30-4A5B-4C6D-8E9F-A0B1C2D3E4F5}'

# The list: A and B are test collections, A1 and A2 test objects with a
# duration (base data, then the duration as a 32-bit integer).
A = ('TTestCollection', '{11111111-2222-4333-8444-555555555501}', True, None)
A1 = ('TTestDurationObject', '{11111111-2222-4333-8444-555555555502}', True, 1500)
A2 = ('TTestDurationObject', '{11111111-2222-4333-8444-555555555503}', False, 2500)
B = ('TTestCollection', '{11111111-2222-4333-8444-555555555504}', True, None)


def object_chunk(obj):
    class_name, object_id, enabled, duration = obj
    data = ansi(class_name) + base_data(object_id, enabled)
    if duration is not None:
        data += i32(duration)
    return chunk(1025, data)


def list_body():
    chunks = [chunk(1026, i32(2)), object_chunk(A), chunk(1026, i32(2)), object_chunk(A1), object_chunk(A2),
              object_chunk(B)]
    return b''.join(chunks), len(chunks)


def container_file(body, chunk_count, format_id=1281, format_version=778):
    size = 32 + len(body)
    header = b'VLMF' + i32(size) + struct.pack('<I', 65538) + i32(format_id) + i32(chunk_count) \
        + i32(format_version) + struct.pack('<q', size)
    return header + body


def write_files(files):
    """Writes each name's bytes into this folder."""
    here = os.path.dirname(os.path.abspath(__file__))
    for name, data in files.items():
        with open(os.path.join(here, name), 'wb') as f:
            f.write(data)


def main():
    body, count = list_body()
    write_files({
        'object-778.bin': base_data(OBJECT_ID, False, 778),
        'object-776.bin': base_data(OBJECT_ID, False, 776),
        'object-775.bin': base_data(OBJECT_ID, False, 775),
        'list.bin': body,
        'list.vqf': container_file(body, count),
    })


if __name__ == '__main__':
    main()
