#!/usr/bin/python3
"""Start-up and peak working set of the Windows game against a minimal Win32
window and against its own main window written the plain Win32 way, all
under Wine in one private Xvfb, in one run.

Usage: bench/win32/startup.py BUILD_DIR [TRIPLES]

BUILD_DIR is a Windows build (cmake/mingw-w64-x86_64.cmake). The programs,
in BUILD_DIR/bench/win32/:
  startup_game.exe     the game with a first-paint watch;
  startup_content.exe  the content floor: the game's main window (menu bar,
                       photograph and logo decoded by WIC and stretched with
                       HALFTONE, the captions drawn with DrawTextW) written
                       the plain Win32 way, without the game's frame;
  label_window.exe     the minimal window: the game's client size with one
                       Chinese label.
All have the game's manifest, report their first complete paint on standard
output and then close (first_paint.h).

One Wine prefix (a copy of the build's template, tests/wine/winerun.py) with
its wineserver warmed up, one Xvfb 1024x768x24. After one unmeasured run of
each program, TRIPLES rounds (default 10, at least 8) run the three one
after the other: game, content floor, minimal window. For each run: the time
from starting `wine PROGRAM` to the program's report of its first paint
(taken by this script when the line arrives), and the peak working set the
program reports at its exit (PROCESS_MEMORY_COUNTERS.PeakWorkingSetSize;
under Wine the peak resident size of the process, Wine's own libraries
included). Prints the medians and, against the goals,
  startup_ratio=                 game over minimal window (at most 1.5)
  peak_working_set_diff_mib=     game minus minimal window
  content_ratio=                 game over content floor (at most 1.0)
  content_working_set_diff_mib=  game minus content floor (at most 2)
and the content floor's own ratio to the minimal window. Until the game is
built for Windows, the references run alone and the game is reported
missing.

Exits 0 after printing the figures, non-zero when something could not be
measured.
"""

import os
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "wine"))
import winerun  # noqa: E402

RUN_TIMEOUT = 60


def fields(line):
    return dict(kv.split("=", 1) for kv in line.split()[1:] if "=" in kv)


def run_once(prefix, program):
    """One start: (ms to the first paint, ms since process creation, peak working set KiB)."""
    t0 = time.monotonic()
    proc = prefix.start([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    painted = None
    paint_ms = None
    out = b""
    deadline = t0 + RUN_TIMEOUT
    try:
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError(f"{program}: no end within {RUN_TIMEOUT} s; output {out!r}")
            ready, _, _ = select.select([proc.stdout], [], [], left)
            if not ready:
                continue
            chunk = os.read(proc.stdout.fileno(), 4096)
            if not chunk:
                break
            if paint_ms is None and b"painted " in out + chunk:
                paint_ms = (time.monotonic() - t0) * 1000
            out += chunk
        status = proc.wait(timeout=RUN_TIMEOUT)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    lines = out.decode(errors="replace").splitlines()
    painted = next((fields(l) for l in lines if l.startswith("painted ")), None)
    exited = next((fields(l) for l in lines if l.startswith("exit ")), None)
    if status != 0 or painted is None or exited is None:
        raise RuntimeError(f"{program}: status {status}, output {out!r}")
    return paint_ms, float(painted["since_creation_ms"]), int(exited["peak_working_set_kib"])


# The goals: the game's start at most this many times the minimal window's
# and at most the content floor's; its working set at most this much over the
# content floor's.
STARTUP_GOAL = 1.5
CONTENT_GOAL = 1.0
CONTENT_MEMORY_GOAL_MIB = 2.0


def median(runs, field):
    return statistics.median(run[field] for run in runs)


def verdict(value, goal):
    return "met" if value <= goal else "missed"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    if rounds < 8:
        sys.exit("startup.py: at least 8 rounds")
    bench = os.path.join(build, "bench", "win32")
    game = os.path.join(bench, "startup_game.exe")
    references = [("content", os.path.join(bench, "startup_content.exe")),
                  ("minimal", os.path.join(bench, "label_window.exe"))]
    for _, program in references:
        if not os.path.exists(program):
            sys.exit(f"startup.py: {program} is missing; build the Windows benchmarks first")
    have_game = os.path.exists(game)
    programs = ([("game", game)] if have_game else []) + references

    template = os.path.join(build, "wine", "template")
    winerun.make_template(template)
    results = {name: [] for name, _ in programs}
    with winerun.Prefix(template=template, x=True, name="startup") as prefix:
        for name, program in programs:  # unmeasured: page cache, font cache, Wine's first window
            run_once(prefix, program)
        for _ in range(rounds):
            for name, program in programs:
                results[name].append(run_once(prefix, program))

    print(f"Wine ({winerun.wine_version()}) in Xvfb 1024x768x24, one warm prefix, "
          f"{rounds} rounds of {len(programs)} after one unmeasured run each")
    header = f"{'':40}" + "".join(f"{name:>12}" for name, _ in programs)
    print(header)

    def row(label, pick, fmt):
        print(f"{label:40}" + "".join(fmt(pick(results[name])) for name, _ in programs))

    row("start to first paint, median (ms)", lambda r: median(r, 0), lambda v: f"{v:12.1f}")
    row("start to first paint, min..max (ms)", lambda r: (min(x[0] for x in r), max(x[0] for x in r)),
        lambda v: f"{v[0]:7.0f}..{v[1]:<4.0f}")
    row("process creation to paint, median (ms)", lambda r: median(r, 1), lambda v: f"{v:12.1f}")
    row("peak working set, median (MiB)", lambda r: median(r, 2) / 1024, lambda v: f"{v:12.1f}")
    print()
    c, m = results["content"], results["minimal"]
    print(f"content floor over the minimal window: {median(c, 0) / median(m, 0):.2f} x, "
          f"{(median(c, 2) - median(m, 2)) / 1024:+.1f} MiB")
    if not have_game:
        print(f"game: missing ({game} is not built: the Win32 frame does not exist yet); references only")
        return 0
    g = results["game"]
    ratio = median(g, 0) / median(m, 0)
    memory = (median(g, 2) - median(m, 2)) / 1024
    content_ratio = median(g, 0) / median(c, 0)
    content_memory = (median(g, 2) - median(c, 2)) / 1024
    print(f"startup_ratio={ratio:.2f}  (goal at most {STARTUP_GOAL}: {verdict(ratio, STARTUP_GOAL)})")
    print(f"peak_working_set_diff_mib={memory:.1f}")
    print(f"content_ratio={content_ratio:.2f}  (goal at most {CONTENT_GOAL}: {verdict(content_ratio, CONTENT_GOAL)})")
    print(f"content_working_set_diff_mib={content_memory:.1f}  "
          f"(goal at most {CONTENT_MEMORY_GOAL_MIB:g}: {verdict(content_memory, CONTENT_MEMORY_GOAL_MIB)})")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as e:
        sys.exit(f"startup.py: {e}")
