#!/usr/bin/python3
"""Write code page 936 as the build machine's glibc converts it, as a C++ table.

Run by the build (app/CMakeLists.txt), with Debian's Python:

  /usr/bin/python3 tools/cp936_table.py OUT_HEADER

The browser's C library has no "CP936" and encodes no legacy Chinese code
page, so the browser build converts with a table (app/web/cp936.cpp). The
table is glibc's iconv "CP936" itself, asked code by code through ctypes:
every byte alone and every lead byte with every possible trail byte. The
header holds

  kBytes    the character of each one-byte code from 0x80 up (0: none)
  kPairs    the character of each two-byte code, lead by trail (0: none)

the ranges of lead and trail bytes, and that of the characters glibc leaves
out. Before writing, this checks what
the C++ side takes for granted and stops with an error if glibc ever
disagrees: ASCII maps to itself both ways, every character is one BMP
character, no two codes share a character, and encoding is exactly the
inverse of decoding (every BMP character either encodes to the one code that
decodes to it or to nothing, and no character beyond the BMP encodes), but
for the tag characters (U+E0000 to U+E007F), which glibc leaves out.
The output depends only on glibc's tables.
"""

import ctypes
import errno
import sys

libc = ctypes.CDLL("libc.so.6", use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)] * 2
FAILED = ctypes.c_size_t(-1).value
TAGS = (0xE0000, 0xE007F)


def fail(message):
    sys.exit(f"cp936_table.py: {message}")


def open_descriptor(to, source):
    cd = libc.iconv_open(to, source)
    if cd is None or cd == FAILED:
        fail(f"glibc's iconv cannot convert from {source.decode()} to {to.decode()}")
    return cd


def convert(cd, data, room=64):
    """Converts `data` in one call: (output, errno or 0, bytes consumed)."""
    libc.iconv(cd, None, None, None, None)
    source = ctypes.create_string_buffer(data, len(data))
    target = ctypes.create_string_buffer(room)
    src = ctypes.c_char_p(ctypes.addressof(source))
    src_left = ctypes.c_size_t(len(data))
    dst = ctypes.c_char_p(ctypes.addressof(target))
    dst_left = ctypes.c_size_t(room)
    ctypes.set_errno(0)
    r = libc.iconv(cd, ctypes.byref(src), ctypes.byref(src_left), ctypes.byref(dst), ctypes.byref(dst_left))
    error = ctypes.get_errno() if r == FAILED else 0
    return target.raw[: room - dst_left.value], error, len(data) - src_left.value


