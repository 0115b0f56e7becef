// The program's code-page-936 texts as the UTF-16 the W functions take.
#pragma once

#include <string>
#include <string_view>

#include "app/codepage.h"

namespace frame::win32 {

// A code-page-936 text as UTF-16 and back, with the system's tables.
std::wstring Wide(const GbText& text);
GbText FromWide(std::wstring_view text);
// UTF-8 (a definition's font face) as UTF-16.
std::wstring WideFromUtf8(std::string_view text);

}  // namespace frame::win32
