"""End-to-end tests of the real dorvessa.exe under Wine, in a private Xvfb,
driven with synthetic input and judged by screenshots and the exit status.

The Linux end-to-end tests' helpers do the work (tests/e2e: xsession.py's
waits, screenshots and pixel tests, e2e_test.py's main-window driver, its
rectangles and its look of the window at start); this file adds what is
Wine's: each session is a Wine prefix of its own (tests/wine/winerun.py)
with its own Xvfb, and Wine places and frames the windows itself (no window
manager), so a window's X window is its outer rectangle, caption and
borders included (wine_wm_test.py runs the game under a window manager).
The shell's browser for http addresses is a stub program registered in the
prefix (stub_opener.cpp), which records the address it is handed.

Run:  DORVESSA_EXE=build-windows/app/win32/dorvessa.exe \\
      DORVESSA_STUB_OPENER=build-windows/tests/windows/stub_opener.exe \\
      WINE_TEMPLATE=build-windows/wine/template /usr/bin/python3 wine_e2e_test.py [Group]
"""

import os
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "wine"))

import e2e_test as e2e  # noqa: E402
import winerun  # noqa: E402
import xsession as xs  # noqa: E402
from e2e_test import BLOG, BLOG_ADDRESS, FEEDBACK_ADDRESS, FEEDBACK_LINK, FORUM, FORUM_ADDRESS  # noqa: E402
from e2e_test import MARKERS, RESULTS, ROLL, centre  # noqa: E402
from xsession import RED  # noqa: E402

# Wine's frame of a captioned window at 100 %: a 3 px border all round and a
# caption of 18 px with a 1 px line under it. Everything doubles at 200 %.
BORDER, CAPTION = 3, 19
# The close button's centre, from the outer window's top-right corner.
CLOSE_BUTTON = (-12, 12)

OPENER = "C:\\opener\\opener.exe"
MISSING_OPENER = "C:\\opener\\missing.exe"


def opener_reg(program):
    """The registry file that makes `program` the shell's "open" for http."""
    value = f'"{program}" "%1"'.replace("\\", "\\\\").replace('"', '\\"')
    return ("REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\http\\shell\\open\\command]\r\n"
            f'@="{value}"\r\n').encode("ascii")


class WineSession(xs.Session):
    """A Wine prefix with its own Xvfb, and dorvessa.exe run in it. Input,
    screenshots and waits are xsession.Session's; `opener` is the program
    registered for http addresses."""

    def __init__(self, dpi=96, opener=OPENER, managed=False):
        self.scale = dpi / 96
        self.exe = os.path.abspath(os.environ["DORVESSA_EXE"])
        self.opener = opener
        self.managed = managed
        self.proc = None
        self.prefix = None
        w, h = round(xs.SCREEN_W * self.scale), round(xs.SCREEN_H * self.scale)
        self.wine = winerun.Prefix(x=True, unmanaged=not managed, dpi=dpi, screen=(w, h, 24), name="e2e")

    def __enter__(self):
        self.prefix = self.wine.__enter__()
        try:
            self.tmp = self.prefix.folder
            self.display = self.prefix.display
            folder = self.prefix.drive_c("opener")
            os.mkdir(folder)
            shutil.copy(os.environ["DORVESSA_STUB_OPENER"], os.path.join(folder, "opener.exe"))
            self.opened_file = os.path.join(folder, "opened.txt")
            reg = os.path.join(self.tmp, "opener.reg")
            with open(reg, "wb") as f:
                f.write(opener_reg(self.opener))
            r = self.prefix.wine(["regedit", "/S", self.prefix.windows_path(reg)], timeout=xs.CEILING)
            if r.returncode != 0:
                raise xs.E2EError(f"regedit failed: {r.stderr.decode(errors='replace')}")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        self._end_program()
        return self.wine.__exit__(*exc)

    def _end_program(self):
        if self.proc is not None:
            if self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait(xs.CEILING)
            self.stdout.close()
            self.stderr.close()
            self.proc = None

    def env(self):
        return self.prefix.env

    def start(self):
        """Starts the game (again, after it ended) and waits for its main window."""
        self._end_program()
        self.stdout = open(os.path.join(self.tmp, "stdout.txt"), "wb")
        self.stderr_path = os.path.join(self.tmp, "stderr.txt")
        self.stderr = open(self.stderr_path, "wb")
        self.proc = self.prefix.start([self.prefix.windows_path(self.exe)], stdin=subprocess.DEVNULL,
                                      stdout=self.stdout, stderr=self.stderr)
        return self.wait_window(xs.MAIN_TITLE)

    def client(self, window):
        """A captioned window's client area (with its menu bar), inside the
        frame Wine draws; under a window manager, the X window itself."""
        if self.managed:
            return window
        b, c = round(BORDER * self.scale), round(CAPTION * self.scale)
        return xs.Window(window.id, window.title, window.x + b, window.y + b + c, window.w - 2 * b,
                         window.h - 2 * b - c)

    def close_button(self, window):
        dx, dy = (round(v * self.scale) for v in CLOSE_BUTTON)
        return window.x + window.w + dx, window.y + dy

    def popups(self):
        """The visible windows without a name (Wine's menus), by X window id."""
        out = self.xdotool("search", "--onlyvisible", "--name", "^$", check=False)
        return {int(wid) for wid in out.split()}

    def opened_addresses(self):
        if not os.path.exists(self.opened_file):
            return []
        with open(self.opened_file) as f:
            return f.read().split()


