#!/usr/bin/python3
"""check.py against small programs built with every protection and with one
taken away at a time: it must pass the first and name what each of the
others lacks; and against build logs with a flag given twice or against a
protection.

    check_test.py [unittest arguments]   e.g. ElfTest BuildLogTest, or PeTest

ElfTest needs gcc and readelf, PeTest mingw-w64's g++ and objdump.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check.py")
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import required_tools  # noqa: E402

# A copy into a stack array (protected, and fortified: its size is known)
# and a formatted print.
PROGRAM = r"""
#include <stdio.h>
#include <string.h>
int main(int argc, char** argv) {
  char name[16];
  strcpy(name, argv[0]);
  printf("%s %d\n", name, argc);
  return 0;
}
"""


def check(*args):
    """check.py's exit status and what it printed on stderr."""
    r = subprocess.run([sys.executable, CHECK, *args], capture_output=True, text=True)
    return r.returncode, r.stderr


class Programs(unittest.TestCase):
    COMPILER = None
    HARDENED = []
    PROGRAM = "program"

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="hardening-check-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.source = os.path.join(self.dir, "program.cpp")
        with open(self.source, "w") as f:
            f.write(PROGRAM)

    def build(self, name, *extra):
        out = os.path.join(self.dir, name)
        subprocess.run([self.COMPILER, "-O2", *self.HARDENED, *extra, self.source, "-o", out], check=True)
        return out

    def assert_passes(self, *args):
        status, err = check(*args)
        self.assertEqual(status, 0, err)

    def assert_lacks(self, cases, kind):
        for flags, lacking in cases:
            with self.subTest(flags=flags):
                status, err = check(kind, self.build(self.PROGRAM, *flags.split()))
                self.assertEqual(status, 1, err)
                self.assertIn(lacking, err)


class ElfTest(Programs):
    COMPILER = "g++"
    HARDENED = ["-fstack-protector-strong", "-D_FORTIFY_SOURCE=2", "-fPIE", "-pie", "-Wl,-z,relro,-z,now"]

    def test_hardened_program_passes(self):
        self.assert_passes("elf", self.build("program"))

    def test_each_protection_taken_away_is_named(self):
        self.assert_lacks([
            ("-fno-pie -no-pie", "no PIE"),
            ("-Wl,-z,lazy", "no BIND_NOW"),
            ("-Wl,-z,norelro", "no GNU_RELRO"),
            ("-Wl,-z,execstack", "executable stack"),
            ("-fno-stack-protector", "no stack protector"),
            ("-U_FORTIFY_SOURCE", "no fortified function"),
        ], "elf")


class PeTest(Programs):
    COMPILER = "x86_64-w64-mingw32-g++-posix"
    PROGRAM = "program.exe"
    HARDENED = ["-fstack-protector-strong", "-D_FORTIFY_SOURCE=2", "-static",
                "-Wl,--dynamicbase,--high-entropy-va,--nxcompat"]

    def test_hardened_program_passes(self):
        self.assert_passes("pe", self.build("program.exe"))

    def test_each_protection_taken_away_is_named(self):
        self.assert_lacks([
            ("-Wl,--disable-dynamicbase", "without DYNAMIC_BASE"),
            ("-Wl,--disable-high-entropy-va", "without HIGH_ENTROPY_VA"),
            ("-Wl,--disable-nxcompat", "without NX_COMPAT"),
            # libssp linked all the same, for the fortified copy.
            ("-fno-stack-protector", "nothing compiled with the stack protector"),
            ("-U_FORTIFY_SOURCE", "no fortified function"),
        ], "pe")

    def test_a_dll_beyond_the_list_is_named(self):
        # libssp's own guard is seeded through advapi32.
        program = self.build("program.exe")
        self.assert_passes("pe", program, "--imports", "KERNEL32.dll,msvcrt.dll,ADVAPI32.dll")
        status, err = check("pe", program, "--imports", "KERNEL32.dll,msvcrt.dll")
        self.assertEqual(status, 1, err)
        self.assertIn("beyond KERNEL32.dll, msvcrt.dll: ADVAPI32.dll", err)

    def test_stripped_program_is_judged_by_the_one_it_came_from(self):
        program = self.build("program.exe")
        stripped = os.path.join(self.dir, "stripped.exe")
        subprocess.run(["x86_64-w64-mingw32-strip", "--strip-all", "-o", stripped, program], check=True)
        status, err = check("pe", stripped)
        self.assertEqual(status, 1, "a stripped program shows no stack protector")
        self.assert_passes("pe", stripped, "--code-of", program)
        other = self.build("other.exe", "-DOTHER=1", "-O1")
        status, err = check("pe", stripped, "--code-of", other)
        self.assertEqual(status, 1, err)
        self.assertIn(f"its code is not that of {other}", err)
        unprotected = self.build("unprotected.exe", "-fno-stack-protector")
        unprotected_stripped = os.path.join(self.dir, "unprotected-stripped.exe")
        subprocess.run(["x86_64-w64-mingw32-strip", "--strip-all", "-o", unprotected_stripped, unprotected],
                       check=True)
        status, err = check("pe", unprotected_stripped, "--code-of", unprotected)
        self.assertEqual(status, 1, err)
        self.assertIn("nothing compiled with the stack protector", err)


