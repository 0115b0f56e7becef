"""Takes a picture of every window of the game, the same on every run, so
that two builds can be compared pixel by pixel (tools/compare_pictures.py).

  /usr/bin/python3 tests/e2e/gallery.py PROGRAM OUT_DIR

runs PROGRAM in a private X server at scale 1 and at QT_SCALE_FACTOR=2 and
writes OUT_DIR/linux-<scale>x-<name>.png, each cropped to its X window:

  main-start              the main window just after start
  main-<kind>             after choosing intimate, chores, outing, quarrel
  about-box               菜单 > 关于
  usage-window            程序说明 > 使用说明, as it opens
  notes-window            程序说明 > 更新说明, as it opens
  main-roll-held          the roll button held before any kind is chosen:
                          its caption at 12 points, under the box that asks
                          for a kind
  no-kind-box             that box
  main-after-no-kind-box  the box dismissed (the release made while it was
                          up raised nothing: the caption stays at 12 points)
  main-roll-released      a press on the photograph released over the roll
                          button: its caption at 14 points

A roll's result is random, so no picture shows one. The pointer is away from
every window when a picture is taken, and a picture is taken once two
screenshots in a row agree. The information windows' text box has the focus
and a blinking caret: their pictures show it (see caret_shown). The 2x
screen is twice the size (2048x1536), so the larger windows fit on it.

Unless FONTCONFIG_FILE is set, the program sees the game's font packages
only, as the tests do (tests/fonts/fonts.cmake), so other fonts installed
on the machine change no picture. tests/windows/wine_gallery.py takes the
same pictures of dorvessa.exe under Wine.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import ImageChops  # noqa: E402

import xsession as xs  # noqa: E402
from e2e_test import BOX_TITLE, MARKERS, NOTES, ROLL, USAGE, MainWindowDriver, centre  # noqa: E402

KINDS = (("intimate", "情趣"), ("chores", "家务"), ("outing", "就餐游玩"), ("quarrel", "分歧吵架道歉"))
# A point of the photograph that no control covers, and where the roll
# button is pressed: near its top, where the box that comes up has its text
# (over its push button, the pointer could leave that in its hover look).
# Client coordinates.
PHOTOGRAPH = (40, 190)
ROLL_PRESS = (ROLL[0] + ROLL[2] // 2, ROLL[1] + 4)


def pin_fonts(folder):
    """Points FONTCONFIG_FILE (unless set) at a font set of the packages of
    the group [fonts] of scripts/packages.txt, made in `folder` by the
    tests' own fonts.cmake."""
    if os.environ.get("FONTCONFIG_FILE"):
        return
    root = os.path.join(HERE, "..", "..")
    packages, group = [], None
    with open(os.path.join(root, "scripts", "packages.txt")) as f:
        for line in f:
            line = line.split("#")[0].strip()
            if line.startswith("["):
                group = line.strip("[]")
            elif group == "fonts":
                packages += line.split()
    subprocess.run(["cmake", f"-DPROJECT_BINARY_DIR={folder}", f"-DDORVESSA_FONT_PACKAGES={';'.join(packages)}",
                    "-P", os.path.join(root, "tests", "fonts", "fonts.cmake")], check=True, capture_output=True)
    os.environ["FONTCONFIG_FILE"] = os.path.join(folder, "test-fonts", "fonts.conf")


def steady(s, window):
    """A screenshot of `window` once two in a row agree (no paint half done)."""
    last = [None]

    def same():
        shot = s.screenshot(window)
        agree = last[0] is not None and ImageChops.difference(shot, last[0]).getbbox() is None
        last[0] = shot
        return agree and shot
    return xs.wait_until(f"{window.title or 'the window'} to stay the same", same)


def caret_shown(s, window):
    """A screenshot of `window`, whose text box has the focus and a blinking
    caret, with the caret shown. Which of the two pictures a single
    screenshot catches depends on when it is taken: this waits until the
    picture has changed once and keeps the one that is darker where the
    two differ (the caret is dark on the white box)."""
    first = steady(s, window)
    second = xs.wait_until("the caret to blink", lambda: (
        shot := steady(s, window)) and ImageChops.difference(first, shot).getbbox() and shot)
    box = ImageChops.difference(first, second).getbbox()

    def darkness(shot):
        return -sum(sum(p) for p in shot.crop(box).getdata())
    return max((first, second), key=darkness)


