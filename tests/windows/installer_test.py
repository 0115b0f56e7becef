#!/usr/bin/python3
"""The Windows packages under Wine: the installer installs silently for the user
alone (program, uninstaller, Start-menu shortcut, uninstall entry; nothing
outside the user's profile) and its silent uninstaller takes all of it away
again; the .zip holds the program and a Chinese read-me Notepad shows right.

Usage: installer_test.py FOLDER
FOLDER holds dorvessa.exe (the game as packaged: stripped), the .zip and the
installer (packaging/windows/CMakeLists.txt). Runs in a Wine prefix of its
own (tests/wine/winerun.py, WINE_TEMPLATE).
"""

import glob
import os
import re
import struct
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
import winerun  # noqa: E402

FOLDER = sys.argv[1]
PROGRAM = os.path.join(FOLDER, "dorvessa.exe")
INSTALLER = glob.glob(os.path.join(FOLDER, "*-setup.exe"))
ZIP = glob.glob(os.path.join(FOLDER, "*.zip"))

UNINSTALL_KEY = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dorvessa"
INSTALL_DIR = r"C:\users\root\AppData\Local\Programs\Dorvessa"
SHORTCUT = ("users", "root", "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs", "情侣骰子.lnk")
UNINSTALL_TIMEOUT = 60
STEP_TIMEOUT = 40  # each Wine command; the test's whole ceiling is CTest's 300 s

