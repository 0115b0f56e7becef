#!/usr/bin/python3
"""Reads built programs and fails when a protection against exploits is
missing (what cmake/hardening.cmake and dpkg-buildflags ask for).

    check.py elf PROGRAM...
        Linux programs, with readelf: a position-independent executable,
        relocations read-only (GNU_RELRO) and bound at start (BIND_NOW), a
        stack that is not executable, no text relocations, the stack
        protector's __stack_chk_fail and at least one fortified function
        (__*_chk) among the dynamic symbols.

    check.py pe PROGRAM [--code-of UNSTRIPPED] [--imports DLL,...]
        A Windows program, with mingw-w64's objdump: ASLR with high entropy
        and DEP (DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT) and the base
        relocations ASLR needs; the stack protector, either imported or
        linked in (its __stack_chk_fail and __stack_chk_guard, and calls to
        __stack_chk_fail in the code) and a fortified function (__*_chk).
        A stripped program has no symbols to show them: --code-of names the
        program it was stripped from, which is checked as above and whose
        code must be the same byte for byte. --imports lists the DLLs the
        program may import (any other fails: a DLL beside the program, or a
        library nobody meant to load).

    check.py build-log LOG
        The compiler and linker lines of a verbose build log (the Debian
        package's): no protection's flag given twice, and none against it
        (-fno-stack-protector, -U_FORTIFY_SOURCE, -z norelro, -z lazy,
        -no-pie).

Prints what it found for each program and exits 1 listing what is missing.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import required_tools  # noqa: E402

READELF = "readelf"
OBJDUMP = "x86_64-w64-mingw32-objdump"


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def fortified(symbols):
    return sorted({s for s in symbols if re.fullmatch(r"__\w+_chk", s) and s != "__stack_chk_fail"})


def check_elf(path):
    """What `path` lacks, as a list of sentences (empty: nothing)."""
    missing = []
    header = run(READELF, "--file-header", "--wide", path)
    dynamic = run(READELF, "--dynamic", "--wide", path)
    segments = run(READELF, "--program-headers", "--wide", path)
    symbols = [line.split()[7].split("@")[0] for line in run(READELF, "--dyn-syms", "--wide", path).splitlines()
               if re.match(r"\s*\d+:", line) and len(line.split()) >= 8]

    flags_1 = re.search(r"\(FLAGS_1\)\s+Flags:(.*)", dynamic)
    flags_1 = flags_1.group(1).split() if flags_1 else []
    flags = re.search(r"\(FLAGS\)\s+(.*)", dynamic)
    flags = flags.group(1).split() if flags else []
    if not re.search(r"Type:\s+DYN\b", header) or "PIE" not in flags_1:
        missing.append("not a position-independent executable (no PIE)")
    if "BIND_NOW" not in flags and "NOW" not in flags_1:
        missing.append("relocations not bound at start (no BIND_NOW)")
    if not re.search(r"^\s*GNU_RELRO\b", segments, re.M):
        missing.append("no read-only relocations (no GNU_RELRO segment)")
    stack = re.search(r"^\s*GNU_STACK\s+(?:\S+\s+){5}(\S+)", segments, re.M)
    if stack is None:
        missing.append("no GNU_STACK segment (the stack would be executable)")
    elif "E" in stack.group(1):
        missing.append(f"executable stack (GNU_STACK {stack.group(1)})")
    if "TEXTREL" in dynamic:
        missing.append("text relocations (TEXTREL)")
    if "__stack_chk_fail" not in symbols:
        missing.append("no stack protector (__stack_chk_fail not called)")
    chk = fortified(symbols)
    if not chk:
        missing.append("no fortified function (no __*_chk called: built without _FORTIFY_SOURCE?)")

    print(f"{path}: PIE {'PIE' in flags_1}, BIND_NOW {'BIND_NOW' in flags or 'NOW' in flags_1}, "
          f"GNU_STACK {stack.group(1) if stack else 'none'}, fortified: {', '.join(chk) or 'none'}")
    return missing


def pe_symbols(path):
    """The names of the symbols a PE file defines (none when stripped)."""
    # [146](sec  1)(fl 0x00)(ty   20)(scl   2) (nx 1) 0x0000000000000570 __stack_chk_fail
    return set(re.findall(r"^\[\s*\d+\]\(sec\s+[1-9]\d*\).* 0x[0-9a-f]+ (\S+)$",
                          run(OBJDUMP, "--syms", path), re.M))


def protected_calls(path):
    """How many calls to __stack_chk_fail the program's code makes: every
    protected function has one; libssp's own wrapper of it does not count."""
    calls = 0
    function = None
    for line in run(OBJDUMP, "--disassemble", "--section=.text", path).splitlines():
        start = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
        if start:
            function = start.group(1)
        elif re.search(r"\scall\s+[0-9a-f]+ <__stack_chk_fail>$", line) and function != "__stack_chk_fail_local":
            calls += 1
    return calls


def text_of(path):
    """The bytes of the .text section."""
    out = run(OBJDUMP, "--section=.text", "--full-contents", path)
    return "".join(line[:43] for line in out.splitlines() if line.startswith(" "))


