"""End-to-end tests: the real program in a private X server, driven with
synthetic input and judged by screenshots and its exit status.

Run one group:  DORVESSA_PROGRAM=build/dorvessa /usr/bin/python3 e2e_test.py StartTest
Set DORVESSA_E2E_KEEP=1 to keep each session's files (stderr, server log).
"""

import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import xsession as xs  # noqa: E402
from xsession import BLACK, MAGENTA, PINK, RED, is_dark  # noqa: E402

from PIL import Image, ImageChops, ImageStat  # noqa: E402

# Rectangles of the main window's controls, client coordinates.
ROLL = (128, 120, 96, 40)
BLOG = (7, 257, 137, 23)
FORUM = (137, 244, 151, 47)
LOGO = (264, 245, 96, 36)
HINT = (-4, 280, 368, 20)
SHOW1 = (112, 62, 64, 28)   # intimate dice, first die (left aligned)
SHOW2 = (182, 60, 122, 32)  # intimate dice, second die (centred)
SHOW3 = (72, 55, 215, 39)   # every other kind (centred)
RESULTS = (72, 55, 232, 39)  # all three together
CAPTIONS = {"情趣骰子": (24, 12, 52, 16), "家务骰子": (99, 12, 51, 16),
            "就餐游玩骰子": (166, 8, 87, 24), "分歧吵架道歉骰子": (266, 8, 104, 24)}
MARKERS = {"情趣": (-2, 6, 31, 29), "家务": (82, 12, 16, 16),
           "就餐游玩": (153, 9, 19, 22), "分歧吵架道歉": (250, 8, 16, 24)}

BOX_TITLE = "请选择"
USAGE = ("使用说明", (459, 381))
NOTES = ("更新说明", (467, 411))
BLOG_ADDRESS = "http://mibbet.example.com"
FORUM_ADDRESS = "http://52dozo.example.com"
FEEDBACK_ADDRESS = "http://mibbet.example.com/FeedBack/"
FEEDBACK_LINK = (288, 320, 136, 24)  # on the 使用说明 window


def rect_box(rect):
    l, t, w, h = rect
    return (l, t, l + w, t + h)


def centre(rect):
    l, t, w, h = rect
    return (max(l, 0) + (l + w)) // 2, t + h // 2


def filled_markers(view):
    """The markers drawn as a filled square: red all through their middle."""
    filled = set()
    for name, rect in MARKERS.items():
        box = view.bbox(rect, RED)
        if box is None:
            continue
        cx, cy = int(box[0] + box[2]) // 2, int(box[1] + box[3]) // 2
        middle = (cx - 2, cy - 2, 5, 5)
        if view.filled(middle, RED):
            filled.add(name)
    return filled


