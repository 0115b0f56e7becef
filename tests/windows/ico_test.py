#!/usr/bin/python3
"""The built dorvessa.ico holds each icon PNG unchanged: pixel for pixel, in
the order given, the 256 px image as the PNG file itself and the others as
32-bit DIBs whose AND mask marks exactly the fully transparent pixels.

Usage: ico_test.py ICO PNG...
"""

import io
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from required_tools import require  # noqa: E402

require("module:PIL")
from PIL import Image  # noqa: E402

ICO, PNGS = sys.argv[1], sys.argv[2:]


class IcoTest(unittest.TestCase):
    def setUp(self):
        with open(ICO, "rb") as f:
            self.data = f.read()
        reserved, kind, count = struct.unpack_from("<HHH", self.data)
        self.assertEqual((reserved, kind, count), (0, 1, len(PNGS)))
        self.entries = [struct.unpack_from("<BBBBHHII", self.data, 6 + 16 * i) for i in range(count)]

    def test_every_image_is_its_png_pixel_for_pixel(self):
        for (w, h, _, _, planes, bits, size, offset), png in zip(self.entries, PNGS):
            with self.subTest(png=png):
                source = Image.open(png).convert("RGBA")
                side = w or 256
                self.assertEqual((side, h or 256, planes, bits), (source.width, source.width, 1, 32))
                blob = self.data[offset:offset + size]
                if side == 256:
                    with open(png, "rb") as f:
                        self.assertEqual(blob, f.read())
                    continue
                header = struct.unpack_from("<IiiHHI", blob)
                self.assertEqual(header, (40, side, 2 * side, 1, 32, 0))
                pixels = blob[40:40 + side * side * 4]
                stride = ((side + 31) // 32) * 4
                mask = blob[40 + side * side * 4:]
                self.assertEqual(len(mask), stride * side)
                want = source.load()
                for y in range(side):
                    row = side - 1 - y  # bottom-up
                    for x in range(side):
                        b, g, r, a = pixels[(row * side + x) * 4:(row * side + x) * 4 + 4]
                        self.assertEqual((r, g, b, a), want[x, y], (x, y))
                        transparent = bool(mask[row * stride + x // 8] & (0x80 >> (x % 8)))
                        self.assertEqual(transparent, a == 0, (x, y))

    def test_pillow_reads_the_same_sizes(self):
        sizes = sorted(Image.open(io.BytesIO(self.data)).info["sizes"])
        self.assertEqual(sizes, sorted((Image.open(p).width,) * 2 for p in PNGS))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
