#!/usr/bin/python3
"""Pack square RGBA PNG files into one Windows .ico file.

Usage: tools/make_ico.py OUT.ico IN.png...

Images below 256 px go in as 32-bit DIBs (BGRA rows bottom-up, then the 1-bit
AND mask, set where the pixel is fully transparent), which every part of
Windows reads; a 256 px image goes in as its PNG file unchanged, as Windows
Vista and later expect. The entries keep the order of the arguments. The
output depends on the inputs only. Needs Pillow (python3-pil).
"""

import io
import struct
import sys

from PIL import Image


def dib(image):
    """A 32-bit icon DIB: header of twice the height, BGRA rows, AND mask."""
    w, h = image.size
    rgba = image.tobytes()
    rows = []
    mask_rows = []
    mask_stride = ((w + 31) // 32) * 4
    for y in range(h - 1, -1, -1):  # bottom-up
        row = bytearray()
        mask = bytearray(mask_stride)
        for x in range(w):
            r, g, b, a = rgba[(y * w + x) * 4:(y * w + x) * 4 + 4]
            row += bytes((b, g, r, a))
            if a == 0:
                mask[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    pixels = b"".join(rows)
    masks = b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(pixels) + len(masks), 0, 0, 0, 0)
    return header + pixels + masks


def entry_data(path):
    with open(path, "rb") as f:
        raw = f.read()
    image = Image.open(io.BytesIO(raw))
    if image.width != image.height or image.width > 256:
        sys.exit(f"make_ico.py: {path}: {image.width}x{image.height}, not a square of at most 256 px")
    if image.width == 256:
        if image.format != "PNG" or image.mode != "RGBA":
            sys.exit(f"make_ico.py: {path}: the 256 px image must be an RGBA PNG")
        return image.width, raw
    return image.width, dib(image.convert("RGBA"))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out, inputs = sys.argv[1], sys.argv[2:]
    entries = [entry_data(p) for p in inputs]
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    blobs = []
    for size, data in entries:
        side = 0 if size == 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        blobs.append(data)
    with open(out, "wb") as f:
        f.write(directory + b"".join(blobs))


if __name__ == "__main__":
    main()
