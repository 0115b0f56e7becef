"""End-to-end tests of the real dorvessa.exe under Wine with a window
manager (Openbox, as tests/e2e/wm_test.py runs it for the Linux program):
what a player does through the window manager's frame, which Wine leaves to
it (a window's X window is then its client area with the menu bar).

Run:  DORVESSA_EXE=build-windows/app/win32/dorvessa.exe \\
      DORVESSA_STUB_OPENER=build-windows/tests/windows/stub_opener.exe \\
      WINE_TEMPLATE=build-windows/wine/template /usr/bin/python3 wine_wm_test.py [Group]
"""

import contextlib
import os
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "wine"))

import e2e_test as e2e  # noqa: E402
import wine_e2e_test as wine  # noqa: E402
import wm_test as wm  # noqa: E402
import xsession as xs  # noqa: E402


def start(s):
    main = wm.managed(s, s.start())
    d = wine.WineMainWindow(s, main)
    xs.wait_until("the main window active", lambda: wm.active_window(s) == main.id)
    return main, d


class WineWmModalTest(unittest.TestCase):
    """A press on the main window an information window blocks brings the
    information window back, above the main window and active, every time,
    and chooses nothing; Esc then closes it and the main window works
    again."""

    def test_information_windows(self):
        with wine.WineSession(managed=True) as s, wm.Openbox(s):
            main, d = start(s)
            for item, (title, _) in ((1, e2e.USAGE), (0, e2e.NOTES)):
                with self.subTest(title):
                    d.choose_menu(1, item)
                    modal = wm.managed(s, s.wait_window(title))
                    # It covers the main window: moved below the markers,
                    # which a press then must not choose.
                    target_y = main.y + d.menu_h + 80
                    s.xdotool("windowmove", modal.id, modal.x, target_y)
                    xs.wait_until(f"{title} to move down", lambda: s.located(modal).y == target_y)
                    for _ in range(2):
                        d.click(e2e.MARKERS["家务"])
                        wm.wait_lit_and_on_top(s, modal, main)
                    s.key(modal, "Escape")
                    s.wait_gone(title)
                    self.assertEqual(d.filled_markers(), set(), "a press on the blocked main window chose a kind")
            d.click(e2e.MARKERS["家务"])
            xs.wait_until("the chores marker filled", lambda: d.filled_markers() == {"家务"})
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


class WineWmActivationTest(wm.WmActivationTest):
    __doc__ = wm.WmActivationTest.__doc__

    @contextlib.contextmanager
    def game(self, dpi):
        with wine.WineSession(dpi=dpi, managed=True) as s, wm.Openbox(s):
            main, d = start(s)
            yield s, main, d


class WineWmBoxTitleTest(unittest.TestCase):
    """Each message box is wide enough for the window manager to show its
    whole title, as it shows it on the wide main window, at 100 % and at
    200 %."""

    BOXES = wm.WmBoxTitleTest.BOXES

    def test_titles(self):
        for dpi in (96, 192):
            with self.subTest(dpi=dpi), wine.WineSession(dpi=dpi, managed=True) as s, wm.Openbox(s):
                main, d = start(s)
                original = wm.steady_caption_title(s, main, "the main window's caption")
                for title, show in self.BOXES.items():
                    with self.subTest(title):
                        show(d)
                        box = wm.managed(s, s.wait_window(title))
                        xs.wait_until("the box active", lambda: wm.active_window(s) == box.id)
                        in_box = wm.steady_caption_title(s, box, "the box's caption")
                        s.key(box, "Return")
                        s.wait_gone(title)

                        wm.assert_title_whole(self, s, main, title, in_box, original)
                s.key(main, "Escape")
                self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    wine.require_tools()
    xs.require("openbox")
    unittest.main(verbosity=2)
