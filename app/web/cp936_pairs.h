// Where the conversion (cp936.cpp) finds the characters of the two-byte
// codes: glibc's table compiled in (cp936_glibc.cpp, for the Linux tests
// that hold it against glibc's iconv), or the same table made by the
// browser's own decoder when the program starts (cp936_decoder.cpp).
#pragma once

#include "cp936_layout.h"  // generated at build time (tools/cp936_table.py)

namespace frame::cp936 {

// The character of each two-byte code at (lead - kFirstLead) * kTrails +
// trail - kFirstTrail; 0 where the pair is no code.
const char16_t* Pairs();

// In the browser: how the table was made.
enum class Made { kNot, kDecoded, kDownloaded };
Made HowMade();

}  // namespace frame::cp936
