// Conversion between UTF-8 and code page 936 with the system's own tables
// (MultiByteToWideChar / WideCharToMultiByte), so the texts come out the same
// whatever the ANSI code page of the machine.
//
// The stand-ins follow the Linux build: a character code page 936 lacks, or
// a malformed UTF-8 sequence, becomes one '?'; a byte sequence that is not
// code page 936 becomes U+FFFD, a lead byte taking its trail byte with it
// only when that trail is not plain ASCII. Whether a pair is valid is the
// system's table: it maps a few more pairs than glibc's CP936 (the
// user-defined areas to private-use characters, for one).
#include <windows.h>

#include <string>
#include <string_view>

#include "app/codepage.h"

namespace frame {
namespace {

constexpr UINT kGbCodePage = 936;

// `in` in code page `page` to UTF-16; false when the system finds it invalid.
bool ToWide(UINT page, std::string_view in, std::wstring& out) {
  out.clear();
  if (in.empty()) return true;
  const int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()), nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<std::size_t>(n));
  return MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()), out.data(), n) == n;
}

// UTF-16 to code page `page`. For code page 936, `lossy` tells whether a
// character had no code and became the default character.
std::string FromWide(UINT page, std::wstring_view in, bool* lossy) {
  std::string out;
  if (lossy) *lossy = false;
  if (in.empty()) return out;
  const DWORD flags = page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* used = page == CP_UTF8 ? nullptr : &usedDefault;
  const int n = WideCharToMultiByte(page, flags, in.data(), static_cast<int>(in.size()), nullptr, 0, nullptr, used);
  if (n <= 0) {
    if (lossy) *lossy = true;
    return out;
  }
  out.resize(static_cast<std::size_t>(n));
  WideCharToMultiByte(page, flags, in.data(), static_cast<int>(in.size()), out.data(), n, nullptr, used);
  if (lossy) *lossy = usedDefault != FALSE;
  return out;
}

// Length of the UTF-8 sequence starting at s[0], at least 1.
std::size_t Utf8Length(std::string_view s) {
  const unsigned char c = static_cast<unsigned char>(s[0]);
  std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (c >= 0x80 && c < 0xC0) n = 1;  // stray continuation byte
  std::size_t i = 1;
  while (i < n && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// The bytes of the code-page-936 character at s[0]: a lead byte (0x81 to
// 0xFE) with the byte after it, any other byte alone.
std::size_t GbLength(std::string_view s) {
  const unsigned char c = static_cast<unsigned char>(s[0]);
  return c >= 0x81 && c <= 0xFE && s.size() > 1 ? 2 : 1;
}

// Bytes a code-page-936 sequence the system rejects takes with it.
std::size_t BadGbLength(std::string_view s) {
  const unsigned char lead = static_cast<unsigned char>(s[0]);
  return lead >= 0x81 && s.size() > 1 && static_cast<unsigned char>(s[1]) >= 0x80 ? 2 : 1;
}

}  // namespace

GbText Gb(std::string_view utf8) {
  std::wstring wide;
  bool lossy = false;
  if (ToWide(CP_UTF8, utf8, wide)) {
    GbText whole = FromWide(kGbCodePage, wide, &lossy);
    if (!lossy) return whole;
  }
  // One character at a time, so that each bad one becomes a single '?'.
  GbText out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t n = Utf8Length(utf8.substr(at));
    GbText one;
    if (ToWide(CP_UTF8, utf8.substr(at, n), wide)) one = FromWide(kGbCodePage, wide, &lossy);
    out += one.empty() || lossy ? GbText("?") : one;
    at += n;
  }
  return out;
}

std::string Utf8(std::string_view gb) {
  std::wstring wide;
  if (!ToWide(kGbCodePage, gb, wide)) {
    // One character at a time: U+FFFD for each sequence the system rejects.
    std::wstring one;
    wide.clear();
    wide.reserve(gb.size());
    for (std::size_t at = 0; at < gb.size();) {
      const std::size_t n = GbLength(gb.substr(at));
      if (ToWide(kGbCodePage, gb.substr(at, n), one)) {
        wide += one;
        at += n;
      } else {
        wide += L'\xFFFD';
        at += BadGbLength(gb.substr(at));
      }
    }
  }
  return FromWide(CP_UTF8, wide, nullptr);
}

}  // namespace frame