def check_pe(path, code_of=None, imports=None):
    missing = []
    private = run(OBJDUMP, "--private-headers", path)
    characteristics = re.search(r"^DllCharacteristics\s+([0-9a-fA-F]+)", private, re.M)
    characteristics = int(characteristics.group(1), 16) if characteristics else 0
    for bit, name in ((0x20, "HIGH_ENTROPY_VA"), (0x40, "DYNAMIC_BASE"), (0x100, "NX_COMPAT")):
        if not characteristics & bit:
            missing.append(f"DllCharacteristics without {name}")
    relocations = re.search(r"^Entry 5 [0-9a-f]+ ([0-9a-f]+) Base Relocation Directory", private, re.M)
    if relocations is None or int(relocations.group(1), 16) == 0:
        missing.append("no base relocations (ASLR cannot move the program)")
    dlls = re.findall(r"^\s*DLL Name: (\S+)", private, re.M)
    imported = set(re.findall(r"^\s+[0-9a-f]+\s+\d+\s+(\S+)$", private, re.M))
    if imports is not None:
        allowed = {d.lower() for d in imports}
        unexpected = [d for d in dlls if d.lower() not in allowed]
        if unexpected:
            missing.append(f"imports DLLs beyond {', '.join(imports)}: {', '.join(unexpected)}")

    symbols = pe_symbols(path)
    if not symbols and code_of is not None:
        # Stripped: the same code as the program it was stripped from.
        if text_of(path) != text_of(code_of):
            missing.append(f"its code is not that of {code_of}")
        missing += [f"{code_of}: {m}" for m in check_pe(code_of)]
        print(f"{path}: DllCharacteristics {characteristics:#06x}, imports {', '.join(dlls)}; "
              f"code as in {code_of}")
        return missing

    if "__stack_chk_fail" in imported:
        protector = "imported"  # the calls go through the import
    elif "__stack_chk_fail" in symbols and "__stack_chk_guard" in symbols:
        calls = protected_calls(path)
        protector = f"called from {calls} places"
        if calls == 0:
            missing.append("no function calls __stack_chk_fail (nothing compiled with the stack protector)")
    else:
        protector = "none"
        missing.append("no stack protector (no __stack_chk_fail and __stack_chk_guard, linked in or imported)")
    chk = fortified(symbols | imported)
    if not chk:
        missing.append("no fortified function (no __*_chk: built without _FORTIFY_SOURCE?)")
    print(f"{path}: DllCharacteristics {characteristics:#06x}, imports {', '.join(dlls)}; "
          f"stack protector {protector}; fortified: {', '.join(chk) or 'none'}")
    return missing


# Each protection's flags, given or against: at most one per command line.
FAMILIES = {
    "stack protector": r"-f(?:no-)?stack-protector(?:-strong|-all|-explicit)?",
    "_FORTIFY_SOURCE": r"-[DU]_FORTIFY_SOURCE(?:=\d)?",
    "control-flow protection": r"-f(?:no-)?cf-protection(?:=\w+)?",
    "relro": r"-z,?\s*(?:no)?relro",
    "now": r"-z,?\s*(?:now|lazy)",
    "PIE": r"(?<![\w-])-(?:no-)?pie\b",
}
AGAINST = r"-fno-stack-protector|-U_FORTIFY_SOURCE|norelro|-z,?\s*lazy|-no-pie|-fno-cf-protection"


def check_build_log(path):
    missing = []
    lines = compiles = links = 0
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            # The compiler's own lines (a cd ... && prefix included).
            if not any(re.search(r"(^|/)(c\+\+|g\+\+|gcc|cc|clang\+\+)(-\d+)?$", w) for w in words[:8]):
                continue
            lines += 1
            if " -c " in line:
                compiles += 1
            elif " -o " in line:
                links += 1
            for family, pattern in FAMILIES.items():
                given = re.findall(pattern, line)
                if len(given) > 1:
                    missing.append(f"line {number}: {family} given {len(given)} times: {' '.join(given)}")
            against = re.findall(AGAINST, line)
            if against:
                missing.append(f"line {number}: {' '.join(against)}")
    if compiles == 0 or links == 0:
        missing.append(f"no compiler or linker lines found ({compiles} compiles, {links} links): not a verbose log?")
    print(f"{path}: {lines} compiler lines ({compiles} compiles, {links} links)")
    return missing


def main(argv):
    if not argv or argv[0] not in ("elf", "pe", "build-log"):
        sys.exit(__doc__)
    kind, args = argv[0], argv[1:]
    missing = []
    if kind == "elf":
        required_tools.require(READELF)
        for path in args:
            missing += [f"{path}: {m}" for m in check_elf(path)]
    elif kind == "pe":
        required_tools.require(OBJDUMP)
        code_of = imports = None
        if "--code-of" in args:
            i = args.index("--code-of")
            code_of = args[i + 1]
            del args[i:i + 2]
        if "--imports" in args:
            i = args.index("--imports")
            imports = args[i + 1].split(",")
            del args[i:i + 2]
        for path in args:
            missing += [f"{path}: {m}" for m in check_pe(path, code_of, imports)]
    else:
        for path in args:
            missing += check_build_log(path)
    for m in missing:
        print(f"MISSING: {m}", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
