"""Takes a picture of every window of dorvessa.exe under Wine, the same on
every run, at 96 and at 192 dots per inch (100 % and 200 %).

  DORVESSA_EXE=build-windows/app/win32/dorvessa.exe \\
  DORVESSA_STUB_OPENER=build-windows/tests/windows/stub_opener.exe \\
  WINE_TEMPLATE=build-windows/wine/template \\
  /usr/bin/python3 tests/windows/wine_gallery.py OUT_DIR

writes OUT_DIR/windows-<dpi>-<name>.png: the pictures tests/e2e/gallery.py
takes on Linux (see there), each cropped to its X window, which under Wine
is the whole window with the frame Wine draws. The fonts are pinned the
same way.
"""

import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import wine_e2e_test as w  # noqa: E402  (puts tests/e2e on the path)
import gallery  # noqa: E402


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    fonts = tempfile.mkdtemp(prefix="dorvessa-gallery-")
    try:
        gallery.pin_fonts(fonts)
        for dpi in (96, 192):
            with w.WineSession(dpi=dpi) as s:
                for path in gallery.Gallery(s, lambda: w.start_main(s), out_dir, f"windows-{dpi}",
                                            (2, 2)).take_all():
                    print(path)
    finally:
        shutil.rmtree(fonts, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
