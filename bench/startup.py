#!/usr/bin/env python3
"""Start-up, memory and idle figures of the game under a real X server.

Usage: bench/startup.py BUILD_DIR [RUNS] [SCALES]

Starts a private Xvfb, then, at each screen scale of SCALES (comma-separated,
default 1,2; given to every program as QT_SCALE_FACTOR), runs in turn
bench/startup_game (the game with a first-paint watch),
bench/startup_minimal (one QLabel with a Chinese text, of the game's client
size, 371 x 303: the floor of any Qt Widgets program that shows Chinese) and
bench/startup_content (the game's main window, its menus, pictures and
captions, in plain Qt widgets: the floor of a Qt program that shows what the
game shows), RUNS times each (default 15) after one unmeasured warm-up run
of each. It prints for each the median time from process start to the first
complete paint and the median peak resident memory (the children's maximum
RSS from wait4), the game's ratio and difference to the minimal program
against the goals, and, for information, the game's ratio to the content
reference and that reference's to the minimal program.

All draw with the game's declared fonts only: the fontconfig set-up the
build makes for the tests (BUILD_DIR/test-fonts), so other fonts on the
machine change no figure.

Then the idle figure, at scale 1: the shipped program (BUILD_DIR/dorvessa)
and the minimal program are started, left untouched for 10 s once their
windows are up, and the CPU time each used meanwhile (utime + stime from
/proc/PID/stat) is printed.

Exits 0 after printing the figures; non-zero only when something could not
be measured (a probe that failed, no X server).
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

IDLE_SECONDS = 10
# The goals: start-up at most this many times the minimal program's, by scale
# (other scales are measured against the scale-2 goal), and peak resident
# memory at most this much over it at scale 1.
STARTUP_GOAL = {"1": 1.15, "2": 1.25}
RSS_GOAL_MIB = 5.0
CLK_TCK = os.sysconf("SC_CLK_TCK")


def start_xvfb(workdir):
    """Starts Xvfb on a display number it picks itself; returns (proc, display)."""
    if shutil.which("Xvfb") is None:
        sys.exit("startup.py: Xvfb is not installed (package xvfb)")
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
         "-auth", os.path.join(workdir, "xauth")],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()
    if not number:
        proc.kill()
        sys.exit("startup.py: Xvfb did not start")
    return proc, ":" + number


SETTINGS = {}  # QT_SCALE_FACTOR and FONTCONFIG_FILE for every program started


def environment(display, **extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "BENCH_AFTER_PAINT")}
    env["DISPLAY"] = display
    env.update(SETTINGS)
    env.update(extra)
    return env


def run_probe(program, display):
    """One start-up: returns (first paint ms, peak RSS KiB)."""
    t0 = time.monotonic_ns()  # CLOCK_MONOTONIC, as the probe reads it
    proc = subprocess.Popen([program], env=environment(display, BENCH_T0_NS=str(t0)),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    out = proc.stdout.read().decode()
    err = proc.stderr.read().decode()
    fields = dict(kv.split("=") for line in out.splitlines() for kv in line.split() if "=" in kv)
    if proc.returncode != 0 or "first_paint_ms" not in fields:
        sys.exit(f"startup.py: {program} failed (status {proc.returncode}): {out}{err}")
    return float(fields["first_paint_ms"]), usage.ru_maxrss


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        rest = f.read().rsplit(")", 1)[1].split()
    return int(rest[11]) + int(rest[12])  # fields 14 and 15: utime, stime


def window_up(display, title):
    """Waits (at most 20 s) until a window with `title` is mapped."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                           env=environment(display), capture_output=True, text=True)
        if r.returncode == 0 and r.stdout.strip():
            return True
        time.sleep(0.1)
    return False


