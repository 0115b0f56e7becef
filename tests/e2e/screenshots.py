"""Takes the README's pictures of the real program in a private X server.

  /usr/bin/python3 tests/e2e/screenshots.py build/dorvessa docs

writes main-window.png (the main window just after start), roll.png (after
choosing the chores dice and rolling), usage-window.png and notes-window.png
(the two information windows as they open), each cropped to the X window
(there is no window manager to draw a frame).
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import xsession as xs  # noqa: E402
from e2e_test import MARKERS, RESULTS, ROLL, MainWindowDriver  # noqa: E402


def main(program, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    with xs.Session(program) as s:
        main_window = s.start()
        d = MainWindowDriver(s, main_window)
        # Keep the pointer out of the window.
        s.move(5, 5)
        s.screenshot(main_window).save(os.path.join(out_dir, "main-window.png"), optimize=True)

        d.click(MARKERS["家务"])
        xs.wait_until("the chores marker filled", lambda: d.filled_markers() == {"家务"})
        d.click(ROLL)
        xs.wait_until("a result", lambda: d.view().count(RESULTS, xs.RED) > 30)
        s.move(5, 5)
        s.screenshot(main_window).save(os.path.join(out_dir, "roll.png"), optimize=True)

        for item, title, name in ((1, "使用说明", "usage-window.png"),
                                  (0, "更新说明", "notes-window.png")):
            d.choose_menu(1, item)
            window = s.wait_window(title)
            s.move(5, 5)
            xs.wait_until(f"the text of {title}", lambda: sum(
                1 for p in s.screenshot(window).getdata() if max(p) < 100) > 500)
            s.screenshot(window).save(os.path.join(out_dir, name), optimize=True)
            s.key(window, "Escape")
            s.wait_gone(title)

        s.key(main_window, "Escape")
        status = s.wait_exit()
        if status != 0:
            raise xs.E2EError(f"the program ended with status {status}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