class Gallery:
    """Takes the pictures in a session `s`. `start()` starts the game and
    returns its main window (the X window, for the picture) and its driver;
    `away` is a point of the screen outside every window."""

    def __init__(self, s, start, out_dir, prefix, away):
        self.s, self.start, self.out_dir, self.prefix, self.away = s, start, out_dir, prefix, away
        self.taken = []

    def take(self, window, name, caret=False):
        self.s.move(*self.away)
        path = os.path.join(self.out_dir, f"{self.prefix}-{name}.png")
        (caret_shown if caret else steady)(self.s, window).save(path, optimize=True)
        self.taken.append(path)

    def box(self, title, name):
        """The box titled `title` once its button is drawn, then dismissed."""
        box = self.s.wait_window(title)
        xs.wait_until("the box's button drawn", lambda: xs.find_button(self.s.screenshot(box)))
        self.take(box, name)
        self.s.key(box, "Return")
        self.s.wait_gone(title)

    def info_window(self, d, item, title, name):
        d.choose_menu(1, item)
        window = self.s.wait_window(title)
        self.s.move(*self.away)
        xs.wait_until(f"the text of {title}", lambda: sum(
            1 for p in self.s.screenshot(window).getdata() if max(p) < 100) > 500)
        self.take(window, name, caret=True)
        self.s.key(window, "Escape")
        self.s.wait_gone(title)

    def quit(self, main):
        self.s.key(main, "Escape")
        status = self.s.wait_exit()
        if status != 0:
            raise xs.E2EError(f"the program ended with status {status}")

    def take_all(self):
        s = self.s
        # First run: the windows of a game just started, then each kind chosen.
        main, d = self.start()
        self.take(main, "main-start")
        d.choose_menu(0, 0)
        self.box("注意", "about-box")
        self.info_window(d, 1, USAGE[0], "usage-window")
        self.info_window(d, 0, NOTES[0], "notes-window")
        for name, kind in KINDS:
            d.click(MARKERS[kind])
            xs.wait_until(f"only the {kind} marker filled", lambda: d.filled_markers() == {kind})
            self.take(main, f"main-{name}")
        self.quit(main)

        # Second run: the roll button pressed with no kind chosen. The caption
        # shrinks to 12 points and a box asks for a kind; the release made
        # while the box is up raises nothing, so the caption stays small
        # after it. A release over the button after a press on the
        # photograph then sets 14 points.
        main, d = self.start()
        start_width = xs.wait_until("the roll caption", d.steady_caption_width)
        s.press(*d.screen_point(*ROLL_PRESS))
        box = s.wait_window(BOX_TITLE)
        xs.wait_until("the box's button drawn", lambda: xs.find_button(s.screenshot(box)))
        self.take(main, "main-roll-held")
        s.release()
        self.box(BOX_TITLE, "no-kind-box")
        held = xs.wait_until("the small caption", lambda: (w := d.steady_caption_width() or 0)
                             and w < start_width - 10 and w)
        self.take(main, "main-after-no-kind-box")
        s.press(*d.screen_point(*PHOTOGRAPH))
        s.move(*d.screen_point(*centre(ROLL)))
        s.release()
        xs.wait_until("the caption to grow", lambda: (d.steady_caption_width() or 0) > held + 4)
        self.take(main, "main-roll-released")
        self.quit(main)
        return self.taken


def main(program, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    fonts = tempfile.mkdtemp(prefix="dorvessa-gallery-")
    try:
        pin_fonts(fonts)
        for scale in (1, 2):
            xs.SCREEN_W, xs.SCREEN_H = 1024 * scale, 768 * scale
            env = {"QT_SCALE_FACTOR": "2"} if scale == 2 else {}
            with xs.Session(program, extra_env=env) as s:
                def start():
                    window = s.start()
                    return window, MainWindowDriver(s, window, scale)
                for path in Gallery(s, start, out_dir, f"linux-{scale}x", (2, 2)).take_all():
                    print(path)
    finally:
        shutil.rmtree(fonts, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