def one_character(utf8, what):
    text = utf8.decode("utf-8")
    if len(text) != 1 or not 0 < ord(text) <= 0xFFFF:
        fail(f"{what} decodes to {text!r}, not one BMP character")
    return ord(text)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    decode = open_descriptor(b"UTF-8", b"CP936")
    encode = open_descriptor(b"CP936", b"UTF-8")

    for b in range(0x80):
        if convert(decode, bytes([b]))[0] != bytes([b]) or convert(encode, bytes([b]))[0] != bytes([b]):
            fail(f"byte {b:#04x} is not ASCII both ways")

    # Each byte from 0x80 alone: a character, a lead byte (incomplete) or
    # nothing.
    single = {}
    leads = []
    for b in range(0x80, 0x100):
        out, error, _ = convert(decode, bytes([b]))
        if error == 0:
            single[b] = one_character(out, f"byte {b:#04x}")
        elif error == errno.EINVAL:
            leads.append(b)
        elif error != errno.EILSEQ:
            fail(f"byte {b:#04x}: unexpected error {error}")
    if not leads or leads != list(range(leads[0], leads[-1] + 1)):
        fail(f"the lead bytes are not one range: {leads}")

    pairs = {}
    for lead in leads:
        for trail in range(0x100):
            out, error, used = convert(decode, bytes([lead, trail]))
            if error == 0 and used == 2:
                pairs[(lead, trail)] = one_character(out, f"code {lead:02X}{trail:02X}")
            elif error not in (errno.EILSEQ, errno.EINVAL):
                fail(f"code {lead:02X}{trail:02X}: unexpected result {out!r}, error {error}")
    trails = sorted({trail for _, trail in pairs})
    first_trail, last_trail = trails[0], trails[-1]

    codes = {}
    for code, ch in list(single.items()) + [((lead << 8) | trail, ch) for (lead, trail), ch in pairs.items()]:
        if ch < 0x80:
            fail(f"code {code:X} decodes to ASCII")
        if ch in codes:
            fail(f"codes {codes[ch]:X} and {code:X} both decode to U+{ch:04X}")
        codes[ch] = code

    for ch in range(0x80, 0x10000):
        if 0xD800 <= ch <= 0xDFFF:
            continue
        out, error, _ = convert(encode, chr(ch).encode("utf-8"))
        expected = codes.get(ch)
        got = int.from_bytes(out, "big") if error == 0 and out else None
        if got != expected:
            fail(f"U+{ch:04X} encodes to {got}, not to the code that decodes to it ({expected})")
    # glibc leaves out the tag characters, which no legacy code page has,
    # rather than failing on them.
    for ch in range(TAGS[0] - 1, TAGS[1] + 2):
        out, error, used = convert(encode, chr(ch).encode("utf-8"))
        left_out = error == 0 and used == 4 and not out
        if left_out != (TAGS[0] <= ch <= TAGS[1]):
            fail(f"U+{ch:04X} is {'' if left_out else 'not '}left out")
    # Beyond the BMP: all of it at once, skipping what cannot be converted;
    # nothing may come out.
    ignore = open_descriptor(b"CP936//IGNORE", b"UTF-8")
    rest = "".join(chr(ch) for ch in range(0x10000, 0x110000)).encode("utf-8")
    while rest:
        out, error, used = convert(ignore, rest, room=1 << 16)
        if out:
            fail(f"a character beyond the BMP encodes to {out[:8]!r}")
        if used == 0:
            fail(f"iconv stopped beyond the BMP with error {error}")
        rest = rest[used:]

    rows = []
    for lead in leads:
        row = [pairs.get((lead, trail), 0) for trail in range(first_trail, last_trail + 1)]
        lines = ["    " + ", ".join(f"0x{ch:04X}" for ch in row[i : i + 12]) + "," for i in range(0, len(row), 12)]
        rows.append(f"  {{  // {lead:02X}\n" + "\n".join(lines) + "\n  },")
    byte_lines = [
        "  " + ", ".join(f"0x{single.get(b, 0):04X}" for b in range(start, start + 16)) + ","
        for start in range(0x80, 0x100, 16)
    ]
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write(
            f"""// Code page 936 as glibc's iconv "CP936" converts it, written by
// tools/cp936_table.py at build time: {len(single)} one-byte and {len(pairs)} two-byte codes.
#pragma once

namespace frame::cp936 {{

inline constexpr unsigned kFirstLead = 0x{leads[0]:02X}, kLastLead = 0x{leads[-1]:02X};
inline constexpr unsigned kFirstTrail = 0x{first_trail:02X}, kLastTrail = 0x{last_trail:02X};

// The characters that are left out rather than replaced.
inline constexpr char32_t kFirstLeftOut = 0x{TAGS[0]:X}, kLastLeftOut = 0x{TAGS[1]:X};

// The character of each one-byte code from 0x80 up; 0 where the byte is a
// lead byte or no code.
inline constexpr char16_t kBytes[0x80] = {{
{chr(10).join(byte_lines)}
}};

// The character of each two-byte code, by lead and trail byte; 0 where the
// pair is no code.
inline constexpr char16_t kPairs[kLastLead - kFirstLead + 1][kLastTrail - kFirstTrail + 1] = {{
{chr(10).join(rows)}
}};

}}  // namespace frame::cp936
"""
        )


main()
