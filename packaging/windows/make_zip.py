#!/usr/bin/python3
"""The portable package: a .zip with one folder holding the program and a short
read-me in Chinese.

Usage: make_zip.py OUT.zip FOLDER EXE README

README (UTF-8) goes in as README.txt with CR LF line ends and a UTF-8
byte-order mark, so that every Notepad shows it right. The names inside are
ASCII: Explorer's zip folders read names in the system's code page. Every
entry carries the same fixed time, so the file depends on the inputs only.
"""

import sys
import zipfile

STAMP = (2026, 1, 1, 0, 0, 0)


def entry(name, mode):
    info = zipfile.ZipInfo(name, STAMP)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 0  # MS-DOS attributes, as Windows' own zips
    info.external_attr = mode
    return info


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    out, folder, exe, readme = sys.argv[1:]
    with open(readme, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n").replace("\n", "\r\n")
    with open(exe, "rb") as f:
        program = f.read()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr(entry(folder + "/", 0x10), b"")  # FILE_ATTRIBUTE_DIRECTORY
        z.writestr(entry(folder + "/dorvessa.exe", 0x20), program, compresslevel=9)  # ARCHIVE
        z.writestr(entry(folder + "/README.txt", 0x20), b"\xef\xbb\xbf" + text.encode("utf-8"), compresslevel=9)


if __name__ == "__main__":
    main()
