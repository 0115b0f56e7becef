// The program's code-page-936 texts as the page's strings and back: UTF-8,
// with the page's plain line breaks for CR LF.
#pragma once

#include <string>
#include <string_view>

#include "app/frame.h"

namespace frame::web {

// A text of the program as the page shows it: UTF-8, CR LF as LF.
std::string PageText(const GbText& text);
// A text the page holds (UTF-8, LF line breaks) as the program's.
GbText ProgramText(std::string_view utf8);
// A UTF-8 string as a JSON string literal.
std::string JsonString(std::string_view utf8);

}  // namespace frame::web