class MainWindowDriver:
    """The main window of a running session, in client coordinates."""

    def __init__(self, session, window, scale=1):
        self.s, self.win, self.scale = session, window, scale
        # Mapped is not yet drawn: wait for the menu bar over the photograph
        # and the roll button's caption, the same in two pictures in a row
        # (so no paint is half done).
        last = [None]

        def drawn():
            shot = self.s.screenshot(self.win)
            same = last[0] is not None and ImageChops.difference(shot, last[0]).getbbox() is None
            last[0] = shot
            view = xs.MainView(shot, self.scale)
            return same and view.count(ROLL, RED) > 0 and view
        self.menu_h = xs.wait_until("the main window to be drawn", drawn).menu_h

    def view(self):
        return xs.MainView(self.s.screenshot(self.win), self.scale)

    def screen_point(self, x, y):
        return (self.win.x + round(x * self.scale),
                self.win.y + self.menu_h + round(y * self.scale))

    def click(self, rect):
        self.s.click(*self.screen_point(*centre(rect)))

    def filled_markers(self, view=None):
        return filled_markers(view or self.view())

    def menu_titles(self):
        """Centres (screen) of the menu bar's titles, left to right: the
        columns with dark pixels, split into as many titles as the bar has at
        its widest gaps (the gaps inside a title, between its characters and
        their strokes, are narrower than those between titles)."""
        bar = self.s.screenshot(self.win).crop((0, 0, self.win.w, self.menu_h - 2))
        runs = xs.dark_runs(bar, "x")
        titles = len(self.MENU_ITEMS)
        if len(runs) < titles:
            raise xs.NotYet(f"{len(runs)} dark runs in the menu bar")
        gaps = sorted(range(1, len(runs)), key=lambda i: runs[i][0] - runs[i - 1][1], reverse=True)
        starts = [0] + sorted(gaps[:titles - 1]) + [len(runs)]
        spans = [(runs[a][0], runs[b - 1][1]) for a, b in zip(starts, starts[1:])]
        return [(self.win.x + (a + b) // 2, self.win.y + self.menu_h // 2) for a, b in spans]

    # How many items each menu of the menu bar holds (separators aside).
    MENU_ITEMS = (2, 2)

    def choose_menu(self, title_index, item_index):
        """Opens a menu of the menu bar by clicking its title and clicks one of
        its items (separators do not count), once the menu is drawn whole."""
        before = self.popup_windows()
        self.s.click(*xs.wait_until("the menu bar's titles", self.menu_titles)[title_index])
        last = [None]

        def drawn():
            # The popup is read afresh each time: it may be mapped before it
            # has its size, and is drawn once two pictures agree on all items.
            popup = self.menu_popup(before)
            if popup is None:
                raise xs.NotYet("no menu popup mapped")
            items = xs.dark_runs(self.s.screenshot(popup).crop((2, 2, popup.w - 2, popup.h - 2)),
                                 "y", min_len=5, max_gap=3)
            reading = (popup.x, popup.y, popup.w, popup.h, tuple(items))
            steady = reading == last[0] and len(items) == self.MENU_ITEMS[title_index]
            last[0] = reading
            return steady and (popup, items)
        popup, items = xs.wait_until("the menu to open and be drawn", drawn)
        top, bottom = items[item_index]
        self.s.click(popup.x + popup.w // 2, popup.y + 2 + (top + bottom) // 2)

    def popup_windows(self):
        """What menu_popup compares with: the windows before a menu opens."""
        return {w.id for w in self.s.windows()}

    def menu_popup(self, before):
        """The menu's pop-up window once it is mapped with a size, else None."""
        return next((w for w in self.s.windows() if w.id not in before
                     and w.title == "dorvessa" and w.w > 4 and w.h > 4), None)

    def caption_width(self, view=None):
        box = (view or self.view()).bbox(ROLL, RED)
        return 0 if box is None else box[2] - box[0]

    def steady_caption_width(self):
        """The roll caption's width when two screenshots in a row show the
        same one, else None (for a wait: a repaint may be half done)."""
        first = self.caption_width()
        return first if first and self.caption_width() == first else None


def link_colour(s, window):
    """The colour the feedback link of `window` (the usage window, read where
    it lies now) shows."""
    return xs.link_colour(s.screenshot(s.located(window)).crop(rect_box(FEEDBACK_LINK)))


def input_handled(s, usage):
    """Waits until the program has handled all the input and requests sent to
    it before: moves the pointer onto the feedback link of the usage window
    and waits for the link's hover colour, then off it again and waits for
    the hover colour to go. The X server hands a program its events in the
    order they happen and the toolkit handles them in that order, so what
    came before the pointer's arrival has been handled by then (such as a
    request that must change nothing, whose effect cannot be waited for)."""
    usage = s.located(usage)
    lx, ly = centre(FEEDBACK_LINK)
    s.move(usage.x + lx, usage.y + ly)
    xs.wait_until("the feedback link under the pointer",
                  lambda: link_colour(s, usage) == xs.LINK_OVER)
    s.move(5, 5)
    xs.wait_until("the feedback link without the pointer",
                  lambda: link_colour(s, usage) in (xs.LINK_NORMAL, xs.LINK_OPENED))


def shadow_offset(view, rect):
    """How far the dark shadow of the red text in `rect` lies from it, in
    client coordinates: the shift that lays the most visible shadow pixels
    onto red ones (the shadow is the text's own shape, partly covered by it;
    its outline's extremes alone differ by a pixel with the rasteriser)."""
    red, dark = view.mask(rect, RED), view.mask(rect, is_dark)
    reach = round(4 * view.scale)
    shifts = [(dx, dy) for dx in range(reach + 1) for dy in range(reach + 1)]
    dx, dy = max(shifts, key=lambda d: sum((x - d[0], y - d[1]) in red for x, y in dark))
    return (dx / view.scale, dy / view.scale)


def check_start_look(t, view):
    """The main window as it first appears, from a screenshot (`t`: the
    test case). Sizes and counts are in the screen's device pixels, so they
    grow with the screen's scale."""
    k = view.scale
    t.assertTrue(15 * k <= view.menu_h <= 30 * k, f"menu bar {view.menu_h} px high")

    # The photograph fills the client area: light pastel colours, far
    # from uniform, with the pink and violet hearts.
    pixels = list(view.client.getdata())
    lum = [xs.luminance(p) for p in pixels]
    mean = sum(lum) / len(lum)
    spread = (sum((v - mean) ** 2 for v in lum) / len(lum)) ** 0.5
    colours = len(set(pixels))
    hearts = sum(1 for r, g, b in pixels if r > g + 25 and b > g + 15) / len(pixels)
    t.assertGreater(mean, 170, "the background is not a light picture")
    t.assertGreater(spread, 15, "the background is (nearly) uniform")
    t.assertGreater(colours, 5000, "too few colours for a photograph")
    t.assertGreater(hearts, 0.05, f"only {hearts:.1%} pink/violet pixels")
    # Its top-left corner is in the client area's top-left corner: the
    # first client row is already photograph (checked by menu_bar_height)
    # and so is the last one.
    last = view.client.crop((0, view.client.height - 1, view.client.width, view.client.height))
    t.assertGreater(len(set(last.getdata())), 20, "the last client row is not photograph")

    # The roll button: red bold caption with a black shadow 2 px below right.
    red = view.bbox(ROLL, RED)
    shadow = view.bbox(ROLL, is_dark)
    t.assertIsNotNone(red, "no red caption on the roll button")
    t.assertGreater(view.count(ROLL, RED), 150 * k * k)
    t.assertIsNotNone(shadow, "no shadow under the roll caption")
    t.assertEqual(shadow_offset(view, ROLL), (2, 2), (red, shadow))
    # Three 24 px characters, centred in the button.
    t.assertAlmostEqual(red[2] - red[0], 72, delta=6)
    t.assertAlmostEqual((red[0] + red[2]) / 2, ROLL[0] + ROLL[2] / 2, delta=3)

    for caption, rect in CAPTIONS.items():
        t.assertGreater(view.count(rect, PINK), 20 * k * k, f"pink caption {caption}")
    for name, rect in MARKERS.items():
        t.assertGreater(view.count(rect, RED), 15 * k * k, f"marker {name} not drawn")
    t.assertEqual(filled_markers(view), set(), "a kind is chosen at start")
    for label, rect in (("blog link", BLOG), ("forum link", FORUM)):
        t.assertGreater(view.count(rect, RED), 80 * k * k, f"red {label}")
    t.assertGreater(view.count(HINT, MAGENTA), 150 * k * k, "magenta hint line")
    logo = view.pixels(LOGO)
    t.assertGreater(sum(1 for p in logo if min(p) > 230) / len(logo), 0.5,
                 "the logo's white ground is missing")
    t.assertEqual(view.count(RESULTS, RED), 0, "a result is shown at start")


def require_tools():
    xs.require("Xvfb", "xdotool", "import", "xprop", "xwininfo", "xrdb", "dbus-daemon", "setxkbmap")


class StartTest(unittest.TestCase):
    """The main window as it first appears, and Esc ending the program."""

    def test_start_look_and_escape(self):
        with xs.Session() as s:
            main = s.start()
            self.assertEqual(main.title, xs.MAIN_TITLE)
            outer_w, outer_h = xs.MAIN_OUTER
            self.assertEqual((main.x, main.y), xs.centred_client_origin(outer_w, outer_h))
            self.assertEqual((main.w, main.h), xs.client_size(outer_w, outer_h))
            # The frame's own helper window is never shown: the main window is
            # the program's only visible window.
            self.assertEqual([w.title for w in s.windows()], [xs.MAIN_TITLE])

            d = MainWindowDriver(s, main)
            check_start_look(self, d.view())
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)
            self.assertEqual(s.stderr_text(), "", "the program wrote to stderr")


class NoKindTest(unittest.TestCase):
    """Rolling before a kind is chosen: a box asks for one."""

    def test_roll_without_a_kind(self):
        # Each way of dismissing the box, in one run; the game goes on after each.
        with xs.Session() as s:
            main = s.start()
            d = MainWindowDriver(s, main)
            for how in ("Return", "space", "Escape", "click"):
                with self.subTest(dismissed_by=how):
                    d.click(ROLL)
                    box = s.wait_window(BOX_TITLE)
                    self.assertLess(box.w, main.w, box)
                    # The box lies over the main window, on its middle: both
                    # are centred on the screen by the same frame metrics.
                    self.assertTrue(main.x < box.x + box.w // 2 < main.x + main.w, box)
                    self.assertEqual((box.x, box.y), xs.centred_client_origin(
                        box.w + 2 * xs.BORDER, box.h + 2 * xs.BORDER + xs.CAPTION))
                    # Dismissed once it is drawn, as a person would.
                    bx, by = xs.wait_until("the box's button drawn",
                                           lambda: xs.find_button(s.screenshot(box)))
                    if how == "click":
                        s.click(box.x + bx, box.y + by)
                    else:
                        s.key(box, how)
                    s.wait_gone(BOX_TITLE)
                    self.assertTrue(s.running(), f"the program ended when the box went ({how})")
                    self.assertIsNotNone(s.window(xs.MAIN_TITLE))
                    view = d.view()
                    self.assertEqual(view.count(RESULTS, RED), 0)
                    self.assertEqual(d.filled_markers(view), set())
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


# The keys that choose each kind on a French (AZERTY) keyboard, by the X
# key symbols xdotool strikes them by: the digit row's first, second and
# fourth keys give "&", "é" and "'" without Shift, and the keypad's 3 pages
# down with Num Lock off. Each chooses the kind of its place.
FRENCH_KINDS = (("情趣", "ampersand"), ("家务", "eacute"), ("就餐游玩", "KP_Next"), ("分歧吵架道歉", "apostrophe"))


def choose_kinds_on_a_french_keyboard(t, s, main, d, keys=FRENCH_KINDS):
    """In session `s`, whose X server has the French layout, each kind
    chosen by its key in `keys`; `d` drives the main window `main`."""
    for kind, key in keys:
        with t.subTest(kind=kind, key=key):
            s.key(main, key)
            xs.wait_until(f"only the {kind} marker filled", lambda: d.filled_markers() == {kind})


class FrenchKeyboardTest(unittest.TestCase):
    """On a French keyboard the digit row's keys and the keypad's digit
    keys choose the kinds by their place, whatever the layout prints on
    them, as on Windows."""

    def test_kinds_by_the_keys_places(self):
        with xs.Session() as s:
            s.run("setxkbmap", "fr")
            main = s.start()
            choose_kinds_on_a_french_keyboard(self, s, main, MainWindowDriver(s, main))
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


class PlayTest(unittest.TestCase):
    """A whole game session, from the start to the menu's 退出."""

    def test_play_menus_links_and_quit(self):
        with xs.Session() as s:
            main = s.start()
            d = MainWindowDriver(s, main)
            initial_width = xs.wait_until("the roll caption", d.steady_caption_width)

            for kind, rect in MARKERS.items():
                with self.subTest(kind=kind):
                    d.click(rect)
                    xs.wait_until(f"only the {kind} marker filled",
                                  lambda: d.filled_markers() == {kind})
                    # Held down, the caption shrinks to 12 pt (16 px characters)
                    # and the dice have rolled; released, it is 14 pt (19 px).
                    # A screenshot can catch a repaint half done, so each
                    # width counts once two screenshots in a row agree on it.
                    s.press(*d.screen_point(*centre(ROLL)))
                    held = xs.wait_until("the caption to shrink and a result", lambda: (
                        v := d.view()).count(RESULTS, RED) > 30
                        and (w := d.steady_caption_width() or 0) and w < initial_width - 10 and w)
                    s.release()
                    released = xs.wait_until("the caption to grow again",
                                             lambda: (w := d.steady_caption_width() or 0) > held + 4 and w)
                    self.assertAlmostEqual(held, 48, delta=5)
                    self.assertAlmostEqual(released, 57, delta=5)
                    view = d.view()
                    if kind == "情趣":
                        self.check_two_dice(view)
                    else:
                        self.check_one_die(view)
                    self.assertEqual(d.filled_markers(view), {kind})

            # The links, with the fake xdg-open recording the address.
            d.click(BLOG)
            xs.wait_until("the blog address", lambda: s.opened_addresses() == [BLOG_ADDRESS])
            d.click(FORUM)
            xs.wait_until("the forum address",
                          lambda: s.opened_addresses() == [BLOG_ADDRESS, FORUM_ADDRESS])

            # 程序说明 > 使用说明, closed with Esc; the main window takes no
            # input meanwhile, not even a close request.
            d.choose_menu(1, 1)
            usage = s.wait_window(USAGE[0])
            self.check_info_window(s, usage, USAGE[1])
            # Its link opens the feedback page and then shows in dark red.
            lx, ly = centre(FEEDBACK_LINK)
            s.click(usage.x + lx, usage.y + ly)
            xs.wait_until("the feedback address", lambda: s.opened_addresses()[-1:] == [FEEDBACK_ADDRESS])
            s.move(5, 5)
            xs.wait_until("the link in its opened colour",
                          lambda: link_colour(s, usage) == xs.LINK_OPENED)
            s.close(main)
            # The close request has been handled (and ignored) once input
            # sent after it has been.
            input_handled(s, usage)
            self.assertTrue(s.running(), "the main window closed while 使用说明 was open")
            self.assertIsNotNone(s.window(USAGE[0]))
            s.key(usage, "Escape")
            s.wait_gone(USAGE[0])
            self.assertTrue(s.running())

            # 程序说明 > 更新说明, closed as by its close button.
            d.choose_menu(1, 0)
            notes = s.wait_window(NOTES[0])
            self.check_info_window(s, notes, NOTES[1])
            s.close(notes)
            s.wait_gone(NOTES[0])
            self.assertTrue(s.running())

            # The main window works again.
            d.click(MARKERS["家务"])
            xs.wait_until("the chores marker filled", lambda: d.filled_markers() == {"家务"})

            # 菜单 > 关于: a box titled 注意.
            d.choose_menu(0, 0)
            about = s.wait_window("注意")
            s.key(about, "Return")
            s.wait_gone("注意")

            # 菜单 > 退出 ends the program normally.
            d.choose_menu(0, 1)
            self.assertEqual(s.wait_exit(), 0)
            self.assertEqual(s.opened_addresses(), [BLOG_ADDRESS, FORUM_ADDRESS, FEEDBACK_ADDRESS])

    def check_two_dice(self, view):
        first = view.bbox(SHOW1, RED)
        second = view.bbox(SHOW2, RED)
        self.assertIsNotNone(first, "no text for the first die")
        self.assertIsNotNone(second, "no text for the second die")
        # The first die's text starts at its label's left edge; the gap between
        # the two labels stays clear.
        self.assertLessEqual(first[0], SHOW1[0] + 3, first)
        self.assertEqual(view.count((176, 55, 6, 39), RED), 0)
        self.assertAlmostEqual((second[0] + second[2]) / 2, SHOW2[0] + SHOW2[2] / 2, delta=4)

    def check_one_die(self, view):
        box = view.bbox(RESULTS, RED)
        # One text, centred on the one-die label (so neither of the intimate
        # dice labels shows a leftover).
        self.assertGreaterEqual(box[0], SHOW3[0])
        self.assertLessEqual(box[2], SHOW3[0] + SHOW3[2])
        self.assertAlmostEqual((box[0] + box[2]) / 2, SHOW3[0] + SHOW3[2] / 2, delta=4)

    def check_info_window(self, s, window, outer):
        self.assertEqual((window.x, window.y), xs.centred_client_origin(*outer))
        self.assertEqual((window.w, window.h), xs.client_size(*outer))
        # Kept out of the taskbar: it belongs to another window.
        self.assertIn("window id #", s.xprop(window, "WM_TRANSIENT_FOR"))
        self.assertNotIn("window id #", s.xprop(s.window(xs.MAIN_TITLE), "WM_TRANSIENT_FOR"))
        # It shows its text: a white box with dark writing.
        def text_shown():
            px = list(s.screenshot(window).getdata())
            return (sum(1 for p in px if min(p) > 240) / len(px) > 0.5
                    and sum(1 for p in px if max(p) < 100) > 500)
        xs.wait_until(f"the text of {window.title}", text_shown)


def pixel_difference(a, b):
    """Mean absolute difference of two equally sized images, per channel."""
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


# Rows of handwriting and satin that no label covers (client coordinates).
PLAIN_PHOTO = (0, 165, 371, 40)


class ScaledScreenTest(unittest.TestCase):
    """A 2x screen, set by the toolkit's scale factor or, as desktops do, by
    Xft.dpi: the window is twice the size and drawn at the screen's pixels,
    not blown up from a 1x picture."""

    @classmethod
    def setUpClass(cls):
        with xs.Session() as s:
            d = MainWindowDriver(s, s.start())
            view = d.view()
            cls.caption_pixels = {c: view.count(r, PINK) for c, r in CAPTIONS.items()}

    def test_scale_factor(self):
        self.check_scaled(extra_env={"QT_SCALE_FACTOR": "2"})

    def test_xft_dpi(self):
        self.check_scaled(resources="Xft.dpi: 192\n")

    def check_scaled(self, **session):
        with xs.Session(**session) as s:
            main = s.start()
            self.assertEqual((main.w, main.h), tuple(2 * v for v in xs.client_size(*xs.MAIN_OUTER)))
            d = MainWindowDriver(s, main, scale=2)
            view = d.view()
            check_start_look(self, view)
            # The kind captions keep their bold: four times the 1x strokes'
            # pixels, less what smoothing adds to small text's edges (a 1x
            # picture blown up, or a font emboldened for 12 px and drawn at
            # 24, gives under 2.5 times).
            for caption, rect in CAPTIONS.items():
                ratio = view.count(rect, PINK) / self.caption_pixels[caption]
                self.assertGreater(ratio, 2.9, f"{caption}: {ratio:.2f} times the 1x pixels")
            # The photograph is decoded and smoothed for the device pixels: it
            # matches the photograph scaled straight to them far better than
            # one scaled to the 1x size and enlarged.
            box = view.device(PLAIN_PHOTO)
            shot = view.client.crop(box)
            sharp = xs.photograph(view.client.size).crop(box)
            logical = (round(view.client.width / 2), round(view.client.height / 2))
            enlarged = xs.photograph(logical).resize(view.client.size, Image.BILINEAR).crop(box)
            near, far = pixel_difference(shot, sharp), pixel_difference(shot, enlarged)
            self.assertLess(2 * near, far, f"the photograph looks enlarged ({near:.2f}, {far:.2f})")

            # The game plays at this scale: clicks land on the right controls.
            d.click(MARKERS["家务"])
            xs.wait_until("the chores marker filled", lambda: d.filled_markers() == {"家务"})
            d.click(ROLL)
            box = xs.wait_until("a result", lambda: d.view().bbox(RESULTS, RED))
            self.assertAlmostEqual((box[0] + box[2]) / 2, SHOW3[0] + SHOW3[2] / 2, delta=4)
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


class ScreenDepthTest(unittest.TestCase):
    """On a 16-bit screen the labels look as on a 24-bit one, and the
    pictures are scaled by plain pixel dropping."""

    LABELS = ([(c, r, PINK) for c, r in CAPTIONS.items()]
              + [(m, r, RED) for m, r in MARKERS.items()]
              + [("blog link", BLOG, RED), ("forum link", FORUM, RED), ("roll", ROLL, RED),
                 ("hint", HINT, MAGENTA)])

    def shot_at(self, depth):
        with xs.Session(depth=depth) as s:
            main = s.start()
            d = MainWindowDriver(s, main)
            d.click(MARKERS["家务"])
            xs.wait_until("the chores marker filled", lambda: d.filled_markers() == {"家务"})
            view = d.view()
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)
            return view

    def test_16_bit_screen(self):
        deep, shallow = self.shot_at(24), self.shot_at(16)
        self.assertEqual(filled_markers(shallow), {"家务"})
        for name, rect, colour in self.LABELS:
            with self.subTest(label=name):
                a, b = deep.mask(rect, colour), shallow.mask(rect, colour)
                self.assertGreater(len(a), 0)
                overlap = len(a & b) / len(a | b)
                self.assertGreater(overlap, 0.85, f"{name}: {len(a)} vs {len(b)} pixels, "
                                                  f"{overlap:.0%} in common")
        # Pixel dropping from libjpeg's half-size decode, not smoothing.
        source = Image.open(xs.photograph_path()).convert("RGB")
        box = shallow.device(PLAIN_PHOTO)
        dropped = source.resize((512, 384), Image.BOX).resize(shallow.client.size, Image.NEAREST)
        smooth = xs.photograph(shallow.client.size)
        for view, wanted, other, what in ((shallow, dropped, smooth, "16-bit: pixel dropping"),
                                         (deep, smooth, dropped, "24-bit: smoothing")):
            shot = view.client.crop(box)
            self.assertLess(pixel_difference(shot, wanted.crop(box)),
                            pixel_difference(shot, other.crop(box)), what)


class CloseTest(unittest.TestCase):
    """The main window's close button. Without a window manager there is no
    button (and Alt+F4 means nothing), so the test sends what a window
    manager would: WM_DELETE_WINDOW."""

    def test_close_request_ends_the_program(self):
        with xs.Session() as s:
            main = s.start()
            s.close(main)
            self.assertEqual(s.wait_exit(), 0)


class NoDisplayTest(unittest.TestCase):
    """Without a display the program says so on stderr and fails, without
    crashing."""

    def test_no_display(self):
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        unused = next(n for n in range(900, 1000)
                      if not os.path.exists(f"/tmp/.X{n}-lock")
                      and not os.path.exists(f"/tmp/.X11-unix/X{n}"))
        cases = {"no DISPLAY": {}, "unreachable DISPLAY": {"DISPLAY": f":{unused}"}}
        program = xs.program_path()
        for name, extra in cases.items():
            with self.subTest(name):
                r = subprocess.run([program], env={**base, **extra}, capture_output=True,
                                   timeout=xs.CEILING, cwd="/tmp")
                lines = r.stderr.decode(errors="replace").splitlines()
                self.assertGreater(r.returncode, 0, "expected a plain non-zero status, not a signal")
                self.assertTrue(lines and "display" in lines[-1], lines)
                self.assertTrue(lines[-1].startswith("dorvessa: "), lines)
                if not extra:
                    self.assertEqual(len(lines), 1, lines)
                self.assertEqual(r.stdout, b"")

    def test_unknown_platform_plugin(self):
        """A platform plugin that does not exist is named, with the ones there
        are, in two lines; not taken for a display that cannot be reached."""
        env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
        env.update(QT_QPA_PLATFORM="nosuch", DISPLAY=":0")
        r = subprocess.run([xs.program_path()], env=env, capture_output=True,
                           timeout=xs.CEILING, cwd="/tmp")
        lines = r.stderr.decode(errors="replace").splitlines()
        self.assertEqual(r.returncode, 1, lines)
        self.assertEqual(len(lines), 2, lines)
        self.assertTrue(all(line.startswith("dorvessa: ") for line in lines), lines)
        self.assertIn('platform plugin "nosuch" could not be loaded', lines[0])
        self.assertNotIn("display", lines[0])
        available = lines[1].partition(": the platform plugins there are: ")[2].split(", ")
        self.assertLessEqual({"xcb", "offscreen"}, set(available), lines[1])
        self.assertEqual(r.stdout, b"")


if __name__ == "__main__":
    require_tools()
    if not os.environ.get("DORVESSA_PROGRAM"):
        sys.exit("set DORVESSA_PROGRAM to the built dorvessa program")
    unittest.main(verbosity=2)
