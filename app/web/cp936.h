// Code page 936 exactly as glibc's iconv converts it ("CP936"), from a table
// made from the build machine's glibc when the program is built
// (tools/cp936_table.py): for a C library that has no such code page, as in
// the browser. The stand-ins and how far each steps are those of
// app/posix/codepage.cpp: a character the code page lacks, or a malformed
// UTF-8 sequence, becomes one '?'; a byte sequence that is not code page 936
// becomes U+FFFD; and the tag characters (U+E0000 to U+E007F) are left out.
#pragma once

#include <string>
#include <string_view>

#include "app/codepage.h"

namespace frame::cp936 {

GbText FromUtf8(std::string_view utf8);
std::string ToUtf8(std::string_view gb);

}  // namespace frame::cp936