class WineMainWindow(e2e.MainWindowDriver):
    """The main window's driver, with Wine's menus: unnamed pop-up windows."""

    def __init__(self, session, window):
        super().__init__(session, session.client(window), session.scale)
        self.outer = window

    def menu_popup(self, before):
        for wid in self.s.popups() - before:
            geo = dict(kv.split("=") for kv in self.s.xdotool("getwindowgeometry", "--shell", wid).split())
            popup = xs.Window(wid, "", int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"]), int(geo["HEIGHT"]))
            if popup.w > 4 and popup.h > 4:
                return popup
        return None

    def popup_windows(self):
        return self.s.popups()


def start_main(s):
    main = s.start()
    return main, WineMainWindow(s, main)


def link_colour(s, usage):
    """The feedback link's colour on the 使用说明 window. Wine smooths the
    thin strokes of its small text: their pale edges lie about as near the
    hover colour's blend line as the normal colour's, and up to a quarter
    of the pixels that count go the wrong way."""
    return xs.link_colour(s.screenshot(s.client(usage)).crop(e2e.rect_box(FEEDBACK_LINK)), dominance=3)


def input_handled(s, usage):
    """Waits until the game has handled the input sent before: the pointer
    goes onto the feedback link from the window's text and off it again, and
    each time the link's colour follows (see e2e_test.input_handled)."""
    client = s.client(usage)
    lx, ly = centre(FEEDBACK_LINK)
    s.move(client.x + round(20 * s.scale), client.y + round(20 * s.scale))
    s.move(client.x + round(lx * s.scale), client.y + round(ly * s.scale))
    xs.wait_until("the feedback link under the pointer", lambda: link_colour(s, usage) == xs.LINK_OVER)
    s.move(2, 2)
    xs.wait_until("the feedback link without the pointer",
                  lambda: link_colour(s, usage) in (xs.LINK_NORMAL, xs.LINK_OPENED))


def opened(s, wanted):
    """For a wait: whether the stub opener has been handed `wanted`, in order."""
    got = s.opened_addresses()
    if got != wanted:
        raise xs.NotYet(f"opened so far: {got}")
    return True


def click_box_button(s, title):
    """Presses the button of the box titled `title` once it is drawn, and
    waits for the box to go."""
    box = s.wait_window(title)
    bx, by = xs.wait_until("the box's button drawn", lambda: xs.find_button(s.screenshot(box)))
    s.click(box.x + bx, box.y + by)
    s.wait_gone(title)


# Between the two texts of the intimate dice: clear for them, crossed by the
# one centred text of every other kind.
DICE_GAP = (176, 55, 6, 39)


def shows_result(view, two_dice):
    """Whether the main window shows a roll's result laid out for two dice
    (a text on each of the two labels, nothing between) or for one (one text
    centred across the gap)."""
    if two_dice:
        return (view.bbox(e2e.SHOW1, RED) is not None and view.bbox(e2e.SHOW2, RED) is not None
                and view.count(DICE_GAP, RED) == 0)
    box = view.bbox(RESULTS, RED)
    return (box is not None and view.count(DICE_GAP, RED) > 0
            and abs((box[0] + box[2]) / 2 - (e2e.SHOW3[0] + e2e.SHOW3[2] / 2)) <= 4)


def require_tools():
    xs.require("Xvfb", "xdotool", "import", "xprop", "xwininfo", "setxkbmap", "wine", "wineserver")
    for var in ("DORVESSA_EXE", "DORVESSA_STUB_OPENER"):
        if not os.environ.get(var):
            sys.exit(f"set {var}")


class StartAndPlayTest(unittest.TestCase):
    """The main window as it first appears, the box that asks for a kind,
    and each kind rolled, by the mouse or by the keys."""

    def test_start_rolls_and_no_kind_box(self):
        with WineSession() as s:
            main, d = start_main(s)
            self.assertEqual(main.title, xs.MAIN_TITLE)
            # The outer size is the window's stored size, centred on the screen.
            self.assertEqual((main.w, main.h), xs.MAIN_OUTER)
            self.assertEqual((main.x, main.y), ((xs.SCREEN_W - main.w) // 2, (xs.SCREEN_H - main.h) // 2))
            e2e.check_start_look(self, d.view())

            # No kind yet: a box asks for one, and the game goes on after it.
            d.click(ROLL)
            click_box_button(s, e2e.BOX_TITLE)
            self.assertTrue(s.running())
            self.assertEqual(d.view().count(RESULTS, RED), 0)

            # Each kind chosen and rolled by the mouse or by its digit and
            # Space, the intimate dice (two texts) between the others (one):
            # each roll's result then looks unlike the one before, even when
            # a die shows the same face again.
            kinds = list(MARKERS)
            steps = (("情趣", "mouse"), ("家务", "keys"), ("情趣", "keys"), ("就餐游玩", "mouse"),
                     ("情趣", "mouse"), ("分歧吵架道歉", "keys"))
            for kind, by in steps:
                with self.subTest(kind=kind, by=by):
                    if by == "mouse":
                        d.click(MARKERS[kind])
                    else:
                        s.key(main, str(kinds.index(kind) + 1))
                    xs.wait_until(f"only the {kind} marker filled", lambda: d.filled_markers() == {kind})
                    if by == "mouse":
                        d.click(ROLL)
                    else:
                        s.key(main, "space")
                    two = kind == "情趣"
                    view = xs.wait_until(f"a result of {kind}", lambda: (v := d.view()) and shows_result(v, two) and v)
                    (e2e.PlayTest.check_two_dice if two else e2e.PlayTest.check_one_die)(self, view)
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


# The French keyboard's keys for the kinds as Wine can take them here: it
# reads the layout's key symbols through Xlib, which in the tests' C.UTF-8
# locale translates none beyond ASCII, and gives the key of "é" no virtual
# key at all; the keypad's 2 without Num Lock (Down) stands in for it.
WINE_FRENCH_KINDS = (("情趣", "ampersand"), ("家务", "KP_Down"), ("就餐游玩", "KP_Next"),
                     ("分歧吵架道歉", "apostrophe"))


class FrenchKeyboardTest(unittest.TestCase):
    """On a French keyboard (Wine takes the X server's layout) the digit
    row's keys and the keypad's digit keys choose the kinds by their
    place."""

    def test_kinds_by_the_keys_places(self):
        with WineSession() as s:
            s.run("setxkbmap", "fr")
            main, d = start_main(s)
            e2e.choose_kinds_on_a_french_keyboard(self, s, main, d, WINE_FRENCH_KINDS)
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


class ScaledTest(unittest.TestCase):
    """At 200 % (192 dots per inch) the program scales itself: the window
    is twice the size, looks as at 100 % in twice the pixels, and clicks
    land on the right controls."""

    def test_at_200_percent(self):
        with WineSession(dpi=192) as s:
            main, d = start_main(s)
            self.assertEqual((main.w, main.h), tuple(2 * v for v in xs.MAIN_OUTER))
            e2e.check_start_look(self, d.view())
            d.click(MARKERS["家务"])
            xs.wait_until("the chores marker filled", lambda: d.filled_markers() == {"家务"})
            d.click(ROLL)
            view = xs.wait_until("a result", lambda: (v := d.view()) and shows_result(v, False) and v)
            e2e.PlayTest.check_one_die(self, view)
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


class WindowsAndLinksTest(unittest.TestCase):
    """Both information windows are modal, the About box, and the links
    handed to the shell: with the opener registered the feedback link turns
    to its opened colour, with a missing one it does not."""

    CASES = (("opener registered", OPENER, xs.LINK_OPENED),
             ("opener missing", MISSING_OPENER, xs.LINK_NORMAL))

    def test_windows_and_links(self):
        for name, opener, colour in self.CASES:
            with self.subTest(name), WineSession(opener=opener) as s:
                main, d = start_main(s)
                # Each address once the one before has arrived: each goes to an
                # opener process of its own, and they may end in any order.
                d.click(BLOG)
                if opener == OPENER:
                    xs.wait_until("the blog address", lambda: opened(s, [BLOG_ADDRESS]))
                d.click(FORUM)
                if opener == OPENER:
                    xs.wait_until("the two addresses", lambda: opened(s, [BLOG_ADDRESS, FORUM_ADDRESS]))

                # 程序说明 > 使用说明: while it is up the main window is disabled
                # and a close request to it (what a window manager's close
                # button sends) does nothing.
                d.choose_menu(1, 1)
                usage = s.wait_window(e2e.USAGE[0])
                s.close(main)
                input_handled(s, usage)
                lx, ly = centre(FEEDBACK_LINK)
                client = s.client(usage)
                s.click(client.x + round(lx * s.scale), client.y + round(ly * s.scale))
                if opener == OPENER:
                    xs.wait_until("the feedback address",
                                  lambda: opened(s, [BLOG_ADDRESS, FORUM_ADDRESS, FEEDBACK_ADDRESS]))
                # The press has been handled once the pointer's moves after it have.
                input_handled(s, usage)
                self.assertEqual(link_colour(s, usage), colour)
                self.assertTrue(s.running(), "the main window closed under 使用说明")
                s.key(usage, "Escape")
                s.wait_gone(e2e.USAGE[0])

                # 程序说明 > 更新说明 likewise, closed by its close button.
                d.choose_menu(1, 0)
                notes = s.wait_window(e2e.NOTES[0])
                s.close(main)
                s.click(*s.close_button(notes))
                s.wait_gone(e2e.NOTES[0])

                # The main window works again; 菜单 > 关于 shows its box.
                d.click(MARKERS["家务"])
                xs.wait_until("the chores marker filled", lambda: d.filled_markers() == {"家务"})
                self.assertIsNotNone(s.window(xs.MAIN_TITLE))
                d.choose_menu(0, 0)
                click_box_button(s, "注意")
                self.assertTrue(s.running())
                self.assertEqual(s.opened_addresses(),
                                 [BLOG_ADDRESS, FORUM_ADDRESS, FEEDBACK_ADDRESS] if opener == OPENER else [])
                s.key(main, "Escape")
                self.assertEqual(s.wait_exit(), 0)


class LinkHoverTest(unittest.TestCase):
    """The feedback link shows its hover colour after each press, for as
    long as the pointer stays on it, though the pointer came from outside
    the window straight to the press (Wine then sends the press without a
    move before it)."""

    def test_hover_after_each_press(self):
        with WineSession() as s:
            main, d = start_main(s)
            d.choose_menu(1, 1)
            usage = s.wait_window(e2e.USAGE[0])
            client = s.client(usage)
            lx, ly = centre(FEEDBACK_LINK)
            for press in range(1, 4):
                with self.subTest(press=press):
                    s.move(2, 2)
                    xs.wait_until("the feedback link without the pointer",
                                  lambda: link_colour(s, usage) in (xs.LINK_NORMAL, xs.LINK_OPENED))
                    s.click(client.x + round(lx * s.scale), client.y + round(ly * s.scale))
                    xs.wait_until("the address opened", lambda: opened(s, [FEEDBACK_ADDRESS] * press))
                    xs.wait_until("the feedback link under the pointer",
                                  lambda: link_colour(s, usage) == xs.LINK_OVER)
            s.key(usage, "Escape")
            s.wait_gone(e2e.USAGE[0])
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


class QuitTest(unittest.TestCase):
    """Every way to end the game ends it with status 0."""

    def test_every_way_to_quit(self):
        ways = {
            "Esc": lambda s, main, d: s.key(main, "Escape"),
            "菜单 > 退出": lambda s, main, d: d.choose_menu(0, 1),
            "Alt+F4": lambda s, main, d: s.key(main, "alt+F4"),
            "close button": lambda s, main, d: s.click(*s.close_button(main)),
            "close request": lambda s, main, d: s.close(main),
        }
        with WineSession() as s:
            for way, quit_by in ways.items():
                with self.subTest(way):
                    main, d = start_main(s)
                    quit_by(s, main, d)
                    self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    require_tools()
    unittest.main(verbosity=2)
