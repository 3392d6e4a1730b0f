#!/usr/bin/python3
"""Icon files written by an independent writer (python3-pil), each with the picture it must
read as (an RGBA PNG, also written by python3-pil): NAME.ico and NAME.png in the folder given.

The writer's own icon files cover 1, 8, 24 and 32-bit BMP pictures and PNG pictures, several
sizes in one file. It cannot write 4-bit pictures nor an AND mask with transparent pixels: for
those the icon is put together around the writer's BMP data (its header, palette and rows).

    ico_fixtures.py FOLDER
"""
import io
import struct
import sys

from PIL import Image

W, H = 21, 13  # odd sizes: rows and masks padded to 32 bits


def transparent(x, y):
    return (x + 2 * y) % 5 == 0


def rgba_source(w, h):
    im = Image.new("RGBA", (w, h))
    im.putdata([((x * 12) % 256, (y * 19) % 256, (x * y) % 256, (x * 37 + y * 11) % 256)
                for y in range(h) for x in range(w)])
    return im


def palette_source(colors):
    im = Image.new("P", (W, H))
    im.putpalette([v for i in range(colors) for v in ((i * 53) % 256, (i * 97) % 256, 255 - i)])
    im.putdata([(x + 3 * y) % colors for y in range(H) for x in range(W)])
    return im


def rgb_source():
    im = Image.new("RGB", (W, H))
    im.putdata([((x * 12) % 256, (y * 19) % 256, 200 - x) for y in range(H) for x in range(W)])
    return im


def expected(im, masked):
    out = im.convert("RGBA")
    if masked:
        for y in range(H):
            for x in range(W):
                if transparent(x, y):
                    out.putpixel((x, y), (0, 0, 0, 0))
    return out


def icon(entries):
    """entries: (width, height, bpp, picture bytes)."""
    head = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(head) + 16 * len(entries)
    directory, data = b"", b""
    for w, h, bpp, picture in entries:
        directory += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, bpp, len(picture),
                                 offset + len(data))
        data += picture
    return head + directory + data


def mask_rows(w, h):
    stride = (w + 31) // 32 * 4
    rows = b""
    for file_row in range(h):  # bottom row first, as the pixels
        y = h - 1 - file_row
        row = bytearray(stride)
        for x in range(w):
            if transparent(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        rows += bytes(row)
    return rows


def dib(im):
    """The writer's BMP of the picture without its file header: header, palette, rows."""
    buffer = io.BytesIO()
    im.save(buffer, "BMP")
    data = buffer.getvalue()
    return data[14:]


def with_mask(bmp_info, w, h):
    # The header's height counts the mask's rows too.
    return bmp_info[:8] + struct.pack("<i", 2 * h) + bmp_info[12:] + mask_rows(w, h)


def four_bit(im):
    palette = im.getpalette()[:48]
    stride = (W * 4 + 31) // 32 * 4
    rows = b""
    for file_row in range(H):
        y = H - 1 - file_row
        packed = im.crop((0, y, W, y + 1)).tobytes("raw", "P;4")
        rows += packed + b"\0" * (stride - len(packed))
    header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 4, 0, len(rows), 0, 0, 16, 0)
    table = b"".join(bytes((palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0))
                     for i in range(16))
    return header + table + rows


def main(folder):
    def put(name, ico_bytes, picture):
        with open(f"{folder}/{name}.ico", "wb") as f:
            f.write(ico_bytes)
        picture.save(f"{folder}/{name}.png")

    def saved(im, **options):
        buffer = io.BytesIO()
        im.save(buffer, "ICO", **options)
        return buffer.getvalue()

    one = palette_source(2).convert("1", dither=Image.Dither.NONE)
    eight = palette_source(200)
    rgb = rgb_source()
    rgba = rgba_source(W, H)
    for name, im in (("bmp1", one), ("bmp8", eight), ("bmp24", rgb), ("bmp32", rgba)):
        put(name, saved(im, bitmap_format="bmp", sizes=[im.size]), expected(im, False))
    four = palette_source(16)
    put("bmp4_mask", icon([(W, H, 4, with_mask(four_bit(four), W, H))]), expected(four, True))
    for name, im, bpp in (("bmp1_mask", one, 1), ("bmp8_mask", eight, 8),
                          ("bmp24_mask", rgb, 24)):
        put(name, icon([(W, H, bpp, with_mask(dib(im), W, H))]), expected(im, True))
    # Several sizes in one file: the largest is shown.
    big = rgba_source(48, 48)
    put("sizes_bmp32", saved(big, bitmap_format="bmp", sizes=[(16, 16), (48, 48), (32, 32)]),
        big)
    png = rgba_source(64, 64)
    put("sizes_png", saved(png, sizes=[(16, 16), (64, 64), (24, 24)]), png)


if __name__ == "__main__":
    main(sys.argv[1])