def idle_cpu(program, display, title, extra_env):
    """CPU seconds `program` uses in IDLE_SECONDS with its window up, untouched."""
    proc = subprocess.Popen([program], env=environment(display, **extra_env),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not window_up(display, title):
            sys.exit(f"startup.py: the window of {program} did not come up")
        time.sleep(1)  # let the start-up finish its last events
        before = cpu_ticks(proc.pid)
        time.sleep(IDLE_SECONDS)
        after = cpu_ticks(proc.pid)
    finally:
        proc.terminate()
        proc.wait(timeout=10)
    return (after - before) / CLK_TCK


def measure(programs, display, runs):
    """Runs `programs` in turn, `runs` rounds after one warm-up run each: per
    program, its lists of first-paint ms and peak RSS KiB."""
    for program in programs:  # warm-up: font and shader caches, page cache
        run_probe(program, display)
    results = [([], []) for _ in programs]
    for _ in range(runs):
        for program, (ms_list, kib_list) in zip(programs, results):
            ms, kib = run_probe(program, display)
            ms_list.append(ms)
            kib_list.append(kib)
    return results


def verdict(met):
    return "MET" if met else "MISSED"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    scales = sys.argv[3].split(",") if len(sys.argv) > 3 else ["1", "2"]
    fonts = os.path.join(build, "test-fonts", "fonts.conf")
    if not os.path.exists(fonts):
        sys.exit(f"startup.py: {fonts} is missing; configure with tests on (the default)")
    game = os.path.join(build, "bench", "startup_game")
    minimal = os.path.join(build, "bench", "startup_minimal")
    content = os.path.join(build, "bench", "startup_content")
    shipped = os.path.join(build, "dorvessa")
    for p in (game, minimal, content, shipped):
        if not os.access(p, os.X_OK):
            sys.exit(f"startup.py: {p} is missing; build the benchmarks first")

    results = {}
    with tempfile.TemporaryDirectory() as workdir:
        xvfb, display = start_xvfb(workdir)
        try:
            for scale in scales:
                SETTINGS.update(QT_SCALE_FACTOR=scale, FONTCONFIG_FILE=fonts)
                results[scale] = measure([game, minimal, content], display, runs)
            SETTINGS.update(QT_SCALE_FACTOR="1")
            idle_game = idle_cpu(shipped, display, "Dorvessa", {})
            idle_minimal = idle_cpu(minimal, display, "startup_minimal", {"BENCH_AFTER_PAINT": "stay"})
        finally:
            xvfb.terminate()
            xvfb.wait(timeout=10)

    print(f"Xvfb 1024x768x24, {runs} runs each at every scale, alternating, after one warm-up run each")
    print(f"{'':34} {'game':>10} {'minimal':>10} {'content':>10}")
    lines = []
    for scale, ((g_ms, g_kib), (m_ms, m_kib), (c_ms, c_kib)) in results.items():
        gm, mm, cm = statistics.median(g_ms), statistics.median(m_ms), statistics.median(c_ms)
        gk, mk, ck = statistics.median(g_kib), statistics.median(m_kib), statistics.median(c_kib)
        print(f"{'scale ' + scale + ': first paint, median (ms)':34} {gm:10.1f} {mm:10.1f} {cm:10.1f}")
        print(f"{'scale ' + scale + ': first paint, min..max (ms)':34} "
              f"{min(g_ms):4.0f}..{max(g_ms):<5.0f} {min(m_ms):4.0f}..{max(m_ms):<5.0f} "
              f"{min(c_ms):4.0f}..{max(c_ms):<5.0f}")
        print(f"{'scale ' + scale + ': peak RSS, median (MiB)':34} {gk / 1024:10.1f} {mk / 1024:10.1f} "
              f"{ck / 1024:10.1f}")
        goal = STARTUP_GOAL.get(scale, STARTUP_GOAL["2"])
        lines.append(f"scale={scale} startup_ratio={gm / mm:.2f} goal<={goal} {verdict(gm / mm <= goal)}")
        diff = (gk - mk) / 1024
        if scale == "1":
            lines.append(f"scale={scale} peak_rss_diff_mib={diff:+.1f} goal<=+{RSS_GOAL_MIB:g} "
                         f"{verdict(diff <= RSS_GOAL_MIB)}")
        else:
            lines.append(f"scale={scale} peak_rss_diff_mib={diff:+.1f}")
        lines.append(f"scale={scale} startup_ratio_to_content={gm / cm:.2f} "
                     f"content_to_minimal={cm / mm:.2f}")
    print(f"{'CPU in {} s idle, scale 1 (s)'.format(IDLE_SECONDS):34} {idle_game:10.2f} {idle_minimal:10.2f}")
    print()
    for line in lines:
        print(line)
    print(f"idle_cpu_s={idle_game:.2f} goal=0 {verdict(idle_game == 0)}")


if __name__ == "__main__":
    main()
