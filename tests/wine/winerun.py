#!/usr/bin/python3
"""Runs the Windows programs of a build under Wine, each run in a prefix of its own.

How it works
  * One template prefix per build directory: `winerun.py template DIR` boots an
    empty prefix (wineboot -i, with no display), writes the CJK font
    replacements below into its registry (a UTF-16LE .reg file imported with
    regedit; Wine shows Chinese only with them) and turns the shell folders
    Wine links to $HOME (Desktop, Documents...) into plain folders. It is kept
    while Wine's version and these settings stay the same; DIR.json records
    them and every file's size and time, which `winerun.py check DIR` compares
    afterwards: no run may have changed the template.
  * Each run gets a copy: `winerun.py run [--x] -- PROGRAM ARGS` copies
    $WINE_TEMPLATE into a fresh folder beside it (program files hard-linked,
    everything Wine writes - registry, .ini files - copied), with its own HOME
    and XDG folders there, so nothing reaches the real home folder and no two
    runs share a file Wine writes. With --x the run gets its own Xvfb server;
    without it no DISPLAY at all.
  * The run's wineserver is started first and warmed up with one `cmd /c exit
    0` whose standard streams go nowhere: the services Wine starts with its
    first process then hold no pipe of ours (CTest would wait for them), and
    the program and the programs it starts (death tests) start warm. At the
    end every process of the prefix is killed (they are found by the
    WINEPREFIX in their environment), and the folder goes.
  * With --dpi N the copy's display runs at N dots per inch (LogPixels in
    HKCU\\Control Panel\\Desktop, written before the program starts; 192 is
    200 %). Wine scales nothing for a program: the program scales itself.
  * Ceilings, not sleeps: every Wine command has a time limit (the program's
    is --timeout or WINE_RUN_TIMEOUT, default 300 s); a run that hits it is
    killed and fails. A run killed outright (CTest's own time-out) leaves its
    folder and processes; the next `template` ends and removes them (each run
    folder names its owner).

CTest runs `template` as the setup of a fixture every Windows test requires,
and `check` as its cleanup (tests/windows/CMakeLists.txt). Other scripts use
the Prefix class below. Exit status of `run`: the program's as Wine gives it
(-1 arrives as 255), 124 after the time limit, 125 when Wine could not start.
"""

import argparse
import contextlib
import fcntl
import hashlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from required_tools import require  # noqa: E402

# Wine's own UI and the desktop: no .NET or Gecko installers, and no menu
# entries or icons written for the host's desktop.
DLL_OVERRIDES = "mscoree,mshtml,winemenubuilder.exe="

# Font names Windows programs ask for, mapped to Debian's CJK fonts
# (fonts-arphic-uming, fonts-wqy-microhei). Without these, Wine draws boxes
# for Chinese in every face but "宋体" with GB2312_CHARSET.
FONT_REPLACEMENTS = [
    ("SimSun", "AR PL UMing CN"),
    ("NSimSun", "AR PL UMing CN"),
    ("宋体", "AR PL UMing CN"),
    ("新宋体", "AR PL UMing CN"),
    ("Microsoft YaHei", "WenQuanYi Micro Hei"),
    ("Microsoft YaHei UI", "WenQuanYi Micro Hei"),
    ("微软雅黑", "WenQuanYi Micro Hei"),
    ("Tahoma", "WenQuanYi Micro Hei"),
]

# Files of these kinds are program images and tables Wine only reads: a copy
# hard-links them. Everything else is copied, since Wine rewrites files such
# as system.reg in place (a hard link would carry the change to the template).
# `wineboot -u` rewrites the program images too: never run it in a copy
# (`check` would report every DLL changed).
READ_ONLY_KINDS = {".dll", ".exe", ".nls", ".sys", ".drv", ".ocx", ".cpl", ".acm", ".tlb", ".ds", ".ax",
                   ".com", ".msstyles", ".icm"}

TEMPLATE_FORMAT = 1
BOOT_TIMEOUT = 120
SERVER_TIMEOUT = 30


def fonts_reg():
    lines = ["Windows Registry Editor Version 5.00", "",
             r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]"]
    lines += [f'"{name}"="{face}"' for name, face in FONT_REPLACEMENTS]
    # regedit takes UTF-16LE with a byte-order mark; a UTF-8 file gives
    # garbled names.
    return b"\xff\xfe" + ("\r\n".join(lines) + "\r\n").encode("utf-16-le")