# Keys Wine itself writes while programs with windows run (its cache of the
# system parameters): not the installer's doing.
WINE_OWN_KEYS = re.compile(r"^\[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def reg_values(text):
    """The values of an exported key: name -> string, or int for dwords."""
    values = {}
    for m in re.finditer(r'^"([^"]+)"=(?:"((?:[^"\\]|\\.)*)"|dword:([0-9a-f]{8}))\r?$', text, re.M):
        values[m[1]] = int(m[3], 16) if m[3] else m[2].replace('\\"', '"').replace("\\\\", "\\")
    return values


def registry_without_wine_noise(text):
    """An export split into keys, without the keys Wine keeps for itself."""
    keys = re.split(r"\r?\n(?=\[)", text)
    return {k.strip() for k in keys if not WINE_OWN_KEYS.match(k)}


def tree(root):
    """Every folder and file under root, relative, folders ending in '/'."""
    out = set()
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        for d in dirs:
            out.add(os.path.normpath(os.path.join(rel, d)) + "/")
        for f in files:
            out.add(os.path.normpath(os.path.join(rel, f)))
    return out


def pe_machine(path):
    data = read(path)
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[offset:offset + 4] == b"PE\0\0"
    return struct.unpack_from("<H", data, offset + 4)[0]


class InstallerTest(unittest.TestCase):
    def test_installer_is_64_bit_and_asks_for_no_rights(self):
        self.assertEqual(len(INSTALLER), 1, INSTALLER)
        # Debian's Wine has no 32-bit side: a 32-bit stub would install nothing
        # and still exit 0.
        self.assertEqual(pe_machine(INSTALLER[0]), 0x8664)
        self.assertIn(b'level="asInvoker"', read(INSTALLER[0]))

    def test_silent_install_then_silent_uninstall_leaves_nothing(self):
        with winerun.Prefix(name="installer") as p:
            drive_c = p.drive_c()
            before_files = tree(drive_c)
            before_hkcu = registry_without_wine_noise(p.registry_export("HKEY_CURRENT_USER"))
            before_hklm = p.registry_export(r"HKEY_LOCAL_MACHINE\Software")

            r = p.wine([p.windows_path(INSTALLER[0]), "/S"], timeout=STEP_TIMEOUT)
            self.assertEqual(r.returncode, 0, r.stderr)

            # The files, for this user only.
            installed = p.drive_c("users", "root", "AppData", "Local", "Programs", "Dorvessa")
            self.assertEqual(read(os.path.join(installed, "dorvessa.exe")), read(PROGRAM))
            self.assertEqual(sorted(os.listdir(installed)), ["dorvessa.exe", "uninstall.exe"])
            new = tree(drive_c) - before_files
            self.assertTrue(all(f.startswith("users/root/") for f in new), sorted(new))
            self.assertEqual(p.registry_export(r"HKEY_LOCAL_MACHINE\Software"), before_hklm,
                             "a per-user install writes nothing under HKLM")

            # The Start-menu shortcut, to the installed program.
            link = read(p.drive_c(*SHORTCUT))
            self.assertEqual(link[:4], b"L\0\0\0", "not a shell link")
            target = INSTALL_DIR + r"\dorvessa.exe"
            self.assertTrue(target.encode("utf-16-le") in link or target.encode() in link,
                            "the shortcut does not name " + target)

            # The entry in the list of installed programs.
            entry = reg_values(p.registry_export(UNINSTALL_KEY) or "")
            uninstaller = INSTALL_DIR + r"\uninstall.exe"
            expected = {
                "DisplayName": "情侣骰子",
                "Publisher": "Mibbet",
                "DisplayIcon": INSTALL_DIR + r"\dorvessa.exe,0",
                "InstallLocation": INSTALL_DIR,
                "UninstallString": f'"{uninstaller}"',
                "QuietUninstallString": f'"{uninstaller}" /S',
                "NoModify": 1,
                "NoRepair": 1,
            }
            for name, value in expected.items():
                self.assertEqual(entry.get(name), value, name)
            self.assertRegex(entry.get("DisplayVersion", ""), r"^\d+\.\d+")
            self.assertGreaterEqual(entry.get("EstimatedSize", 0), len(read(PROGRAM)) // 1024)

            # Uninstall as the system's list would, quietly. The uninstaller
            # returns at once and goes on from a copy of itself in %TEMP%:
            # wait for every process it started to end.
            running = set(winerun.prefix_processes(p.prefix))
            command = re.fullmatch(r'"([^"]+)" (.*)', entry["QuietUninstallString"])
            r = p.wine([command[1]] + command[2].split(), timeout=STEP_TIMEOUT)
            self.assertEqual(r.returncode, 0, r.stderr)
            deadline = time.monotonic() + UNINSTALL_TIMEOUT
            while [pid for pid in set(winerun.prefix_processes(p.prefix)) - running if winerun.running(pid)]:
                self.assertLess(time.monotonic(), deadline, "the uninstaller did not end")
                time.sleep(0.05)

            self.assertIsNone(p.registry_export(UNINSTALL_KEY))
            self.assertEqual(registry_without_wine_noise(p.registry_export("HKEY_CURRENT_USER")), before_hkcu)
            # Only the uninstaller's running copy is left, in %TEMP%, and it
            # goes at the next restart, folder and all.
            left = tree(drive_c) - before_files
            self.assertTrue(all(f.startswith("users/root/Temp/~nsu") for f in left), sorted(left))
            self.assertEqual(before_files - tree(drive_c), set(), "removed what was there before")
            r = p.wine(["wineboot", "-r"], timeout=STEP_TIMEOUT)
            self.assertEqual(r.returncode, 0)
            self.assertEqual(tree(drive_c), before_files)


class ZipTest(unittest.TestCase):
    def test_holds_the_program_and_a_chinese_readme_for_notepad(self):
        self.assertEqual(len(ZIP), 1, ZIP)
        with zipfile.ZipFile(ZIP[0]) as z:
            self.assertIsNone(z.testzip())
            names = z.namelist()
            folder = os.path.splitext(os.path.basename(ZIP[0]))[0] + "/"
            self.assertEqual(sorted(names), [folder, folder + "README.txt", folder + "dorvessa.exe"])
            self.assertTrue(all(n.isascii() for n in names))
            self.assertEqual(z.read(folder + "dorvessa.exe"), read(PROGRAM))
            readme = z.read(folder + "README.txt")
        self.assertTrue(readme.startswith(b"\xef\xbb\xbf"), "no byte-order mark: Notepad may guess wrong")
        text = readme[3:].decode("utf-8")
        self.assertNotIn("\n", text.replace("\r\n", ""), "every line ends in CR LF")
        self.assertIn("情侣骰子", text)
        self.assertIn("dorvessa.exe", text)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
