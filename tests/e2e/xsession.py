"""Runs the real game in a private X server and drives it like a player.

A Session starts Xvfb on a display number the server picks itself (so tests
running side by side never meet), starts the program there with a fake
`xdg-open` first on PATH (it records the address it was given and opens
nothing), and offers what the tests need: finding windows by title, clicking
and typing with xdotool, screenshots through ImageMagick's `import`, a
WM_DELETE_WINDOW request (the close button of a window manager), requests
to a window manager when a test runs one, and the program's exit status.
Each session has its own X server, D-Bus session bus, HOME and runtime
directory: nothing is shared with a test running beside it.

Every step waits for a state it can see (a window mapped at its size, a
pixel or property changed, a process ended), never for a length of time. A
wait's predicate may meet transient states on the way — a window not yet
mapped or just gone, a zero-size area, a property not yet set, an X error
from a helper command — and takes them as "not yet" (see NotYet and
wait_until). The only time limit is CEILING, a guard against a hang that is
generous for a sanitizer build on a loaded machine; a wait that reaches it
fails with the last state it saw. On leaving the session the program, the
bus and the server are ended if they are still running.
"""

import contextlib
import ctypes
import functools
import io
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from required_tools import require  # noqa: E402

require("module:PIL")
from PIL import Image, ImageChops, ImageStat  # noqa: E402

SCREEN_W, SCREEN_H = 1024, 768
# Seconds any one wait or external command may take before the test counts
# it as hung. It is a guard, not a pace: waits end as soon as their state is
# reached. A passing step takes well under a second on a quiet machine; a
# sanitizer build under full load has been seen to take several seconds.
CEILING = 60

# The main window's title and its outer size. Window sizes are outer sizes:
# a 3 px border all round and a 23 px caption, which the X window (client
# area with the menu bar) lies inside.
MAIN_TITLE = "Dorvessa   BY：Mibbet"
MAIN_OUTER = (377, 353)
BORDER, CAPTION = 3, 23


