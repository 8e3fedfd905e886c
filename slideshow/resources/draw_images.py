#!/usr/bin/env python3
"""Draws the class images of the slide-show objects (our own drawing): a
framed slide with a sun and a hill, 16 x 16 and 100 x 100, as PNG files
beside this script. Run it again after changing the drawing."""
import os
import struct
import zlib


def png(width, height, pixel):
    rows = b''.join(b'\0' + b''.join(bytes(pixel(x, y, width, height)) for x in range(width))
                    for y in range(height))

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def slide(x, y, w, h):
    u, v = (x + 0.5) / w, (y + 0.5) / h
    border = max(1, w // 16)
    if x < border or y < border or x >= w - border or y >= h - border:
        return (40, 60, 110, 255)          # frame
    if (u - 0.68) ** 2 + (v - 0.32) ** 2 < 0.012:
        return (245, 200, 40, 255)         # sun
    if v > 0.85 - 0.35 * (1 - abs(u - 0.35) * 2.2):
        return (60, 150, 70, 255)          # hill
    return (170, 210, 245, 255)            # sky


here = os.path.dirname(os.path.abspath(__file__))
for name, size in (('TSlideShowObject.png', 16), ('TSlideShowObjectBig.png', 100)):
    with open(os.path.join(here, name), 'wb') as f:
        f.write(png(size, size, slide))
