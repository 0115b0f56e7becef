#!/usr/bin/python3
"""The programs and Python modules a test needs, and what to install for them.

A test whose tool is missing fails: the tools come with the groups of
scripts/packages.txt that ./test.sh installs, so a missing one is a broken
set-up, never a reason to skip. `require` ends the process with status 1 and
a message naming each missing tool, its Debian package and that package's
group.

    required_tools.py TOOL... [-- COMMAND ARGS...]

checks the tools from the command line ("module:NAME" is a Python module)
and then, when all are there, runs COMMAND in place of itself.
"""

import importlib.util
import os
import shutil
import sys

PACKAGES_TXT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "packages.txt")

# The Debian package that brings each program or Python module the tests
# use. ("import" is ImageMagick's.)
PACKAGE = {
    "Xvfb": "xvfb",
    "xdotool": "xdotool",
    "import": "imagemagick",
    "xprop": "x11-utils",
    "xwininfo": "x11-utils",
    "xrdb": "x11-xserver-utils",
    "setxkbmap": "x11-xkb-utils",
    "dbus-daemon": "dbus-daemon",
    "openbox": "openbox",
    "weston": "weston",
    "weston-debug": "weston",
    "gdb": "gdb",
    "gio": "libglib2.0-bin",
    "appstreamcli": "appstream",
    "desktop-file-validate": "desktop-file-utils",
    "dpkg-buildpackage": "dpkg-dev",
    "dpkg-parsechangelog": "dpkg-dev",
    "lintian": "lintian",
    "wine": "wine",
    "wineserver": "wine",
    "wineboot": "wine",
    "makensis": "nsis",
    "x86_64-w64-mingw32-g++-posix": "g++-mingw-w64-x86-64-posix",
    "x86_64-w64-mingw32-windres": "g++-mingw-w64-x86-64-posix",
    "x86_64-w64-mingw32-objdump": "g++-mingw-w64-x86-64-posix",
    "x86_64-w64-mingw32-strip": "g++-mingw-w64-x86-64-posix",
    "g++": "g++",
    "readelf": "binutils",
    "stress-ng": "stress-ng",
    "module:PIL": "python3-pil",
    "module:pyatspi": "python3-pyatspi",
    "module:fontTools": "python3-fonttools",
}


def group_of(package):
    """The group of scripts/packages.txt that names `package`, or None."""
    group = None
    with open(PACKAGES_TXT, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line.startswith("[") and line.endswith("]"):
                group = line[1:-1].strip()
            elif package in line.split():
                return group
    return None


def present(tool):
    if tool.startswith("module:"):
        return importlib.util.find_spec(tool[len("module:"):]) is not None
    return shutil.which(tool) is not None


def missing_message(tool):
    what = f"the Python module {tool[len('module:'):]}" if tool.startswith("module:") else tool
    package = PACKAGE.get(tool)
    if package is None:
        return f"{what} is missing"
    group = group_of(package)
    where = f"group {group} of scripts/packages.txt" if group else "no group of scripts/packages.txt (add it)"
    return f"{what} is missing: package {package}, {where}"


def require(*tools):
    """Ends the process with status 1 unless every tool is there (see module
    comment); "module:NAME" names a Python module."""
    missing = [t for t in tools if not present(t)]
    if missing:
        for tool in missing:
            print(f"FAILED: {missing_message(tool)}", file=sys.stderr)
        print("scripts/setup.sh installs every group (./test.sh runs it)", file=sys.stderr)
        sys.exit(1)


def main(argv):
    tools, command = argv, []
    if "--" in argv:
        tools, command = argv[:argv.index("--")], argv[argv.index("--") + 1:]
    require(*tools)
    if command:
        os.execvp(command[0], command)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