class BuildLogTest(unittest.TestCase):
    COMPILE = ("cd /build/obj/app && /usr/bin/c++ -DQT_CORE_LIB -I/build -g -O2 -ffile-prefix-map=/build=. "
               "-fstack-protector-strong -Wformat -Werror=format-security -Wdate-time -D_FORTIFY_SOURCE=2 "
               "-fcf-protection -fPIC -std=c++20 -o CMakeFiles/core.dir/text.cpp.o -c /build/app/text.cpp")
    LINK = ("/usr/bin/c++ -g -O2 -ffile-prefix-map=/build=. -fstack-protector-strong -Wformat "
            "-Werror=format-security -Wdate-time -D_FORTIFY_SOURCE=2 -Wl,-z,relro -Wl,-z,now -pie "
            "CMakeFiles/dorvessa.dir/main.cpp.o -o ../../dorvessa libcore.a")

    def check_log(self, *lines):
        with tempfile.NamedTemporaryFile("w", suffix=".log", delete=False) as f:
            f.write("\n".join(["[ 10%] Building CXX object app/CMakeFiles/core.dir/text.cpp.o", *lines]) + "\n")
        self.addCleanup(os.unlink, f.name)
        return check("build-log", f.name)

    def test_each_protection_once(self):
        status, err = self.check_log(self.COMPILE, self.LINK)
        self.assertEqual(status, 0, err)

    def test_twice_or_against_is_named(self):
        cases = [
            (self.COMPILE + " -fstack-protector-strong", "stack protector given 2 times"),
            (self.COMPILE.replace("-D_FORTIFY_SOURCE=2", "-D_FORTIFY_SOURCE=2 -D_FORTIFY_SOURCE=3"),
             "_FORTIFY_SOURCE given 2 times"),
            (self.COMPILE + " -fno-stack-protector", "-fno-stack-protector"),
            (self.LINK + " -Wl,-z,relro", "relro given 2 times"),
            (self.LINK + " -Wl,-z,lazy", "-z,lazy"),
            (self.LINK.replace("-pie", "-no-pie"), "-no-pie"),
        ]
        for line, named in cases:
            with self.subTest(line=line[-60:]):
                status, err = self.check_log(self.COMPILE, self.LINK, line)
                self.assertEqual(status, 1, err)
                self.assertIn(named, err)

    def test_a_log_without_compiler_lines_fails(self):
        status, err = self.check_log("make: Nothing to be done for 'all'.")
        self.assertEqual(status, 1)
        self.assertIn("not a verbose log", err)


if __name__ == "__main__":
    tools = {"ElfTest": ["g++", "readelf"], "PeTest": ["x86_64-w64-mingw32-g++-posix", "x86_64-w64-mingw32-objdump",
                                                     "x86_64-w64-mingw32-strip"]}
    required_tools.require(*[t for name in sys.argv[1:] for t in tools.get(name, [])])
    unittest.main()