def centred_client_origin(outer_w, outer_h):
    """Where the frame puts a centred window's X window."""
    return ((SCREEN_W - outer_w) // 2 + BORDER, (SCREEN_H - outer_h) // 2 + BORDER + CAPTION)


def client_size(outer_w, outer_h):
    """The size of a window's X window."""
    return (outer_w - 2 * BORDER, outer_h - 2 * BORDER - CAPTION)


class E2EError(AssertionError):
    pass


class NotYet(Exception):
    """A transient state met inside a wait (a window not mapped yet or just
    gone, an area of zero size, a property not set yet): the wait goes on."""


class XCommandError(E2EError):
    """An X helper command (xdotool, xprop, xwininfo, import) failed, most
    often on a window that has just gone (BadWindow). A failure outside a
    wait fails the test; inside a wait it counts as "not yet"."""


# What a wait's predicate may raise on a transient state: besides NotYet and
# a failed X command, the ValueError PIL raises for an image of zero size.
TRANSIENT = (NotYet, XCommandError, ValueError)


def program_path(program=None):
    """The program under test: `program` or $DORVESSA_PROGRAM, made absolute."""
    program = program or os.environ.get("DORVESSA_PROGRAM")
    if not program or not os.access(program, os.X_OK):
        raise E2EError("set DORVESSA_PROGRAM to the built dorvessa program")
    return os.path.abspath(program)


def wait_until(what, predicate, timeout=CEILING, interval=0.05):
    """Polls `predicate` until it returns something truthy and returns that.
    A TRANSIENT exception from the predicate counts as "not yet"; any other
    (the program ended, say) ends the wait. After `timeout` seconds, a guard
    against a hang, the wait fails with the last state it saw."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = predicate()
        except TRANSIENT as e:
            last = e
        else:
            if last:
                return last
        if time.monotonic() > deadline:
            raise E2EError(f"timed out after {timeout} s waiting for {what} (last state seen: "
                           f"{last!r})")
        time.sleep(interval)


def _die_with_parent():
    """Runs in a child before exec: it gets SIGTERM when the test runner dies
    (killed by CTest's timeout, say), so no server or program outlives it."""
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    libc.prctl(1, 15)  # PR_SET_PDEATHSIG, SIGTERM


def end_process(proc, group=False):
    """Asks a helper process (a server, a window manager, a bus) to end, and
    kills it if it has not ended within CEILING. With `group`, the signals go
    to its whole process group (a bus and the services it started)."""
    def send(sig):
        try:
            if group:
                os.killpg(proc.pid, sig)
            else:
                proc.send_signal(sig)
        except ProcessLookupError:
            pass
    if proc.poll() is None:
        send(signal.SIGTERM)
        try:
            proc.wait(CEILING)
        except subprocess.TimeoutExpired:
            send(signal.SIGKILL)
            proc.wait(CEILING)


def read_line_from(rfd, what):
    """Reads one line from the pipe `rfd` (a server reporting its display
    number or address there once it is ready), then closes it."""
    data = b""
    deadline = time.monotonic() + CEILING
    try:
        while not data.endswith(b"\n"):
            ready, _, _ = select.select([rfd], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                raise E2EError(f"{what} did not report in {CEILING} s")
            chunk = os.read(rfd, 4096)
            if not chunk:
                raise E2EError(f"{what} ended before it was ready")
            data += chunk
    finally:
        os.close(rfd)
    return data.decode().strip()


# ---- the X server ----

class XServer:
    def __init__(self, workdir, depth=24):
        self.log = open(os.path.join(workdir, "xvfb.log"), "wb")
        rfd, wfd = os.pipe()
        try:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(wfd), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x{depth}",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(wfd,), stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                start_new_session=True, preexec_fn=_die_with_parent)
        finally:
            os.close(wfd)
        # The server writes its display number once it takes connections.
        self.display = ":" + read_line_from(rfd, f"Xvfb (see {self.log.name})")
        self._first_synthetic_key()

    def _first_synthetic_key(self):
        """Sends one key (Shift, alone) through XTEST, the device every later
        synthetic key comes from, before any client is connected. The first
        key from a device other than the last one used makes the server give
        the core keyboard that device's keymap and tell every client its
        keyboard map changed; a window manager then drops and takes again its
        key bindings, and a key that arrives in between (the F4 of Alt+F4)
        goes to the focused program instead. A person's keyboard is always
        the last one used; after this, so is the tests' one."""
        r = subprocess.run(["xdotool", "key", "Shift_L"], env=dict(os.environ, DISPLAY=self.display),
                           capture_output=True, timeout=CEILING)
        if r.returncode != 0:
            raise E2EError(f"xdotool could not send a key: {r.stderr.decode(errors='replace')}")

    def stop(self):
        end_process(self.proc)
        self.log.close()


# ---- the D-Bus session bus ----

class SessionBus:
    """A private D-Bus session bus, in a process group of its own: the
    services it starts on demand (the AT-SPI bus launcher and registry, when
    a test reads the accessible tree) end with it."""

    def __init__(self, workdir, env):
        self.log = open(os.path.join(workdir, "dbus.log"), "wb")
        rfd, wfd = os.pipe()
        try:
            self.proc = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", f"--print-address={wfd}"],
                pass_fds=(wfd,), env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                stderr=self.log, start_new_session=True, preexec_fn=_die_with_parent)
        finally:
            os.close(wfd)
        self.address = read_line_from(rfd, "dbus-daemon")

    def stop(self):
        end_process(self.proc, group=True)
        self.log.close()


# ---- client messages: WM_DELETE_WINDOW (a window manager's close button)
# and the EWMH requests a pager or taskbar sends to the window manager ----

class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


# The event mask EWMH asks for on requests sent to the root window.
_SUBSTRUCTURE_NOTIFY_REDIRECT = (1 << 19) | (1 << 20)


@functools.lru_cache(maxsize=None)
def _xlib():
    """libX11, with the argument types of the few calls made here."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_XEvent)]
    xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
    xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
        [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
    for name in ("XMapWindow", "XDestroyWindow"):
        getattr(xlib, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


@contextlib.contextmanager
def x_connection(display):
    """A connection of this process's own to `display`: (libX11, the
    connection); closing it destroys the windows made through it."""
    xlib = _xlib()
    dpy = xlib.XOpenDisplay(display.encode())
    if not dpy:
        raise E2EError(f"cannot open display {display}")
    try:
        yield xlib, dpy
    finally:
        xlib.XCloseDisplay(dpy)


def send_client_message(display, window, message_type, data, to_root=False):
    """Sends a 32-bit ClientMessage about `window`: to the window itself, or
    (`to_root`) to the root window, where the window manager takes EWMH
    requests. `data` holds up to five numbers or atom names."""
    with x_connection(display) as (xlib, dpy):
        ev = _XEvent()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = window
        ev.xclient.message_type = xlib.XInternAtom(dpy, message_type.encode(), 0)
        ev.xclient.format = 32
        for i, d in enumerate(data):
            ev.xclient.data[i] = xlib.XInternAtom(dpy, d.encode(), 0) if isinstance(d, str) else d
        target = xlib.XDefaultRootWindow(dpy) if to_root else window
        mask = _SUBSTRUCTURE_NOTIFY_REDIRECT if to_root else 0
        if not xlib.XSendEvent(dpy, target, 0, mask, ctypes.byref(ev)):
            raise E2EError("XSendEvent failed")
        xlib.XFlush(dpy)


def send_delete_window(display, window):
    send_client_message(display, window, "WM_PROTOCOLS", ["WM_DELETE_WINDOW", 0])  # CurrentTime


# ---- the session ----

# What a desktop session or a test runner may have set that would lead a
# program to another session's display, compositor, bus, accessibility bus,
# session manager, browser or configuration.
SESSION_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER", "BROWSER",
                     "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "XAUTHORITY",
                     "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                     "XDG_STATE_HOME", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP")


def private_environment():
    """This process's environment without SESSION_VARIABLES."""
    return {k: v for k, v in os.environ.items() if k not in SESSION_VARIABLES}


class Window:
    def __init__(self, wid, title, x, y, w, h):
        self.id, self.title, self.x, self.y, self.w, self.h = wid, title, x, y, w, h

    def __repr__(self):
        return f"<{self.title!r} {self.w}x{self.h}+{self.x}+{self.y}>"


class Session:
    """One X server with the program running in it (see module comment)."""

    def __init__(self, program=None, extra_env=None, depth=24, resources=None):
        """`depth`: the screen's bits per pixel; `resources`: X resources
        (such as "Xft.dpi: 192") loaded into the server before the program
        starts, as a desktop session does."""
        self.program = program_path(program)
        self.extra_env = extra_env or {}
        self.depth = depth
        self.resources = resources
        self.proc = None
        self.xserver = None
        self.bus = None
        self.tmp = None

    # -- life cycle --

    def __enter__(self):
        self.tmp = tempfile.mkdtemp(prefix="dorvessa-e2e-")
        try:
            self.xserver = XServer(self.tmp, self.depth)
            self.display = self.xserver.display
            self._make_fake_browser()
            self.bus = SessionBus(self.tmp, self.env())
            if self.resources:
                r = subprocess.run(["xrdb", "-merge", "-nocpp"], input=self.resources.encode(),
                                   env=self.env(), capture_output=True, timeout=CEILING)
                if r.returncode != 0:
                    raise E2EError(f"xrdb failed: {r.stderr.decode(errors='replace')}")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.proc is not None:
            if self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait(CEILING)
            self.stdout.close()
            self.stderr.close()
        if self.bus is not None:
            self.bus.stop()
        if self.xserver is not None:
            self.xserver.stop()
        if self.tmp and not os.environ.get("DORVESSA_E2E_KEEP"):
            shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def _make_fake_browser(self):
        self.bin = os.path.join(self.tmp, "bin")
        os.mkdir(self.bin)
        self.opened_file = os.path.join(self.tmp, "opened.txt")
        script = os.path.join(self.bin, "xdg-open")
        with open(script, "w") as f:
            f.write('#!/bin/sh\nprintf "%s\\n" "$*" >> "' + self.opened_file + '"\nexit 0\n')
        os.chmod(script, 0o755)

    def env(self):
        """The environment of everything started in the session: this
        session's display, bus, HOME and runtime directory, and nothing of
        the desktop or test runner it was started from."""
        run = os.path.join(self.tmp, "run")
        os.makedirs(run, mode=0o700, exist_ok=True)
        env = private_environment()
        env.update(DISPLAY=self.display, PATH=self.bin + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
                   HOME=self.tmp, XDG_RUNTIME_DIR=run, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb")
        if self.bus is not None:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        env.update(self.extra_env)
        return env

    def start(self):
        """Starts the program and waits for its main window; returns the window."""
        if self.proc is not None and self.proc.poll() is None:
            raise E2EError("the program is already running")
        self.stdout = open(os.path.join(self.tmp, "stdout.txt"), "wb")
        self.stderr_path = os.path.join(self.tmp, "stderr.txt")
        self.stderr = open(self.stderr_path, "wb")
        self.proc = subprocess.Popen([self.program], env=self.env(), cwd=self.tmp,
                                     stdin=subprocess.DEVNULL, stdout=self.stdout,
                                     stderr=self.stderr, start_new_session=True,
                                     preexec_fn=_die_with_parent)
        return self.wait_window(MAIN_TITLE)

    def _died(self):
        if self.proc.poll() is not None:
            raise E2EError(f"the program ended early with status {self.proc.returncode}: "
                           f"{self.stderr_text()!r}")
        return None

    def stderr_text(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def wait_exit(self, timeout=CEILING):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EError(f"the program did not end within {timeout} s; visible windows: "
                           f"{self.windows()}") from None

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    # -- X helpers --

    def run(self, *args, check=True):
        try:
            r = subprocess.run(list(args), env=self.env(), capture_output=True, timeout=CEILING)
        except subprocess.TimeoutExpired:
            raise E2EError(f"{args} did not end within {CEILING} s") from None
        if check and r.returncode != 0:
            raise XCommandError(f"{args} failed ({r.returncode}): "
                                f"{r.stderr.decode(errors='replace').strip()}")
        return r.stdout.decode("utf-8", "replace")

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *map(str, args), check=check)

    def windows(self):
        """The visible named windows: a list of Window. (Qt's menus have an empty
        WM_NAME and their name in _NET_WM_NAME only: look at every window.)"""
        out = self.xdotool("search", "--onlyvisible", "--name", "", check=False)
        result = []
        for line in out.split():
            wid = int(line)
            name = self.xdotool("getwindowname", wid, check=False).rstrip("\n")
            if not name:
                continue
            geo = {}
            for kv in self.xdotool("getwindowgeometry", "--shell", wid, check=False).split():
                k, _, v = kv.partition("=")
                geo[k] = int(v) if v.lstrip("-").isdigit() else v
            if {"X", "Y", "WIDTH", "HEIGHT"} <= geo.keys():
                result.append(Window(wid, name, geo["X"], geo["Y"], geo["WIDTH"], geo["HEIGHT"]))
        return result

    def window(self, title):
        found = [w for w in self.windows() if w.title == title]
        if len(found) > 1:
            raise E2EError(f"{len(found)} visible windows titled {title!r}")
        return found[0] if found else None

    def wait_window(self, title, timeout=CEILING):
        """Waits until a window titled `title` is mapped with a size; returns it.
        When it does not come and the program still runs, the error says what
        the program's threads were doing and which windows the server has."""
        try:
            return wait_until(f"a window titled {title!r}", lambda: (
                (w := self.window(title)) and w.w > 0 and w.h > 0 and w) or self._died(), timeout)
        except E2EError as e:
            if self.proc is None or self.proc.poll() is not None:
                raise
            raise E2EError(f"{e}\n{self.program_state()}") from None

    def program_state(self):
        """The running program's threads (name, state, where each waits in the
        kernel, and their stacks when gdb may look) and the server's windows."""
        lines = ["threads of the program:"]
        tasks = f"/proc/{self.proc.pid}/task"
        for tid in sorted(os.listdir(tasks), key=int) if os.path.isdir(tasks) else []:
            def read(name):
                try:
                    with open(f"{tasks}/{tid}/{name}") as f:
                        return f.read().strip()
                except OSError:
                    return "?"
            state = read("stat").rsplit(")", 1)[-1].split()[:1]
            lines.append(f"  {tid} {read('comm')}: state {''.join(state)}, waiting in {read('wchan')}")
        if shutil.which("gdb"):
            out = subprocess.run(["gdb", "-p", str(self.proc.pid), "-batch", "-ex", "thread apply all bt 25"],
                                 capture_output=True, text=True, timeout=CEILING, check=False)
            lines.append("stacks (gdb):")
            lines += ["  " + line for line in out.stdout.splitlines() if line.startswith(("Thread", "#"))]
        tree = self.run("xwininfo", "-root", "-tree", check=False)
        lines.append("the server's named windows:")
        lines += ["  " + line.strip() for line in tree.splitlines() if '"' in line and "has no name" not in line]
        lines.append(f"the program's error output: {self.stderr_text()!r}")
        return "\n".join(lines)

    def wait_gone(self, title, timeout=CEILING):
        wait_until(f"the window {title!r} to go", lambda: self.window(title) is None, timeout)

    def xprop(self, window, prop):
        return self.run("xprop", "-id", str(window.id), prop, check=False)

    # Two presses at one place within the toolkit's double-click time make a
    # double click, whose second press the game ignores by design; a test
    # that means two single clicks leaves that long between them, as a
    # person would. This is the one fixed pause of the harness: the player's
    # own timing is what it stands for, not a state of the program.
    DOUBLE_CLICK_GAP = 0.6

    def _move_for_press(self, x, y):
        last = getattr(self, "_last_press", None)
        if last and abs(last[0] - x) < 8 and abs(last[1] - y) < 8:
            time.sleep(max(0.0, last[2] + self.DOUBLE_CLICK_GAP - time.monotonic()))
        self.move(x, y)
        self._last_press = (x, y, time.monotonic())

    def pointer(self):
        loc = dict(kv.split("=") for kv in self.xdotool("getmouselocation", "--shell").split())
        return int(loc["X"]), int(loc["Y"])

    def move(self, x, y):
        # (--sync waits for the pointer to move, so never for a move to where it is.)
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def click(self, x, y):
        self._move_for_press(x, y)
        self.xdotool("click", "1")

    def press(self, x, y):
        self._move_for_press(x, y)
        self.xdotool("mousedown", "1")

    def release(self):
        self.xdotool("mouseup", "1")

    def key(self, window, name):
        """Gives `window` the keyboard focus and types the key `name`."""
        self.xdotool("windowfocus", "--sync", window.id)
        self.xdotool("key", name)

    def key_down(self, window, name):
        """Gives `window` the keyboard focus and presses the key `name`, holding it."""
        self.xdotool("windowfocus", "--sync", window.id)
        self.xdotool("keydown", name)

    def key_up(self, name):
        self.xdotool("keyup", name)

    def close(self, window):
        """What a window manager does for the window's close button."""
        send_delete_window(self.display, window.id)

    def wm_close(self, window):
        """Asks the window manager to close the window (_NET_CLOSE_WINDOW, as
        a taskbar's Close does); only a running window manager acts on it."""
        send_client_message(self.display, window.id, "_NET_CLOSE_WINDOW", [0, 2], to_root=True)

    def located(self, window):
        """`window` with its position and size read again with xwininfo, in
        root coordinates. Under a window manager, which reparents the window
        into its frame, this is right where xdotool's geometry is not."""
        info = {}
        for line in self.run("xwininfo", "-id", str(window.id)).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        try:
            return Window(window.id, window.title, int(info["Absolute upper-left X"]),
                          int(info["Absolute upper-left Y"]), int(info["Width"]), int(info["Height"]))
        except (KeyError, ValueError):
            raise NotYet(f"xwininfo gave no geometry for {window!r}") from None

    def screenshot(self, window=None):
        """The screen (or one window's rectangle of it) as an RGB image."""
        if window is not None and (window.w <= 0 or window.h <= 0):
            raise NotYet(f"{window!r} has no area to take a picture of")
        try:
            r = subprocess.run(["import", "-window", "root", "png:-"], env=self.env(),
                               capture_output=True, timeout=CEILING)
        except subprocess.TimeoutExpired:
            raise E2EError(f"import did not return a screenshot within {CEILING} s; "
                           f"visible windows: {self.windows()}") from None
        if r.returncode != 0 or not r.stdout:
            raise XCommandError(f"import failed: {r.stderr.decode(errors='replace').strip()}")
        image = Image.open(io.BytesIO(r.stdout)).convert("RGB")
        if window is not None:
            image = image.crop((window.x, window.y, window.x + window.w, window.y + window.h))
        return image

    def opened_addresses(self):
        if not os.path.exists(self.opened_file):
            return []
        with open(self.opened_file) as f:
            return f.read().split()


# ---- reading the main window from a screenshot ----

def menu_bar_height(shot):
    """The rows above the photograph: first guessed as the rows that are one
    flat colour across the menu bar's empty right half (the photograph below
    never is), then settled as the offset at which the screenshot's top rows
    match the photograph's (a menu bar drawn at a scale can end in a few
    shaded rows)."""
    w = shot.width
    guess = shot.height
    for y in range(shot.height):
        lo, hi = zip(*shot.crop((w // 2, y, w, y + 1)).getextrema())
        if max(h - l for l, h in zip(lo, hi)) > 2:
            guess = y
            break
    if guess >= shot.height // 2:
        return guess
    best, best_diff = guess, None
    for m in range(max(0, guess - 2), min(shot.height // 2, guess + 12)):
        # Rows of handwriting that no label covers, 58 % down the client area.
        h = shot.height - m
        y = int(h * 0.58)
        strip = shot.crop((0, m + y, w, m + y + h // 30))
        photo = photograph((w, h)).crop((0, y, w, y + h // 30))
        diff = sum(ImageStat.Stat(ImageChops.difference(strip, photo)).mean)
        if best_diff is None or diff < best_diff:
            best, best_diff = m, diff
    return best


class MainView:
    """A screenshot of the main window split into menu bar and client area.
    Rectangles are in the window's own client coordinates (left, top, width,
    height), whatever the screen's scale: `scale` is the device pixels per
    coordinate. Colours are judged against the background photograph drawn
    under each pixel (see `shows`)."""

    def __init__(self, shot, scale=1):
        self.shot = shot
        self.scale = scale
        self.menu_h = menu_bar_height(shot)
        if self.menu_h >= shot.height // 2:
            # One flat colour down to the middle: not drawn yet.
            raise NotYet(f"no photograph below a menu bar in a {shot.width}x{shot.height} picture")
        self.client = shot.crop((0, self.menu_h, shot.width, shot.height))
        self.photo = photograph(self.client.size)

    def device(self, rect):
        """`rect` in device pixels of the client area, cut to it."""
        l, t, w, h = (round(v * self.scale) for v in rect)
        return (max(l, 0), max(t, 0), min(l + w, self.client.width), min(t + h, self.client.height))

    def area(self, rect):
        return self.client.crop(self.device(rect))

    def pixels(self, rect):
        return list(self.area(rect).getdata())

    def _test(self, what):
        """A pixel test: `what` is a colour (judged against the photograph
        beneath) or a function of the pixel."""
        if callable(what):
            return lambda p, q: what(p)
        return lambda p, q: shows(p, q, what)

    def mask(self, rect, what):
        """The pixels of `rect` that pass, as a set of device positions."""
        box = self.device(rect)
        test = self._test(what)
        client, photo = self.client.load(), self.photo.load()
        return {(x, y) for y in range(box[1], box[3]) for x in range(box[0], box[2])
                if test(client[x, y], photo[x, y])}

    def count(self, rect, what):
        return len(self.mask(rect, what))

    def bbox(self, rect, what):
        """Bounding box (client coordinates, right/bottom exclusive) of the
        pixels of `rect` that pass, or None."""
        m = self.mask(rect, what)
        if not m:
            return None
        xs_, ys_ = [x for x, _ in m], [y for _, y in m]
        s = self.scale
        return (min(xs_) / s, min(ys_) / s, (max(xs_) + 1) / s, (max(ys_) + 1) / s)

    def filled(self, rect, what):
        """Whether every pixel of `rect` passes."""
        box = self.device(rect)
        return self.count(rect, what) == (box[2] - box[0]) * (box[3] - box[1])


_PHOTOS = {}


def photograph_path():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                        "resources", "background.jpg")


def photograph(size):
    """The game's background photograph as the window draws it: stretched
    to `size` (device pixels) with smoothing."""
    if size not in _PHOTOS:
        with Image.open(photograph_path()) as im:
            _PHOTOS[size] = im.convert("RGB").resize(size, Image.BICUBIC)
    return _PHOTOS[size]


# The colours the main window's labels draw with.
RED = (255, 0, 0)
PINK = (255, 128, 192)
MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
LABEL_COLOURS = (RED, PINK, MAGENTA, BLACK)


def blend(p, background, colour):
    """Where pixel `p` lies against the blend line from `background` to
    `colour` (what a smoothed stroke edge draws): (how far along, 0 to 1;
    how far off the line)."""
    d = [c - b for c, b in zip(colour, background)]
    v = [c - b for c, b in zip(p, background)]
    length2 = sum(x * x for x in d)
    if length2 == 0:
        return 0.0, float("inf")
    t = min(1.0, max(0.0, sum(a * b for a, b in zip(v, d)) / length2))
    return t, sum((a - t * b) ** 2 for a, b in zip(v, d)) ** 0.5


def shows(p, background, colour, candidates=LABEL_COLOURS, cover=0.4, tolerance=40):
    """Whether pixel `p`, drawn over `background`, shows `colour`: it lies at
    least `cover` of the way along that colour's blend line, within
    `tolerance`, and no other candidate's line lies closer."""
    best, best_off = None, tolerance
    for c in candidates if colour in candidates else (*candidates, colour):
        t, off = blend(p, background, c)
        if t >= cover and off <= best_off:
            best, best_off = c, off
    return best == colour


# The feedback link's colours: normal, under the pointer, opened.
LINK_NORMAL = (0, 0, 255)
LINK_OVER = (49, 106, 197)
LINK_OPENED = (128, 0, 0)
LINK_COLOURS = (LINK_NORMAL, LINK_OVER, LINK_OPENED)


def link_colour(image, dominance=10):
    """The colour a link's caption shows in `image` (the link's rectangle,
    filled with its face colour, which its top-left pixel shows): the one of
    LINK_COLOURS that most of the caption's pixels show, at least
    `dominance` times as many as all others, or None when no caption is
    seen."""
    background = image.getpixel((0, 0))
    counts = {c: 0 for c in LINK_COLOURS}
    for p in image.getdata():
        for c in LINK_COLOURS:
            if shows(p, background, c, LINK_COLOURS):
                counts[c] += 1
    best = max(counts, key=counts.get)
    others = sum(counts.values()) - counts[best]
    return best if counts[best] >= 20 and others * dominance <= counts[best] else None


def is_dark(p):
    return max(p) <= 60


def luminance(p):
    r, g, b = p
    return 0.299 * r + 0.587 * g + 0.114 * b


def find_button(shot):
    """The push button of a small dialog: the rectangle framed by the longest
    dark horizontal runs in its lower half; returns its centre (NotYet while
    none is drawn)."""
    w, h = shot.size
    rows = []
    for y in range(h // 2, h):
        run = best = 0
        start = best_start = 0
        for x in range(w):
            if sum(shot.getpixel((x, y))) < 450:
                if run == 0:
                    start = x
                run += 1
                if run > best:
                    best, best_start = run, start
            else:
                run = 0
        if best >= 40:
            rows.append((y, best_start, best))
    if len(rows) < 2:
        raise NotYet("no button drawn in the dialog")
    top, bottom = rows[0], rows[-1]
    return (top[1] + top[2] // 2, (top[0] + bottom[0]) // 2)


def dark_runs(image, axis, threshold=300, min_len=1, max_gap=0):
    """Runs of rows (axis 'y') or columns (axis 'x') of `image` that hold
    text-dark pixels, as (first, last) pairs; runs closer than `max_gap`
    are joined (the characters of one caption)."""
    w, h = image.size
    px = image.load()
    n = h if axis == "y" else w
    hits = []
    for i in range(n):
        line = ((x, i) for x in range(w)) if axis == "y" else ((i, y) for y in range(h))
        hits.append(any(sum(px[p]) < threshold for p in line))
    runs = []
    for i, hit in enumerate(hits):
        if not hit:
            continue
        if runs and i - runs[-1][1] <= max_gap + 1:
            runs[-1][1] = i
        else:
            runs.append([i, i])
    return [(a, b) for a, b in runs if b - a + 1 >= min_len]
