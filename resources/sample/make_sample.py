#!/usr/bin/env python3
"""Writes sample.png, the picture rasterpad opens when it is given no file:
python3 resources/sample/make_sample.py

64 x 48 pixels, RGBA: a light sky over green ground, a sun, a house with a red roof, a door
and a window, and a tree. Plain Python (zlib, struct), so it needs nothing installed.
"""

import os
import struct
import zlib

W, H = 64, 48


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def picture():
    px = [[(0, 0, 0, 255)] * W for _ in range(H)]  # px[y][x], y = 0 at the top
    for y in range(H):
        for x in range(W):
            if y < 34:
                c = blend((150, 200, 250), (225, 240, 255), y / 33)
            else:
                c = blend((90, 170, 80), (60, 130, 55), (y - 34) / 13)
            px[y][x] = c + (255,)

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            px[y][x] = c + (255,)

    # The sun.
    for y in range(H):
        for x in range(W):
            if (x - 52) ** 2 + (y - 9) ** 2 <= 25:
                put(x, y, (250, 205, 60))
    # The house: walls, roof, door, window.
    for y in range(24, 40):
        for x in range(12, 34):
            put(x, y, (235, 225, 200))
    for y in range(12, 24):
        half = (y - 12) * 14 // 11
        for x in range(23 - half, 23 + half + 1):
            put(x, y, (190, 50, 40))
    for y in range(30, 40):
        for x in range(16, 21):
            put(x, y, (110, 70, 40))
    for y in range(28, 34):
        for x in range(25, 31):
            put(x, y, (80, 140, 210) if x != 27 and y != 30 else (255, 255, 255))
    # The tree: trunk and crown.
    for y in range(30, 41):
        for x in range(46, 49):
            put(x, y, (110, 75, 45))
    for y in range(H):
        for x in range(W):
            if (x - 47) ** 2 + (y - 25) ** 2 <= 42:
                put(x, y, (40, 120, 50))
    return px


def png(px):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample.png")
    with open(path, "wb") as out:
        out.write(png(picture()))
    print("wrote", path)


if __name__ == "__main__":
    main()
