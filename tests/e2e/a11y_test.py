"""End-to-end tests of what a screen reader gets and of the keyboard path:
the real program in Xvfb with a private D-Bus session bus, through which the
AT-SPI bus and registry (at-spi2-core) start on demand, and pyatspi in this
process reading the tree the toolkit's bridge exposes.

Run one group:  DORVESSA_PROGRAM=build/dorvessa /usr/bin/python3 a11y_test.py AccessibleTreeTest
Each group runs in a process of its own: pyatspi joins the bus it finds
when it is imported and keeps it. DORVESSA_A11Y_TREE=1 prints the tree
after each roll.
"""

import os
import sys
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import xsession as xs  # noqa: E402
from e2e_test import MARKERS, ROLL, USAGE, MainWindowDriver, centre  # noqa: E402

pyatspi = None  # imported once the session bus is up

# The faces, in stored order.
ACTIONS = "舔 揉 亲吻 捏 咬 发痒 打 吹 吸".split()
PARTS = "嘴唇 耳朵 颈部 脚趾 咪咪 大腿 屁屁 肚脐 任人宰割".split()
CHORES = "捏肩膀 揉脚丫 呆着 做饭 擦地板 买菜 洗碗 洗衣服 男方听女方指挥 女方听男方指挥".split()
OUTINGS = "女决定 男决定 吃西餐 呆在家 逛逛街 看电影 吃中餐 逛公园 游乐场 动物园".split()
QUARRELS = ("听男方的 听女方的 再来一次 男方道歉 女方道歉 男方给女方买礼物并道歉 "
            "女方给男方买礼物并道歉").split()

# The kinds: marker (e2e_test's name), digit key, caption naming the check
# box, and the faces each result slot may show.
KINDS = [
    ("情趣", "1", "情趣骰子", {"first": ACTIONS, "second": PARTS}),
    ("家务", "2", "家务骰子", {"one": CHORES}),
    ("就餐游玩", "3", "就餐游玩骰子", {"one": OUTINGS}),
    ("分歧吵架道歉", "4", "分歧吵架道歉骰子", {"one": QUARRELS}),
]
HINT = "使用说明：1.请先选择要摇骰子的种类。2.点击摇骰子就可以了"

# The result slots by their size (a hidden label has none on the screen).
SLOTS = {(64, 28): "first", (122, 32): "second", (215, 39): "one"}

# The main window's client area as a screen reader reads it: role and name
# of every control, in reading order (by lines from the top, from the left
# in a line), before anything is chosen. The five face lists and the logo
# are not among them.
START_CONTROLS = (
    [pair for _, _, caption, _ in KINDS for pair in (("check box", caption), ("label", caption))]
    + [("label", "")] * 3
    + [("push button", "摇骰子"), ("link", "点击进入Mibbet博客"), ("link", "点击进入52dozo"), ("label", HINT)])


def require_tools():
    xs.require("Xvfb", "xdotool", "import", "xprop", "xwininfo", "dbus-daemon", "module:pyatspi")


