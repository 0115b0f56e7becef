"""End-to-end tests under a real window manager (Openbox with its packaged
configuration): what the frame asks of a window manager and what a player
does through one, such as Alt+F4, a taskbar's Close, minimising.

Run one group:  DORVESSA_PROGRAM=build/dorvessa /usr/bin/python3 wm_test.py WmCloseTest
Set DORVESSA_E2E_KEEP=1 to keep each session's files (stderr, server and
window manager logs).
"""

import contextlib
import os
import re
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import e2e_test as e2e  # noqa: E402
import xsession as xs  # noqa: E402

from PIL import ImageChops  # noqa: E402

# _MOTIF_WM_HINTS: the flags saying which fields are set, and the bits of
# the functions and the decorations (buttons) a window asks for that the
# tests look at. Bit 0 of either field means "all but the bits set".
MWM_FUNCTIONS, MWM_DECORATIONS = 1, 2
MWM_FUNC = {"minimise": 8, "maximise": 16, "close": 32}
MWM_DECOR = {"minimise": 32, "maximise": 64}

MAXIMISE = {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}


class Openbox:
    """Openbox on a session's display, reading the configuration the package
    installs (in its default, Alt+F4 closes the focused window). As on a
    person's desktop, it runs before the game starts: entering waits until
    it has taken the screen and frames a window that asks to be shown. (A
    window mapped while Openbox is still starting can stay unmapped for
    good: Openbox can read the request to map it before it watches its
    connection, and then handles it only when another event arrives. On a
    busy machine the game's window was, now and then, though Openbox had
    already named itself the window manager.)"""

    def __init__(self, session):
        self.s = session

    def __enter__(self):
        env = self.s.env()
        env.update(XDG_CONFIG_HOME=os.path.join(self.s.tmp, "config"), XDG_CONFIG_DIRS="/etc/xdg",
                   XDG_CACHE_HOME=os.path.join(self.s.tmp, "cache"))
        self.log = open(os.path.join(self.s.tmp, "openbox.log"), "wb")
        self.proc = subprocess.Popen(["openbox", "--sm-disable"], env=env, cwd=self.s.tmp,
                                     stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                     start_new_session=True, preexec_fn=xs._die_with_parent)
        try:
            xs.wait_until("Openbox to take the screen", self._running)
            self._frames_a_window()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _running(self):
        """Whether Openbox has taken the screen, as EWMH defines it: the root
        window's _NET_SUPPORTING_WM_CHECK names a window that exists and
        names itself in the same property, with the manager's name on it."""
        if self.proc.poll() is not None:
            raise xs.E2EError(f"openbox ended with status {self.proc.returncode}")
        check = root_window_ids(self.s, "_NET_SUPPORTING_WM_CHECK")
        if not check:
            raise xs.NotYet("no _NET_SUPPORTING_WM_CHECK on the root window")
        if window_ids(self.s, check[0], "_NET_SUPPORTING_WM_CHECK") != check[:1]:
            raise xs.NotYet(f"window {check[0]:#x} does not name itself as the check window")
        return "Openbox" in self.s.run("xprop", "-id", str(check[0]), "_NET_WM_NAME")

    def _frames_a_window(self):
        """Waits until Openbox frames a window of this process's own and
        lets it go again: from then on it handles each request as it comes.
        While it has not framed the window, each look sends it a request it
        answers (the frame it would give the window), so that it handles
        what it has read meanwhile."""
        with xs.x_connection(self.s.display) as (xlib, dpy):
            probe = xs.Window(xlib.XCreateSimpleWindow(dpy, xlib.XDefaultRootWindow(dpy), 0, 0, 16, 16, 0, 0, 0),
                              "probe", 0, 0, 16, 16)
            xlib.XMapWindow(dpy, probe.id)
            xlib.XFlush(dpy)

            def framed():
                if wm_state(self.s, probe) == "Normal":
                    return True
                xs.send_client_message(self.s.display, probe.id, "_NET_REQUEST_FRAME_EXTENTS", [], to_root=True)
                return False
            xs.wait_until("Openbox to frame a window", framed)
            xlib.XDestroyWindow(dpy, probe.id)
            xlib.XFlush(dpy)
            xs.wait_until("Openbox to let the window go",
                          lambda: probe.id not in root_window_ids(self.s, "_NET_CLIENT_LIST"))

    def __exit__(self, *exc):
        xs.end_process(self.proc)
        self.log.close()
        return False