def wine_version():
    return subprocess.run(["wine", "--version"], capture_output=True, text=True,
                          env=dict(os.environ, WINEDEBUG="-all"), timeout=30).stdout.strip()


def base_environment(prefix, home, display=None, lang=None):
    """The environment of a Wine command: nothing of the caller's desktop."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("WINE", "XDG_", "DISPLAY", "WAYLAND_", "XAUTHORITY", "DBUS_SESSION"))}
    env.update(WINEPREFIX=prefix, WINEDEBUG=os.environ.get("WINE_RUN_DEBUG", "-all"),
               WINEDLLOVERRIDES=DLL_OVERRIDES, HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=os.path.join(home, "run"),
               LANG=lang or os.environ.get("WINE_RUN_LANG", "C.UTF-8"))
    env.pop("LC_ALL", None)
    if display:
        env["DISPLAY"] = display
    return env


def run_quietly(cmd, env, timeout, what):
    """Runs a command whose output nobody needs; fails loudly on error or time-out.

    The output goes to a file, not a pipe: the wineserver and the services a
    first Wine process starts keep it open long after the command ended, and
    a pipe would then never report its end."""
    with tempfile.TemporaryFile() as out:
        try:
            r = subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                               timeout=timeout)
        except subprocess.TimeoutExpired:
            raise RuntimeError(f"{what}: no end after {timeout} s")
        if r.returncode != 0:
            out.seek(0)
            raise RuntimeError(f"{what}: status {r.returncode}: {out.read().decode(errors='replace')}")


def stop_server(env):
    """Ends every Wine process of the prefix and its wineserver, and waits for that."""
    subprocess.run(["wineserver", "-k"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=SERVER_TIMEOUT)
    subprocess.run(["wineserver", "-w"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=SERVER_TIMEOUT)


def prefix_processes(prefix):
    """Process ids of everything running in `prefix`: the processes that carry
    WINEPREFIX=<prefix> in their environment (wineserver, services, programs)."""
    entry = b"WINEPREFIX=" + os.fsencode(prefix)
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                if entry in f.read().split(b"\0"):
                    pids.append(int(name))
        except OSError:
            pass
    return pids


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def kill_prefix(prefix):
    """Ends every process of a prefix that is thrown away afterwards, at once:
    wineserver -k would first save the registry (half a second or more)."""
    pids = prefix_processes(prefix)
    for pid in pids:
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGKILL)
    deadline = time.monotonic() + SERVER_TIMEOUT
    while any(running(pid) for pid in pids):
        if time.monotonic() > deadline:
            raise RuntimeError(f"processes of {prefix} did not end: {pids}")
        time.sleep(0.005)


def tree_state(root):
    """Every file and link under root: path -> [kind, size, mtime_ns] or the link's target."""
    state = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            st = os.lstat(path)
            if os.path.islink(path):
                state[rel] = ["link", os.readlink(path)]
            elif name in files:
                state[rel] = ["file", st.st_size, st.st_mtime_ns]
    return state


def wanted_stamp():
    return {"format": TEMPLATE_FORMAT, "wine": wine_version(),
            "settings": hashlib.sha256(fonts_reg() + DLL_OVERRIDES.encode()).hexdigest()}


