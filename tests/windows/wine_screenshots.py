"""Takes pictures of dorvessa.exe under Wine, at 100 % and at 200 %.

  DORVESSA_EXE=build-windows/app/win32/dorvessa.exe \\
  DORVESSA_STUB_OPENER=build-windows/tests/windows/stub_opener.exe \\
  WINE_TEMPLATE=build-windows/wine/template \\
  /usr/bin/python3 tests/windows/wine_screenshots.py OUT_DIR [DPI...]

For each dots per inch (default 96 and 192) writes OUT_DIR/windows-<dpi>dpi.png:
the main window with the frame Wine draws, after choosing the chores dice
and rolling, the pointer away. The README's picture is the 96 one.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import wine_e2e_test as w  # noqa: E402
import xsession as xs  # noqa: E402
from e2e_test import MARKERS, ROLL  # noqa: E402


def take(out_dir, dpi):
    with w.WineSession(dpi=dpi) as s:
        main, d = w.start_main(s)
        d.click(MARKERS["家务"])
        xs.wait_until("the chores marker filled", lambda: d.filled_markers() == {"家务"})
        d.click(ROLL)
        xs.wait_until("a result", lambda: w.shows_result(d.view(), False))
        s.move(2, 2)
        path = os.path.join(out_dir, f"windows-{dpi}dpi.png")
        s.screenshot(main).save(path, optimize=True)
        s.key(main, "Escape")
        status = s.wait_exit()
        if status != 0:
            raise xs.E2EError(f"the program ended with status {status}")
        return path


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for dpi in [int(v) for v in sys.argv[2:]] or [96, 192]:
        print(take(sys.argv[1], dpi))