# ---- reading properties with xprop ----

def atoms(s, window_id, prop):
    """The atom names of an ATOM-list property (empty when it is not set)."""
    out = s.run("xprop", "-id", str(window_id), prop, check=False)
    _, eq, names = out.partition("=")
    return {n.strip() for n in names.split(",") if n.strip()} if eq else set()


def window_ids(s, window_id, prop):
    out = s.run("xprop", "-id", str(window_id), prop, check=False)
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out.partition("#")[2])]


def root_window_ids(s, prop):
    out = s.run("xprop", "-root", prop, check=False)
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out.partition("#")[2])]


def size_hints(s, window):
    """(minimum, maximum) size of WM_NORMAL_HINTS; None where not given."""
    out = s.xprop(window, "WM_NORMAL_HINTS")
    found = {}
    for which in ("minimum", "maximum"):
        m = re.search(rf"{which} size: (\d+) by (\d+)", out)
        found[which] = (int(m.group(1)), int(m.group(2))) if m else None
    return found["minimum"], found["maximum"]


def motif_hints(s, window):
    """The functions and the buttons (of MWM_FUNC and MWM_DECOR) the window
    asks for in _MOTIF_WM_HINTS, as two sets of names; a field that is not
    set asks for everything."""
    _, eq, values = s.xprop(window, "_MOTIF_WM_HINTS").partition("=")
    flags, functions, decorations = (int(v, 0) for v in values.split(",")[:3]) if eq else (0, 0, 0)

    def names(given, value, bits):
        if not flags & given:
            return set(bits)
        return {n for n, b in bits.items() if bool(value & b) != bool(value & 1)}
    return names(MWM_FUNCTIONS, functions, MWM_FUNC), names(MWM_DECORATIONS, decorations, MWM_DECOR)


def wm_state(s, window):
    m = re.search(r"window state: (\w+)", s.xprop(window, "WM_STATE"))
    return m.group(1) if m else None


def frame_extents(s, window):
    """The window manager's frame round `window` (left, right, top, bottom),
    from _NET_FRAME_EXTENTS; None when it has published none."""
    _, eq, values = s.xprop(window, "_NET_FRAME_EXTENTS").partition("=")
    return tuple(int(v) for v in values.split(",")) if eq else None