def pump():
    """Lets pyatspi take the events that have arrived."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


class AccessibleSession(xs.Session):
    """A session whose program runs with its accessibility bridge on; this
    process's pyatspi reads the session's private bus (and the AT-SPI bus it
    starts) and records the name and checked-state events from the start."""

    used = False

    def __init__(self, **kwargs):
        super().__init__(**kwargs)
        self.extra_env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.events = []

    def __enter__(self):
        if AccessibleSession.used:
            raise xs.E2EError("one accessible session per process (pyatspi keeps its first bus)")
        AccessibleSession.used = True
        super().__enter__()
        try:
            self._join_bus()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _join_bus(self):
        global pyatspi
        # pyatspi finds the session's buses through this process's
        # environment: the session's display (whose root window names the
        # AT-SPI bus), bus, runtime directory and HOME.
        env = self.env()
        for name in xs.SESSION_VARIABLES:
            os.environ.pop(name, None)
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME"):
            os.environ[name] = env[name]
        import pyatspi as module
        from gi.repository import GLib
        pyatspi = module
        # Inside a wait, a call on an object that has just gone, or one the
        # program could not answer in the middle of a change, is "not yet".
        xs.TRANSIENT = xs.TRANSIENT + (GLib.Error,)
        # A call into the program may wait long for its answer on a loaded
        # machine (the library's default gives up after 0.8 s): a guard of
        # CEILING, as for every wait here.
        pyatspi.setTimeout(xs.CEILING * 1000, xs.CEILING * 1000)
        # Registered before the program starts, so its bridge sends these
        # events from the first.
        pyatspi.Registry.registerEventListener(
            self._record, "object:property-change:accessible-name", "object:state-changed:checked")

    def __exit__(self, *exc):
        if pyatspi is not None:
            pyatspi.Registry.deregisterEventListener(
                self._record, "object:property-change:accessible-name",
                "object:state-changed:checked")
        return super().__exit__(*exc)

    def _record(self, event):
        """Keeps (type, role, name, detail1, slot) of an event's source, as
        read when the event is taken (the bridge sends no name with it)."""
        try:
            source = event.source
            source.clearCache()
            self.events.append((event.type, source.getRoleName(), source.name, event.detail1,
                                slot_of(source)))
        except Exception as e:  # a source gone meanwhile
            self.events.append((event.type, None, None, None, repr(e)))

    def take_events(self):
        pump()
        events, self.events = self.events, []
        return events

    # -- the program's tree --

    def application(self):
        def find():
            pump()
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "dorvessa":
                    return app
            return None
        return xs.wait_until("the program on the accessibility bus", find)

    def frame(self, title):
        """The program's window with that title, read afresh."""
        app = self.application()
        app.clearCache()
        for child in app:
            if child is not None and child.getRoleName() == "frame" and child.name == title:
                return child
        return None

    def client(self):
        """The main window's client area: the child of its frame that is not
        the menu bar."""
        frame = xs.wait_until("the main window's frame", lambda: self.frame(xs.MAIN_TITLE))
        areas = [c for c in frame if c.getRoleName() == "filler"]
        if len(areas) != 1:
            raise xs.E2EError(f"expected one client area, found {areas}")
        return areas[0]

    def controls(self):
        """The main window's controls: (role, name, checked, showing, slot)."""
        return [(c.getRoleName(), c.name, has(c, "STATE_CHECKED"), has(c, "STATE_SHOWING"),
                 slot_of(c)) for c in self.client()]

    def results(self):
        """What the showing result slots read: {slot: name}."""
        return {slot: name for role, name, _, showing, slot in self.controls()
                if slot is not None and showing}

    def chosen(self):
        """The names of the checked check boxes."""
        return {name for role, name, checked, _, _ in self.controls()
                if role == "check box" and checked}


def has(accessible, state):
    return accessible.getState().contains(getattr(pyatspi, state))


def slot_of(accessible):
    """The result slot a showing label is, by its size, or None."""
    if accessible.getRoleName() != "label":
        return None
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return SLOTS.get((box.width, box.height))


def tree(accessible, depth=0):
    """The tree as pyatspi prints each node, with the states that matter here."""
    states = [s for s in ("checked", "showing") if has(accessible, "STATE_" + s.upper())]
    lines = ["  " * depth + f"{accessible} {{{', '.join(states)}}}"]
    for child in accessible:
        lines += tree(child, depth + 1)
    return lines


def print_tree(s, what):
    if os.environ.get("DORVESSA_A11Y_TREE"):
        frame = s.frame(xs.MAIN_TITLE)
        print(f"\n--- the accessible tree {what} ---\n" + "\n".join(tree(frame)), flush=True)


class AccessibleTreeTest(unittest.TestCase):
    """The main window's controls by role and name; the chosen kind and the
    rolled faces readable by name, each change announced; the information
    window's link."""

    def test_tree_names_and_events(self):
        with AccessibleSession() as s:
            main = s.start()
            d = MainWindowDriver(s, main)
            self.assertEqual([(r, n) for r, n, *_ in s.controls()], START_CONTROLS)
            self.assertEqual(s.chosen(), set())
            self.assertEqual(s.results(), {"first": "", "second": ""})
            # No text box anywhere in the main window: the face lists are not shown.
            self.assertEqual(pyatspi.findAllDescendants(
                s.frame(xs.MAIN_TITLE), lambda a: a.getRoleName() == "text"), [])
            s.take_events()

            previous = None
            for kind, _, caption, slots in KINDS:
                with self.subTest(kind=caption):
                    d.click(MARKERS[kind])
                    xs.wait_until(f"{caption} checked", lambda: s.chosen() == {caption})
                    checked = [(e[2], e[3]) for e in s.take_events()
                               if e[0] == "object:state-changed:checked"]
                    expected = [(caption, 1)] + ([(previous, 0)] if previous else [])
                    self.assertCountEqual(checked, expected)
                    previous = caption

                    d.click(ROLL)
                    read = xs.wait_until("the faces to be readable", lambda: (
                        r := s.results()) and all(r.get(slot) for slot in slots) and r)
                    self.assertEqual(set(read), set(slots), read)
                    for slot, faces in slots.items():
                        self.assertIn(read[slot], faces, slot)
                    # The screen reader was told: each slot announced a new name.
                    told = set()
                    xs.wait_until(f"name changes from {set(slots)}", lambda: told.update(
                        e[4] for e in s.take_events()
                        if e[0] == "object:property-change:accessible-name") or
                        told >= set(slots))
                    print_tree(s, f"after rolling {caption}")
                    self.assertEqual(d.filled_markers(), {kind})

            # The information window: its link by name, its text as a text box.
            d.choose_menu(1, 1)
            s.wait_window(USAGE[0])
            usage = xs.wait_until("the usage window's frame", lambda: s.frame(USAGE[0]))
            roles = [(c.getRoleName(), c.name) for c in pyatspi.findAllDescendants(
                usage, lambda a: a.getRoleName() in ("link", "text"))]
            self.assertIn(("link", "点击留言"), roles)
            self.assertEqual(sum(1 for r, _ in roles if r == "text"), 1, roles)
            s.key(s.window(USAGE[0]), "Escape")
            s.wait_gone(USAGE[0])
            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