def start_time(pid):
    """When process `pid` started (clock ticks after boot), or None when it has ended."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[19]) if fields[0] != "Z" else None
    except (OSError, IndexError, ValueError):
        return None


def sweep_stale_runs(runs):
    """Ends and removes the runs whose owner is gone without cleaning up (a run
    killed outright, as CTest does on its time-out)."""
    runs = os.path.abspath(runs)
    if not os.path.isdir(runs):
        return
    for name in os.listdir(runs):
        folder = os.path.join(runs, name)
        try:
            with open(os.path.join(folder, "owner")) as f:
                pid, started = (int(x) for x in f.read().split())
        except (OSError, ValueError):
            continue  # being made just now, or not ours
        if start_time(pid) == started:
            continue
        kill_prefix(os.path.join(folder, "prefix"))
        shutil.rmtree(folder, ignore_errors=True)
        print(f"removed the stale run {folder}")


def make_template(directory):
    """Makes the template prefix `directory` unless an up-to-date one is there."""
    require("wine", "wineboot", "wineserver")
    directory = os.path.abspath(directory)
    parent = os.path.dirname(directory)
    os.makedirs(parent, exist_ok=True)
    record = directory + ".json"
    with open(directory + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        sweep_stale_runs(os.path.join(parent, "runs"))
        stamp = wanted_stamp()
        if os.path.isdir(directory) and os.path.exists(record):
            with open(record) as f:
                if json.load(f).get("stamp") == stamp:
                    print(f"template {directory} is up to date ({stamp['wine']})")
                    return
        started = time.monotonic()
        shutil.rmtree(directory, ignore_errors=True)
        with contextlib.suppress(FileNotFoundError):
            os.remove(record)
        work = tempfile.mkdtemp(prefix="template-", dir=parent)
        try:
            prefix, home = os.path.join(work, "prefix"), os.path.join(work, "home")
            os.mkdir(home)
            env = base_environment(prefix, home)
            try:
                run_quietly(["wineboot", "-i"], env, BOOT_TIMEOUT, "wineboot -i")
                reg = os.path.join(work, "cjk-fonts.reg")
                with open(reg, "wb") as f:
                    f.write(fonts_reg())
                run_quietly(["wine", "regedit", "/S", "Z:" + reg.replace("/", "\\")], env, BOOT_TIMEOUT,
                            "regedit")
            finally:
                stop_server(env)
            with open(os.path.join(prefix, "user.reg"), encoding="utf-8", errors="replace") as f:
                if "Wine\\\\Fonts\\\\Replacements" not in f.read():
                    raise RuntimeError("the font replacements did not reach user.reg")
            unlink_home(prefix)
            os.rename(prefix, directory)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        with open(record, "w") as f:
            json.dump({"stamp": stamp, "files": tree_state(directory)}, f)
        print(f"template {directory} made in {time.monotonic() - started:.1f} s ({stamp['wine']})")


def unlink_home(prefix):
    """Wine links the user's shell folders to $HOME: plain folders instead, each
    with a file in it so that Wine, which replaces only an empty folder, leaves
    them be."""
    users = os.path.join(prefix, "drive_c", "users")
    for folder, dirs, _ in os.walk(users):
        for name in dirs:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                os.remove(path)
                os.mkdir(path)
                with open(os.path.join(path, "desktop.ini"), "wb"):
                    pass


def check_template(directory):
    """Fails when a file of the template changed since it was made."""
    directory = os.path.abspath(directory)
    with open(directory + ".json") as f:
        recorded = json.load(f)["files"]
    now = tree_state(directory)
    changed = sorted(k for k in set(recorded) | set(now) if recorded.get(k) != now.get(k))
    escaping = [k for k, v in now.items() if v[0] == "link" and k.startswith("drive_c")]
    if changed or escaping:
        for k in changed:
            print(f"changed: {k}: {recorded.get(k)} -> {now.get(k)}", file=sys.stderr)
        for k in escaping:
            print(f"link out of the prefix: {k} -> {now[k][1]}", file=sys.stderr)
        return 1
    print(f"template {directory}: {len(now)} entries unchanged")
    return 0


def copy_prefix(template, target):
    """A private copy of `template` (see READ_ONLY_KINDS)."""
    os.mkdir(target)
    for folder, dirs, files in os.walk(template):
        rel = os.path.relpath(folder, template)
        out = os.path.join(target, rel) if rel != "." else target
        for name in dirs:
            src, dst = os.path.join(folder, name), os.path.join(out, name)
            if os.path.islink(src):
                os.symlink(os.readlink(src), dst)
            else:
                os.mkdir(dst)
        for name in files:
            src, dst = os.path.join(folder, name), os.path.join(out, name)
            if os.path.islink(src):
                os.symlink(os.readlink(src), dst)
            elif os.path.splitext(name)[1].lower() in READ_ONLY_KINDS:
                os.link(src, dst)
            else:
                shutil.copy2(src, dst)


def start_xvfb(folder, width=1024, height=768, depth=24):
    """A private Xvfb; returns (process, display)."""
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x{depth}", "-nolisten", "tcp",
         "-noreset", "-auth", os.path.join(folder, "xauth")],
        pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()  # Xvfb writes it once it takes clients
    if not number:
        proc.kill()
        proc.wait()
        raise RuntimeError("Xvfb did not start")
    return proc, ":" + number


def first_synthetic_key(display):
    """One key (Shift, alone) through XTEST before any client connects. The
    first key from a new device makes the server change the core keyboard's
    map and tell every client; Wine's X11 driver re-reads the keymap then,
    and a synthetic key sent meanwhile can be lost. After this one, every
    later synthetic key comes from the device used last."""
    r = subprocess.run(["xdotool", "key", "Shift_L"], env=dict(os.environ, DISPLAY=display),
                       capture_output=True, timeout=SERVER_TIMEOUT)
    if r.returncode != 0:
        raise RuntimeError(f"xdotool could not send a key: {r.stderr.decode(errors='replace')}")


def start_window_manager(env):
    """openbox on the run's display, once it has taken over the screen (it
    owns the WM_S0 selection then)."""
    proc = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + SERVER_TIMEOUT
    while subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True,
                         text=True).stdout.find("window id") < 0:
        if proc.poll() is not None or time.monotonic() > deadline:
            proc.kill()
            proc.wait()
            raise RuntimeError("openbox did not start")
        time.sleep(0.02)
    return proc


class Prefix:
    """A private copy of the template prefix with a warm wineserver, for one test.

        with Prefix(x=True) as p:
            p.wine(["C:\\\\path\\\\program.exe"])          # waits, returns CompletedProcess
            proc = p.start(["program.exe"])           # or runs it beside the caller

    Leaving the block ends every Wine process of the prefix, the X server,
    and removes the folder (kept with keep=True or WINE_RUN_KEEP=1).
    """

    def __init__(self, template=None, x=False, name="run", keep=None, lang=None, screen=(1024, 768, 24), dpi=None,
                 wm=False, unmanaged=False):
        self.template = os.path.abspath(template or os.environ.get("WINE_TEMPLATE") or default_template())
        self.x, self.screen, self.name, self.lang, self.dpi, self.wm = x, screen, name, lang, dpi, wm
        self.unmanaged = unmanaged
        self.keep = keep if keep is not None else os.environ.get("WINE_RUN_KEEP") == "1"
        self.folder = self.prefix = self.home = self.display = None
        self.xvfb = None
        self.window_manager = None
        self.env = None
        self.timings = {}

    def __enter__(self):
        require("wine", "wineserver", *(("Xvfb", "xdotool") if self.x else ()),
                *(("openbox", "xprop") if self.wm else ()))
        runs = os.path.join(os.path.dirname(self.template), "runs")
        os.makedirs(runs, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix=self.name + "-", dir=runs)
        with open(os.path.join(self.folder, "owner"), "w") as f:
            f.write(f"{os.getpid()} {start_time(os.getpid())}")
        try:
            t0 = time.monotonic()
            self.prefix, self.home = os.path.join(self.folder, "prefix"), os.path.join(self.folder, "home")
            copy_prefix(self.template, self.prefix)
            os.makedirs(os.path.join(self.home, "run"), mode=0o700)
            t1 = time.monotonic()
            if self.x:
                self.xvfb, self.display = start_xvfb(self.folder, *self.screen)
                first_synthetic_key(self.display)
            self.env = base_environment(self.prefix, self.home, self.display, self.lang)
            if self.wm:
                self.window_manager = start_window_manager(self.env)
            t2 = time.monotonic()
            # Persistent for a while after its last process, so that a killed
            # run does not leave a server behind for long.
            run_quietly(["wineserver", "-p10"], self.env, SERVER_TIMEOUT, "wineserver -p")
            run_quietly(["wine", "cmd", "/c", "exit", "0"], self.env, BOOT_TIMEOUT, "Wine's first start")
            # Settings read by every process started after them.
            if self.dpi:
                run_quietly(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                             "REG_DWORD", "/d", str(self.dpi), "/f"], self.env, BOOT_TIMEOUT, "LogPixels")
            if self.unmanaged:
                run_quietly(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N",
                             "/f"], self.env, BOOT_TIMEOUT, "Managed")
            t3 = time.monotonic()
            self.timings = {"copy": t1 - t0, "xvfb": t2 - t1, "warm-up": t3 - t2}
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        t0 = time.monotonic()
        if self.prefix is not None:
            kill_prefix(self.prefix)
        if self.window_manager is not None:
            self.window_manager.kill()
            self.window_manager.wait()
        if self.xvfb is not None:
            self.xvfb.terminate()
            with contextlib.suppress(subprocess.TimeoutExpired):
                self.xvfb.wait(timeout=10)
            if self.xvfb.poll() is None:
                self.xvfb.kill()
                self.xvfb.wait()
        if self.folder and not self.keep:
            shutil.rmtree(self.folder, ignore_errors=True)
        elif self.folder:
            print(f"winerun: kept {self.folder}", file=sys.stderr)
        self.timings["stop"] = time.monotonic() - t0
        return False

    def windows_path(self, path):
        """A Unix path as Wine's drive Z: sees it."""
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def drive_c(self, *parts):
        """The Unix path of C:\\<parts> in this prefix."""
        return os.path.join(self.prefix, "drive_c", *parts)

    def start(self, args, **popen):
        """Starts `wine ARGS` in this prefix and returns the Popen."""
        popen.setdefault("env", self.env)
        return subprocess.Popen(["wine"] + list(args), **popen)

    def wine(self, args, timeout=120, **run):
        """Runs `wine ARGS` in this prefix to its end (TimeoutExpired after `timeout`)."""
        run.setdefault("env", self.env)
        run.setdefault("capture_output", True)
        return subprocess.run(["wine"] + list(args), timeout=timeout, **run)

    def registry_export(self, key):
        """The text of `regedit /E` for key (UTF-16 decoded), or None without the key."""
        out = os.path.join(self.folder, "export.reg")
        with contextlib.suppress(FileNotFoundError):
            os.remove(out)
        self.wine(["regedit", "/E", self.windows_path(out), key], timeout=30)
        if not os.path.exists(out):
            return None
        with open(out, "rb") as f:
            return f.read().decode("utf-16")


