"""Writes JPEG photos that carry an Exif orientation, made by an independent writer (Pillow).

Usage: exif_jpegs.py FOLDER

For each orientation 1 to 8, and 9 (not a valid value), FOLDER/orientation-N.jpg holds the
pixels a camera stores so that, turned as N says, they show the upright picture: 32 x 16,
its quadrants red (top left), green (top right), blue (bottom left) and white (bottom right).
Pillow's own exif_transpose turns each file back to check the fixture before it is written.
"""

import sys

from PIL import Image, ImageOps

WIDTH, HEIGHT = 32, 16
T = Image.Transpose
# What turns the upright picture into the stored one: the inverse of what orientation N asks.
STORED = {2: T.FLIP_LEFT_RIGHT, 3: T.ROTATE_180, 4: T.FLIP_TOP_BOTTOM, 5: T.TRANSPOSE,
          6: T.ROTATE_90, 7: T.TRANSVERSE, 8: T.ROTATE_270}


def upright():
    picture = Image.new("RGB", (WIDTH, HEIGHT))
    half_w, half_h = WIDTH // 2, HEIGHT // 2
    for (x, y), colour in {(0, 0): (255, 0, 0), (1, 0): (0, 255, 0),
                           (0, 1): (0, 0, 255), (1, 1): (255, 255, 255)}.items():
        picture.paste(colour, (x * half_w, y * half_h, (x + 1) * half_w, (y + 1) * half_h))
    return picture


def main(folder):
    expected = upright()
    for orientation in range(1, 10):
        stored = expected.transpose(STORED[orientation]) if orientation in STORED else expected
        exif = Image.Exif()
        exif[0x0112] = orientation
        path = f"{folder}/orientation-{orientation}.jpg"
        stored.save(path, quality=95, exif=exif.tobytes())
        if orientation <= 8:
            back = ImageOps.exif_transpose(Image.open(path))
            assert back.size == expected.size, (orientation, back.size)
            assert back.getpixel((2, 2))[0] > 200 and back.getpixel((2, 2))[1] < 60, orientation


if __name__ == "__main__":
    main(sys.argv[1])