class KeyboardTest(unittest.TestCase):
    """A session without the mouse: the digits choose each kind, Space rolls
    (12 pt while held, 14 pt after), read through the screen and the
    accessible tree."""

    def test_keyboard_only_session(self):
        with AccessibleSession() as s:
            main = s.start()
            s.move(1, 1)  # the pointer out of the way; nothing below clicks
            d = MainWindowDriver(s, main)
            initial = xs.wait_until("the roll caption", d.steady_caption_width)

            # Space before any kind: the box asks for one; while it is up the
            # main window takes no keys, and the release went to the box.
            # Held past the keyboard's repeat delay (0.66 s in the X server),
            # as a person may: the repeats reach the box's button, which must
            # not take them for a press that the release would click.
            s.key_down(main, "space")
            box = s.wait_window("请选择")
            time.sleep(1.0)
            s.key_up("space")
            s.key(main, "2")
            s.key(box, "Return")
            s.wait_gone("请选择")
            # The box has handled Return, so the program has handled the 2
            # typed before it; the main window is drawn again where the box
            # lay once two pictures agree on the roll caption.
            self.assertEqual(s.chosen(), set())
            width = xs.wait_until("the roll caption drawn again", d.steady_caption_width)
            self.assertEqual(d.filled_markers(), set())
            self.assertAlmostEqual(width, 48, delta=5)

            for kind, key, caption, slots in KINDS:
                with self.subTest(key=key):
                    s.key(main, key)
                    xs.wait_until(f"{caption} chosen", lambda: d.filled_markers() == {kind}
                                  and s.chosen() == {caption})
                    s.take_events()
                    s.key_down(main, "space")
                    # (A screenshot can catch a repaint half done, so each
                    # width counts once two screenshots in a row agree on it.)
                    held = xs.wait_until("the caption small and a result", lambda: (
                        (r := s.results()) and all(r.get(slot) for slot in slots)
                        and (w := d.steady_caption_width() or 0) and w < initial - 10 and w))
                    # Held past the keyboard's repeat delay (0.66 s in the X
                    # server) as a person holding the key would: a length of
                    # time is what is under test here. Still one roll.
                    time.sleep(1.0)
                    s.key_up("space")
                    released = xs.wait_until("the caption to grow again", lambda: (
                        w := d.steady_caption_width() or 0) > held + 4 and w)
                    self.assertAlmostEqual(held, 48, delta=5)
                    self.assertAlmostEqual(released, 57, delta=5)
                    read = s.results()
                    for slot, faces in slots.items():
                        self.assertIn(read[slot], faces, slot)
                    # One roll: each slot emptied and written once at most,
                    # where every repeat of the held key would have rolled again.
                    changes = [e[4] for e in s.take_events()
                               if e[0] == "object:property-change:accessible-name"]
                    for slot in slots:
                        self.assertIn(changes.count(slot), (1, 2), changes)
                    self.assertEqual(d.filled_markers(), {kind})
            print_tree(s, "after the keyboard session")

            s.key(main, "Escape")
            self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    require_tools()
    if not os.environ.get("DORVESSA_PROGRAM"):
        sys.exit("set DORVESSA_PROGRAM to the built dorvessa program")
    unittest.main(verbosity=2)
