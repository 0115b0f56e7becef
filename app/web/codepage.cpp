// The code-page conversions in the browser: the browser's C library has no
// code page 936, so they come from a table of glibc's (cp936.h), and the
// texts come out as on Linux.
#include "app/codepage.h"

#include "app/web/cp936.h"

namespace frame {

GbText Gb(std::string_view utf8) { return cp936::FromUtf8(utf8); }

std::string Utf8(std::string_view gb) { return cp936::ToUtf8(gb); }

}  // namespace frame
