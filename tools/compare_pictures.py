#!/usr/bin/python3
"""Compares two folders of pictures pixel by pixel.

  /usr/bin/python3 tools/compare_pictures.py BEFORE_DIR AFTER_DIR

For every PNG file in either folder prints one line: identical, how many
pixels differ and their bounding box (left, top, right, bottom; right and
bottom exclusive), a different size, or missing on one side; then a
summary. Exits with status 1 when any picture differs or is missing.
(tests/e2e/gallery.py and tests/windows/wine_gallery.py take the pictures.)
"""

import functools
import os
import sys

from PIL import Image, ImageChops


def compare(before, after):
    """One line about two pictures, and whether they are the same."""
    with Image.open(before) as a, Image.open(after) as b:
        a, b = a.convert("RGBA"), b.convert("RGBA")
    if a.size != b.size:
        return f"size {a.size[0]}x{a.size[1]} before, {b.size[0]}x{b.size[1]} after", False
    # A pixel differs when any of its channels does (by however little).
    diff = functools.reduce(ImageChops.lighter, ImageChops.difference(a, b).split())
    diff = diff.point(lambda v: 255 if v else 0)
    box = diff.getbbox()
    if box is None:
        return "identical", True
    count = diff.histogram()[255]
    return f"{count} pixels differ, within {box}", False


def main(before_dir, after_dir):
    names = sorted({n for d in (before_dir, after_dir) for n in os.listdir(d) if n.endswith(".png")})
    bad = 0
    for name in names:
        paths = [os.path.join(d, name) for d in (before_dir, after_dir)]
        missing = [d for d, p in zip((before_dir, after_dir), paths) if not os.path.exists(p)]
        if missing:
            line, same = f"missing in {missing[0]}", False
        else:
            line, same = compare(*paths)
        bad += not same
        print(f"{name}: {line}")
    print(f"{len(names)} pictures: {len(names) - bad} identical, {bad} differ or are missing")
    return 1 if bad or not names else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
