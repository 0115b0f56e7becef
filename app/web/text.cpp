/*
 * Converts the program's texts to the page's strings and back, and quotes UTF-8 as JSON.
 */
#include "app/web/text.h"

#include <cstdio>

namespace frame::web {

std::string PageText(const GbText& text) {
  std::string utf8 = Utf8(text);
  std::string plain;
  plain.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i)
    if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) plain += utf8[i];
  return plain;
}

GbText ProgramText(std::string_view utf8) {
  std::string crlf;
  crlf.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Adds a CR only before an LF without one, so an existing CR LF is not doubled.
    if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) crlf += '\r';
    crlf += utf8[i];
  }
  return Gb(crlf);
}

std::string JsonString(std::string_view utf8) {
  std::string json = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + '"';
}

}  // namespace frame::web