def default_template():
    """A template for runs without WINE_TEMPLATE: one per user in the temporary folder."""
    directory = os.path.join(tempfile.gettempdir(), f"dorvessa-wine-{os.getuid()}", "template")
    make_template(directory)
    return directory


class Stopped(Exception):
    pass


def on_signal(signum, _frame):
    raise Stopped(signal.Signals(signum).name)


def run(args):
    # CTest ends a test that runs too long with SIGTERM: the prefix's Wine
    # processes and X server end with it.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, on_signal)
    status = 125
    try:
        screen = tuple(int(v) for v in args.screen.split("x")) + (24,)
        with Prefix(x=args.x or args.wm, name=os.path.splitext(os.path.basename(args.program[0]))[0],
                    dpi=args.dpi, screen=screen, wm=args.wm, unmanaged=args.unmanaged) as p:
            proc = p.start(args.program)
            try:
                status = proc.wait(timeout=args.timeout)
            except subprocess.TimeoutExpired:
                print(f"winerun: {args.program[0]} did not end within {args.timeout:g} s", file=sys.stderr)
                status = 124
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
        if os.environ.get("WINE_RUN_TIMINGS") == "1":
            print("winerun: " + " ".join(f"{k}={v:.3f}s" for k, v in p.timings.items()), file=sys.stderr)
    except Stopped as e:
        print(f"winerun: stopped by {e}", file=sys.stderr)
        status = 130
    except RuntimeError as e:
        print(f"winerun: {e}", file=sys.stderr)
    return status


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    t = sub.add_parser("template", help="make the template prefix DIR unless it is up to date")
    t.add_argument("directory")
    c = sub.add_parser("check", help="fail when the template DIR changed since it was made")
    c.add_argument("directory")
    r = sub.add_parser("run", help="run PROGRAM under Wine in a copy of $WINE_TEMPLATE")
    r.add_argument("--x", action="store_true", help="give the run its own Xvfb server")
    r.add_argument("--wm", action="store_true", help="with --x: run openbox as the window manager")
    r.add_argument("--unmanaged", action="store_true",
                   help="with --x: Wine places and focuses its windows itself, no window manager takes them")
    r.add_argument("--dpi", type=int, help="dots per inch of the display (LogPixels; 192 is 200 %%)")
    r.add_argument("--screen", default="1024x768", help="size of the Xvfb screen with --x (WIDTHxHEIGHT)")
    r.add_argument("--timeout", type=float, default=float(os.environ.get("WINE_RUN_TIMEOUT", 300)))
    r.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if args.command == "template":
        make_template(args.directory)
        return 0
    if args.command == "check":
        return check_template(args.directory)
    if args.program and args.program[0] == "--":
        args.program = args.program[1:]
    if not args.program:
        parser.error("run: no program")
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
