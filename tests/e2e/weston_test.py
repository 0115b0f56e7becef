"""End-to-end test under Weston, a Wayland compositor, run headless: the
game's modal windows and message boxes name the main window as their
parent, which is what a compositor places them by.

No test can send input to a headless Weston, so a probe (wayland_probe)
runs the main window and raises its events itself, as the menu and the
roll button would. What the game tells the compositor is read from the
Wayland protocol as the client sends it (WAYLAND_DEBUG=client); the windows
the compositor maps, with their titles and places, from its scene graph
(weston-debug). Weston 10's desktop shell, as packaged, places even a
toplevel that has a parent at a place of its own choosing, so where it puts
the windows is shown in failure messages but not judged.

Run:  DORVESSA_PROBE=build/tests/e2e/wayland_probe /usr/bin/python3 weston_test.py
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import xsession as xs  # noqa: E402

MAIN_TITLE = xs.MAIN_TITLE

# The main window's event, and the title of the window or box it opens.
CASES = {
    "使用说明": (["使用说明", "selected"], "使用说明"),
    "更新说明": (["更新说明", "selected"], "更新说明"),
    "关于": (["关于", "selected"], "注意"),
    "roll without a kind": (["透明按钮", "pressed"], "请选择"),
}


class Weston:
    """A headless Weston with its debug protocol, on a socket in a runtime
    directory of its own, with a private HOME and D-Bus session bus."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="dorvessa-weston-")
        self.runtime = os.path.join(self.tmp, "run")
        os.mkdir(self.runtime, 0o700)
        self.socket = "dorvessa-test"
        self.bus = None
        self.proc = None

    def env(self):
        env = xs.private_environment()
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket, HOME=self.tmp,
                   LC_ALL="C.UTF-8")
        if self.bus is not None:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        return env

    def __enter__(self):
        self.log = open(os.path.join(self.tmp, "weston.log"), "wb")
        try:
            self.bus = xs.SessionBus(self.tmp, self.env())
            self.proc = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", f"--socket={self.socket}", "--debug",
                 "--width=1024", "--height=768", "--idle-time=0"],
                env=self.env(), stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                start_new_session=True, preexec_fn=xs._die_with_parent)
            xs.wait_until("Weston to take clients", self._ready)
        except BaseException:
            self.__exit__()
            raise
        return self

    def _ready(self):
        if self.proc.poll() is not None:
            raise xs.E2EError(f"weston ended with status {self.proc.returncode}")
        return "scene-graph" in self.run("weston-debug", "-l")

    def __exit__(self, *exc):
        if self.proc is not None:
            xs.end_process(self.proc)
        if self.bus is not None:
            self.bus.stop()
        self.log.close()
        if not os.environ.get("DORVESSA_E2E_KEEP"):
            shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def run(self, *args):
        try:
            r = subprocess.run(list(args), env=self.env(), capture_output=True, timeout=xs.CEILING)
        except subprocess.TimeoutExpired:
            raise xs.E2EError(f"{args} did not end within {xs.CEILING} s") from None
        return r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")

    def toplevels(self):
        """The toplevel windows the compositor shows: {title: (x1, y1, x2, y2)}."""
        graph = self.run("weston-debug", "scene-graph")  # prints the graph once and ends
        found = {}
        for m in re.finditer(r"role xdg_toplevel,.*?top-level window '(.*?)'.*?\n\s*position: "
                             r"\((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", graph):
            found[m.group(1)] = tuple(int(v) for v in m.groups()[1:])
        return found


def toplevel_requests(protocol):
    """From a WAYLAND_DEBUG=client log: each xdg_toplevel's title and the
    toplevel it named as its parent (None if none)."""
    titles, parents = {}, {}
    for m in re.finditer(r'-> xdg_toplevel@(\d+)\.set_title\("(.*)"\)', protocol):
        titles[m.group(1)] = m.group(2)
    for m in re.finditer(r"-> xdg_toplevel@(\d+)\.set_parent\((?:xdg_toplevel@(\d+)|nil)\)", protocol):
        parents[m.group(1)] = m.group(2)
    return {title: titles.get(parents.get(ref)) if parents.get(ref) else None
            for ref, title in titles.items()}


class WestonPlacementTest(unittest.TestCase):
    def test_modal_windows_and_boxes_have_the_main_window_as_parent(self):
        probe = os.path.abspath(os.environ["DORVESSA_PROBE"])
        with Weston() as weston:
            for name, (event, title) in CASES.items():
                with self.subTest(name):
                    log_path = os.path.join(weston.tmp, "probe.log")
                    env = weston.env()
                    env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
                    with open(log_path, "wb") as log:
                        proc = subprocess.Popen([probe, *event], env=env, stdin=subprocess.PIPE,
                                                stdout=subprocess.DEVNULL, stderr=log,
                                                preexec_fn=xs._die_with_parent)
                    try:
                        shown = xs.wait_until(f"{title!r} over the main window", lambda: (
                            (t := weston.toplevels()).keys() >= {MAIN_TITLE, title} and t
                            or self._died(proc, log_path)))
                        with open(log_path, encoding="utf-8", errors="replace") as f:
                            requests = toplevel_requests(f.read())
                        self.assertEqual(requests.get(MAIN_TITLE, "no toplevel"), None,
                                         "the main window has a parent")
                        self.assertEqual(requests.get(title, "no toplevel"), MAIN_TITLE,
                                         f"parents asked for: {requests}; placed: {shown}")
                    finally:
                        proc.stdin.close()
                        try:
                            proc.wait(xs.CEILING)
                        except subprocess.TimeoutExpired:
                            proc.kill()
                            proc.wait(xs.CEILING)
                    xs.wait_until("the probe's windows to go",
                                  lambda: MAIN_TITLE not in weston.toplevels())

    @staticmethod
    def _died(proc, log_path):
        if proc.poll() is not None:
            with open(log_path, encoding="utf-8", errors="replace") as f:
                tail = f.read()[-2000:]
            raise xs.E2EError(f"the probe ended with status {proc.returncode}: {tail}")
        return None


if __name__ == "__main__":
    xs.require("weston", "weston-debug", "dbus-daemon")
    if not os.environ.get("DORVESSA_PROBE"):
        sys.exit("set DORVESSA_PROBE to the built wayland_probe program")
    unittest.main(verbosity=2)