def framed_centred_origin(s, window):
    """Where the client area of a centred window lies when its real outer
    rectangle (client area and the window manager's frame) is centred."""
    l, r, t, b = known_frame_extents(s, window)
    return ((xs.SCREEN_W - (window.w + l + r)) // 2 + l, (xs.SCREEN_H - (window.h + t + b)) // 2 + t)


def known_frame_extents(s, window):
    """frame_extents, with NotYet while the window manager has published none."""
    extents = frame_extents(s, window)
    if extents is None:
        raise xs.NotYet(f"no _NET_FRAME_EXTENTS on {window!r}")
    return extents


def active_window(s):
    ids = root_window_ids(s, "_NET_ACTIVE_WINDOW")
    return ids[0] if ids else None


def top_of_stacking(s):
    """The window the window manager stacks above every other it manages."""
    order = root_window_ids(s, "_NET_CLIENT_LIST_STACKING")  # bottom to top
    return order[-1] if order else None


def wait_lit_and_on_top(s, modal, main):
    """Waits until `modal` is what the player sees in front: shown normally,
    the window manager's active window (its frame lit) and the last of its
    stacking order, with the main window shown too."""
    def state():
        names = {modal.id: "modal", main.id: "main"}
        return {"modal": wm_state(s, modal), "main": wm_state(s, main),
                "active": names.get(active_window(s)), "on top": names.get(top_of_stacking(s))}
    want = {"modal": "Normal", "main": "Normal", "active": "modal", "on top": "modal"}
    seen = []
    try:
        xs.wait_until(f"{modal.title!r} lit and on top", lambda: seen.append(state()) or seen[-1] == want)
    except xs.E2EError as e:
        raise xs.E2EError(f"{e}; last seen {seen[-1]}") from None


def type_to_focus(s, key):
    """Types `key` as a player does: to whichever window has the keyboard
    focus, which under a window manager is the window whose frame is lit."""
    s.xdotool("key", key)


def request_activation(s, window):
    """What a taskbar sends when the user picks `window` (without waiting
    for the window manager to act on it)."""
    xs.send_client_message(s.display, window.id, "_NET_ACTIVE_WINDOW", [2, 0, 0], to_root=True)


def caption_title(s, window):
    """The title as the window manager draws it in `window`'s caption: the
    run of columns with ink (pixels away from their row's background) that
    lies at the caption's middle, as (width, ink pixels)."""
    l, r, t, _ = known_frame_extents(s, window)
    w = s.located(window)
    caption = s.screenshot().crop((w.x - l, w.y - t + 2, w.x + w.w + r, w.y - 2))
    px = caption.load()
    ink = []
    for y in range(caption.height):
        row = [px[x, y] for x in range(caption.width)]
        background = max(set(row), key=row.count)
        ink.append([sum(abs(a - b) for a, b in zip(p, background)) > 90 for p in row])
    columns = [sum(ink[y][x] for y in range(caption.height)) for x in range(caption.width)]
    runs = []
    for x, n in enumerate(columns):
        if not n:
            continue
        if runs and x - runs[-1][1] <= 4:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    if not runs:
        return None
    middle = caption.width // 2
    first, last = min(runs, key=lambda run: 0 if run[0] <= middle <= run[1]
                      else min(abs(run[0] - middle), abs(run[1] - middle)))
    return last - first + 1, sum(columns[first:last + 1])


def assert_title_whole(tc, s, main, title, in_box, original):
    """Checks that `title`, measured as `in_box` on a box's caption, is as wide
    as the same title on the main window's wide caption (the main window
    active, its own caption `original`), then gives the main window its title
    back."""
    xs.wait_until("the main window active", lambda: active_window(s) == main.id)
    s.run("xprop", "-id", str(main.id), "-f", "_NET_WM_NAME", "8u", "-set", "_NET_WM_NAME", title)
    reference = steady_caption_title(s, main, "the title on the main window", differs_from=original)
    tc.assertAlmostEqual(in_box[0], reference[0], delta=1,
                         msg=f"title {in_box} wide in the box, {reference} in full")
    tc.assertAlmostEqual(in_box[1], reference[1], delta=reference[1] * 0.1,
                         msg=f"title {in_box} in the box, {reference} in full")
    s.run("xprop", "-id", str(main.id), "-f", "_NET_WM_NAME", "8u", "-set", "_NET_WM_NAME", xs.MAIN_TITLE)
    xs.wait_until("the main window's own title",
                  lambda: steady_caption_title(s, main, "the caption") == original)


def steady_caption_title(s, window, what, differs_from=None):
    """caption_title once two readings in a row agree (the window manager
    has finished drawing the caption), and differ from `differs_from`."""
    last = [None]

    def reading():
        now = caption_title(s, window)
        steady = now is not None and now == last[0] and now != differs_from
        last[0] = now
        if not steady:
            raise xs.NotYet(f"caption title (width, ink) {now}")
        return now
    return xs.wait_until(what, reading)


# ---- driving ----

def managed(s, window):
    """Waits until the window manager has framed `window` and shows it; returns
    it with its real place on the screen."""
    def framed():
        extents, state = frame_extents(s, window), wm_state(s, window)
        if extents is None or state != "Normal":
            raise xs.NotYet(f"frame extents {extents}, WM_STATE {state}")
        return True
    xs.wait_until(f"Openbox to frame {window.title!r}", framed)
    return s.located(window)


def activate(s, window):
    """Makes `window` the active one through the window manager, as clicking
    it or choosing it in a taskbar would."""
    s.xdotool("windowactivate", "--sync", window.id)


def alt_f4(s, window):
    activate(s, window)
    s.xdotool("key", "alt+F4")


def placed(s, window):
    """Waits until `window` (centred) lies where its real frame centres it."""
    def where():
        w = s.located(window)
        want = framed_centred_origin(s, w)
        if (w.x, w.y) != want:
            raise xs.NotYet(f"{w!r} in a frame {frame_extents(s, w)}; centred at {want}")
        return w
    return xs.wait_until(f"{window.title!r} centred in its real frame", where)


def start(s):
    main = placed(s, managed(s, s.start()))
    return main, e2e.MainWindowDriver(s, main)


def require_tools():
    xs.require("Xvfb", "xdotool", "import", "xprop", "xwininfo", "dbus-daemon", "openbox")


class WmCloseTest(unittest.TestCase):
    """Closing the main window through the window manager ends the program
    normally."""

    CASES = {
        "Alt+F4": alt_f4,
        # What a taskbar's or pager's Close sends: the window manager turns it
        # into WM_DELETE_WINDOW for the program.
        "_NET_CLOSE_WINDOW": lambda s, main: s.wm_close(main),
    }

    def test_close(self):
        for name, close in self.CASES.items():
            with self.subTest(name), xs.Session() as s, Openbox(s):
                main, _ = start(s)
                close(s, main)
                self.assertEqual(s.wait_exit(), 0)
                self.assertEqual(s.stderr_text(), "", "the program wrote to stderr")


class WmMainWindowTest(unittest.TestCase):
    """The main window as a window manager sees it: placed by the program,
    fixed in size, with a minimise but no maximise button, a taskbar entry;
    minimised and restored, it goes on working."""

    def test_hints_minimise_and_restore(self):
        with xs.Session() as s, Openbox(s):
            main, d = start(s)
            # Centred by the real frame the window manager put round it, with
            # the client size of the program's own frame metrics.
            self.assertEqual((main.w, main.h), xs.client_size(*xs.MAIN_OUTER))
            main = placed(s, main)
            self.assertEqual(size_hints(s, main), ((main.w, main.h), (main.w, main.h)))

            actions = atoms(s, main.id, "_NET_WM_ALLOWED_ACTIONS")
            self.assertLessEqual({"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"}, actions)
            self.assertFalse(actions & (MAXIMISE | {"_NET_WM_ACTION_RESIZE"}), actions)
            functions, buttons = motif_hints(s, main)
            self.assertEqual(functions, {"minimise", "close"}, "functions the main window asks for")
            self.assertEqual(buttons, {"minimise"}, "buttons the main window asks for")

            # A window of its own in the taskbar.
            self.assertEqual(window_ids(s, main.id, "WM_TRANSIENT_FOR"), [])
            self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", atoms(s, main.id, "_NET_WM_STATE"))
            self.assertIn(main.id, root_window_ids(s, "_NET_CLIENT_LIST"))

            # Asked to maximise (as a pager or a title bar double click would),
            # it stays as it is. Minimising afterwards orders the two: once
            # the window manager has minimised the window, it has dealt with
            # the request before.
            xs.send_client_message(s.display, main.id, "_NET_WM_STATE",
                                   [1, "_NET_WM_STATE_MAXIMIZED_VERT",
                                    "_NET_WM_STATE_MAXIMIZED_HORZ", 2], to_root=True)
            s.xdotool("windowminimize", "--sync", main.id)
            xs.wait_until("the main window minimised", lambda: wm_state(s, main) == "Iconic")
            state = atoms(s, main.id, "_NET_WM_STATE")
            self.assertIn("_NET_WM_STATE_HIDDEN", state)
            self.assertFalse({"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} & state,
                             "the fixed-size main window was maximised")
            self.assertIsNone(s.window(xs.MAIN_TITLE), "the minimised window is still shown")
            # (That it goes on running is shown below, when it takes a click.)
            self.assertTrue(s.running(), "the program ended when minimised")
            self.assertIn(main.id, root_window_ids(s, "_NET_CLIENT_LIST"))

            # Restored (the window manager animates it back), it is where
            # and as large as it was, and it takes clicks.
            activate(s, main)
            xs.wait_until("the main window restored", lambda: wm_state(s, main) == "Normal")
            xs.wait_until("the main window back in its place", lambda: (
                (w := s.located(main)).x, w.y, w.w, w.h) == (main.x, main.y, main.w, main.h))
            d = e2e.MainWindowDriver(s, main)
            d.click(e2e.MARKERS["家务"])
            xs.wait_until("the chores marker filled", lambda: d.filled_markers() == {"家务"})

            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


class WmUsageTest(unittest.TestCase):
    """程序说明 > 使用说明 under a window manager: an owned, fixed-size window
    that blocks the main window until Alt+F4 closes it."""

    def test_usage_window(self):
        title, outer = e2e.USAGE
        with xs.Session() as s, Openbox(s):
            main, d = start(s)
            d.choose_menu(1, 1)
            usage = placed(s, managed(s, s.wait_window(title)))
            self.assertEqual((usage.w, usage.h), xs.client_size(*outer))
            self.assertEqual(size_hints(s, usage), ((usage.w, usage.h), (usage.w, usage.h)))

            # It belongs to the main window, and keeps out of the taskbar.
            self.assertEqual(window_ids(s, usage.id, "WM_TRANSIENT_FOR"), [main.id])
            self.assertLessEqual({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_MODAL"},
                                 atoms(s, usage.id, "_NET_WM_STATE"))

            # Neither a minimise nor a maximise button. Openbox offers
            # minimising every normal window and dialog whatever it asks
            # for, so the request is read from the window's Motif hints;
            # maximising it does refuse, the size being fixed.
            actions = atoms(s, usage.id, "_NET_WM_ALLOWED_ACTIONS")
            self.assertIn("_NET_WM_ACTION_CLOSE", actions)
            self.assertFalse(actions & (MAXIMISE | {"_NET_WM_ACTION_RESIZE"}), actions)
            functions, buttons = motif_hints(s, usage)
            self.assertEqual(functions, {"close"}, "functions 使用说明 asks for")
            self.assertEqual(buttons, set(), "buttons 使用说明 asks for")

            # The usage window covers the main one: move it below the dice
            # markers, which a click then must not change.
            markers = (0, d.menu_h, main.w, 40)
            target_y = main.y + d.menu_h + 80
            s.xdotool("windowmove", usage.id, usage.x, target_y)
            xs.wait_until("使用说明 to move down", lambda: s.located(usage).y == target_y)
            before = s.screenshot(main).crop(e2e.rect_box(markers))
            d.click(e2e.MARKERS["家务"])
            e2e.input_handled(s, usage)  # the click included
            after = s.screenshot(main).crop(e2e.rect_box(markers))
            self.assertIsNone(ImageChops.difference(before, after).getbbox(),
                              "a click on the blocked main window changed the markers")
            self.assertEqual(d.filled_markers(), set())
            # Alt+F4 on the usage window closes only that one. (The blocked
            # main window cannot be made active for Alt+F4 at all: picking it
            # hands the focus back to 使用说明, see WmModalTest.)
            alt_f4(s, usage)
            s.wait_gone(title)
            # (That it goes on running is shown by the click below.)
            self.assertTrue(s.running(), "closing 使用说明 ended the program")
            self.assertIsNotNone(s.window(xs.MAIN_TITLE), "the main window went with 使用说明")
            d.click(e2e.MARKERS["家务"])
            xs.wait_until("the chores marker filled", lambda: d.filled_markers() == {"家务"})

            alt_f4(s, main)
            self.assertEqual(s.wait_exit(), 0)
            self.assertEqual(s.stderr_text(), "", "the program wrote to stderr")


class WmFrameTest(unittest.TestCase):
    """Each window is centred by the frame the window manager really puts
    round it (Openbox's: 1 px at the sides and bottom, a 20 px caption), not
    by the frame metrics the program assumes; the client sizes stay."""

    def test_centred_in_the_real_frame(self):
        with xs.Session() as s, Openbox(s):
            main = managed(s, s.start())
            self.assertEqual(frame_extents(s, main), (1, 1, 20, 1))
            main = placed(s, main)
            self.assertEqual((main.w, main.h), xs.client_size(*xs.MAIN_OUTER))
            # The real outer rectangle, as the window manager reports it.
            outer = (main.x - 1, main.y - 20, main.w + 2, main.h + 21)
            self.assertEqual(outer[:2], ((xs.SCREEN_W - outer[2]) // 2, (xs.SCREEN_H - outer[3]) // 2))
            d = e2e.MainWindowDriver(s, main)
            for item, (title, size) in ((0, e2e.NOTES), (1, e2e.USAGE)):
                with self.subTest(title):
                    d.choose_menu(1, item)
                    info = placed(s, managed(s, s.wait_window(title)))
                    self.assertEqual((info.w, info.h), xs.client_size(*size))
                    s.key(info, "Escape")
                    s.wait_gone(title)
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


class WmModalTest(unittest.TestCase):
    """A window the program disabled for a modal window or box is no trap:
    picking it (as a taskbar does) or pressing on it brings the modal one
    back, restored, above it and active, even after the window manager
    minimised it (Openbox offers minimising every window)."""

    def test_usage_window(self):
        title, _ = e2e.USAGE
        with xs.Session() as s, Openbox(s):
            main, d = start(s)
            d.choose_menu(1, 1)
            usage = placed(s, managed(s, s.wait_window(title)))
            xs.wait_until("使用说明 active", lambda: active_window(s) == usage.id)

            # Minimised through the window manager, and then the main window
            # picked from a taskbar.
            s.xdotool("windowminimize", usage.id)
            xs.wait_until("使用说明 minimised", lambda: wm_state(s, usage) == "Iconic")
            request_activation(s, main)
            wait_lit_and_on_top(s, usage, main)

            # A press on the blocked main window leaves 使用说明 active (the
            # window manager, told it is modal, keeps the focus on it; a
            # window manager that gave the main window the focus would see
            # the program hand it straight back). The press chooses nothing.
            # 使用说明 covers the main window: move it below the markers.
            target_y = main.y + d.menu_h + 80
            s.xdotool("windowmove", usage.id, usage.x, target_y)
            xs.wait_until("使用说明 to move down", lambda: s.located(usage).y == target_y)
            d.click(e2e.MARKERS["家务"])
            wait_lit_and_on_top(s, usage, main)
            # Once the program has handled the press and what came after it,
            # 使用说明 is still the active window and nothing was chosen.
            e2e.input_handled(s, usage)
            self.assertEqual(active_window(s), usage.id, "the blocked main window kept the focus")
            self.assertEqual(d.filled_markers(), set())

            s.key(usage, "Escape")
            s.wait_gone(title)
            d.click(e2e.MARKERS["家务"])
            xs.wait_until("the chores marker filled", lambda: d.filled_markers() == {"家务"})
            xs.wait_until("the main window active", lambda: active_window(s) == main.id)
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)
            self.assertEqual(s.stderr_text(), "", "the program wrote to stderr")

    def test_message_box(self):
        with xs.Session() as s, Openbox(s):
            main, d = start(s)
            d.click(e2e.ROLL)  # no kind chosen: the 请选择 box
            box = managed(s, s.wait_window(e2e.BOX_TITLE))
            self.assertEqual(window_ids(s, box.id, "WM_TRANSIENT_FOR"), [main.id])
            xs.wait_until("the box active", lambda: active_window(s) == box.id)

            s.xdotool("windowminimize", main.id)
            xs.wait_until("the main window minimised", lambda: wm_state(s, main) == "Iconic")
            request_activation(s, main)
            wait_lit_and_on_top(s, box, main)

            s.key(box, "Return")
            s.wait_gone(e2e.BOX_TITLE)
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


class WmActivationTest(unittest.TestCase):
    """The window whose frame the window manager lights is the one keys go
    to, and it is on top, at 96 and at 192 dots per inch: an information
    window when it opens, and when the player, having minimised it with its
    frame's button, picks the game from a taskbar (which activates the main
    window through the window manager); Esc typed then closes it."""

    DPIS = (96, 192)

    @contextlib.contextmanager
    def game(self, dpi):
        """The game started under Openbox on a screen of `dpi` dots per
        inch (Xft.dpi, as desktops set it): (session, main window, driver)."""
        with xs.Session(resources=f"Xft.dpi: {dpi}\n") as s, Openbox(s):
            main = managed(s, s.start())
            yield s, main, e2e.MainWindowDriver(s, main, dpi / 96)

    @staticmethod
    def close_with_escape(s, title, main):
        """Esc typed to the lit window closes the information window `title`,
        and the main window is the active one again."""
        type_to_focus(s, "Escape")
        s.wait_gone(title)
        xs.wait_until("the main window active", lambda: active_window(s) == main.id)

    def test_opened_window_active(self):
        for dpi in self.DPIS:
            with self.subTest(dpi=dpi), self.game(dpi) as (s, main, d):
                xs.wait_until("the main window active", lambda: active_window(s) == main.id)
                for item, (title, _) in ((1, e2e.USAGE), (0, e2e.NOTES)):
                    with self.subTest(title):
                        d.choose_menu(1, item)
                        modal = managed(s, s.wait_window(title))
                        wait_lit_and_on_top(s, modal, main)
                        self.close_with_escape(s, title, main)
                type_to_focus(s, "Escape")
                self.assertEqual(s.wait_exit(), 0)

    def test_back_from_taskbar(self):
        title, _ = e2e.USAGE
        for dpi in self.DPIS:
            with self.subTest(dpi=dpi), self.game(dpi) as (s, main, d):
                d.choose_menu(1, 1)
                usage = managed(s, s.wait_window(title))
                # Picked from the taskbar first, so that this checks the way
                # back whether or not the window was lit when it opened.
                request_activation(s, usage)
                xs.wait_until(f"{title} active", lambda: active_window(s) == usage.id)
                for _ in range(2):
                    s.xdotool("windowminimize", usage.id)
                    xs.wait_until(f"{title} minimised", lambda: wm_state(s, usage) == "Iconic")
                    request_activation(s, main)
                    wait_lit_and_on_top(s, usage, main)
                self.close_with_escape(s, title, main)
                type_to_focus(s, "Escape")
                self.assertEqual(s.wait_exit(), 0)


class WmBoxTitleTest(unittest.TestCase):
    """Each message box is wide enough for Openbox to show its whole title,
    as it shows it on a wide window: nothing left out."""

    BOXES = {
        e2e.BOX_TITLE: lambda d: d.click(e2e.ROLL),  # a roll with no kind chosen
        "注意": lambda d: d.choose_menu(0, 0),          # 菜单 > 关于
    }

    def test_titles(self):
        with xs.Session() as s, Openbox(s):
            main, d = start(s)
            xs.wait_until("the main window active", lambda: active_window(s) == main.id)
            original = steady_caption_title(s, main, "the main window's caption")
            for title, show in self.BOXES.items():
                with self.subTest(title):
                    show(d)
                    box = managed(s, s.wait_window(title))
                    self.assertEqual(window_ids(s, box.id, "WM_TRANSIENT_FOR"), [main.id])
                    # Centred on the screen by its real frame, as the main
                    # window is.
                    box = placed(s, box)
                    xs.wait_until("the box active", lambda: active_window(s) == box.id)
                    in_box = steady_caption_title(s, box, "the box's caption")
                    s.key(box, "Return")
                    s.wait_gone(title)

                    assert_title_whole(self, s, main, title, in_box, original)
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


class WmFeedbackLinkTest(unittest.TestCase):
    """The feedback link counts as opened only when a way of opening it
    exits 0; the program goes on while the opener runs."""

    def program(self, s, name, status, until=None):
        """A way of opening links, first on PATH: it records its call and
        exits with `status`. With `until`, it first runs until that file
        exists (the test's go-ahead; at most CEILING seconds), as an opener
        that takes its time would."""
        wait = ""
        if until:
            wait = (f'n=0\nwhile [ ! -e "{until}" ] && [ $n -lt {xs.CEILING * 20} ]; do '
                    f'sleep 0.05; n=$((n + 1)); done\n')
        path = os.path.join(s.bin, name)
        with open(path, "w") as f:
            f.write(f'#!/bin/sh\nprintf "{name} %s\\n" "$*" >> "{s.opened_file}"\n'
                    f'{wait}exit {status}\n')
        os.chmod(path, 0o755)

    def test_exit_status(self):
        title, _ = e2e.USAGE
        feedback = e2e.FEEDBACK_ADDRESS
        with xs.Session() as s, Openbox(s):
            # The opener starts, runs until the test has seen the window
            # answer meanwhile, and fails; the registered browser then
            # succeeds.
            go_ahead = os.path.join(s.tmp, "opener-may-end")
            self.program(s, "xdg-open", 1, until=go_ahead)
            self.program(s, "x-www-browser", 0)
            main, d = start(s)
            d.choose_menu(1, 1)
            usage = placed(s, managed(s, s.wait_window(title)))
            colour = lambda: e2e.link_colour(s, usage)  # noqa: E731
            lx, ly = e2e.centre(e2e.FEEDBACK_LINK)
            s.click(usage.x + lx, usage.y + ly)
            xs.wait_until("the opener started", lambda: s.opened_addresses() == ["xdg-open", feedback])
            # While it runs the link is not opened yet, and the window answers:
            # the pointer over the link and off it changes its colour.
            xs.wait_until("the over colour", lambda: colour() == xs.LINK_OVER)
            s.move(5, 5)
            xs.wait_until("the normal colour while the opener runs", lambda: colour() == xs.LINK_NORMAL)
            self.assertEqual(s.opened_addresses(), ["xdg-open", feedback],
                             "the browser was tried before the opener had failed")
            open(go_ahead, "w").close()
            xs.wait_until("the opened colour", lambda: colour() == xs.LINK_OPENED)
            self.assertEqual(s.opened_addresses(), ["xdg-open", feedback, "x-www-browser", feedback])

            # Every way fails (no $BROWSER): blue again.
            self.program(s, "xdg-open", 1)
            self.program(s, "x-www-browser", 3)
            s.click(usage.x + lx, usage.y + ly)
            s.move(5, 5)
            xs.wait_until("the normal colour after the failures", lambda: colour() == xs.LINK_NORMAL)
            self.assertEqual(s.opened_addresses()[4:],
                             ["xdg-open", feedback, "x-www-browser", feedback])
            s.key(usage, "Escape")
            s.wait_gone(title)
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    require_tools()
    if not os.environ.get("DORVESSA_PROGRAM"):
        sys.exit("set DORVESSA_PROGRAM to the built dorvessa program")
    unittest.main(verbosity=2)
