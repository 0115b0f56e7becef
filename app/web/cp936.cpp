#include "app/web/cp936.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/web/cp936_pairs.h"

namespace frame::cp936 {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

unsigned Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// The code of each BMP character from U+0080 up, 0 where it has none: the
// table read backwards (glibc encodes exactly what it decodes, which the
// table's generator checks).
const std::vector<std::uint16_t>& Codes() {
  static const std::vector<std::uint16_t> codes = [] {
    std::vector<std::uint16_t> c(0x10000, 0);
    for (unsigned b = 0x80; b <= 0xFF; ++b)
      if (kBytes[b - 0x80] != 0) c[kBytes[b - 0x80]] = static_cast<std::uint16_t>(b);
    const char16_t* pairs = Pairs();
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
      for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail)
        if (const char16_t ch = pairs[(lead - kFirstLead) * kTrails + trail - kFirstTrail]; ch != 0)
          c[ch] = static_cast<std::uint16_t>(lead << 8 | trail);
    return c;
  }();
  return codes;
}

// The character of the well-formed UTF-8 sequence at the start of `s` and
// its length; a length of 0 when the sequence is malformed or cut off
// (overlong forms, surrogates and values beyond U+10FFFF are malformed, as
// glibc has them).
struct Decoded {
  char32_t ch;
  std::size_t length;
};
Decoded DecodeUtf8(std::string_view s) {
  const unsigned c = Byte(s, 0);
  if (c < 0x80) return {c, 1};
  std::size_t n = 0;
  char32_t ch = 0, least = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, ch = c & 0x1F, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, ch = c & 0x0F, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, ch = c & 0x07, least = 0x10000;
  } else {
    return {0, 0};
  }
  if (s.size() < n) return {0, 0};
  for (std::size_t i = 1; i < n; ++i) {
    if ((Byte(s, i) & 0xC0) != 0x80) return {0, 0};
    ch = ch << 6 | (Byte(s, i) & 0x3F);
  }
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return {0, 0};
  return {ch, n};
}

// How far the scan steps past a UTF-8 sequence that cannot be converted:
// its lead byte and the continuation bytes that follow, at least 1.
std::size_t Utf8Length(std::string_view s) {
  const unsigned c = Byte(s, 0);
  std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (c >= 0x80 && c < 0xC0) n = 1;  // stray continuation byte
  std::size_t i = 1;
  while (i < n && i < s.size() && (Byte(s, i) & 0xC0) == 0x80) ++i;
  return i;
}

void AppendUtf8(std::string& out, char16_t ch) {
  if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | ch >> 6));
  } else {
    out.push_back(static_cast<char>(0xE0 | ch >> 12));
    out.push_back(static_cast<char>(0x80 | (ch >> 6 & 0x3F)));
  }
  out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
}

}  // namespace

GbText FromUtf8(std::string_view utf8) {
  GbText out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::string_view rest = utf8.substr(at);
    const Decoded d = DecodeUtf8(rest);
    if (d.length == 1 && d.ch < 0x80) {
      out.push_back(rest[0]);
      ++at;
      continue;
    }
    if (d.length > 0 && d.ch >= kFirstLeftOut && d.ch <= kLastLeftOut) {
      at += d.length;
      continue;
    }
    const std::uint16_t code = d.length > 0 && d.ch <= 0xFFFF ? Codes()[d.ch] : 0;
    if (code == 0) {
      out.push_back('?');
      at += Utf8Length(rest);
      continue;
    }
    if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
    at += d.length;
  }
  return out;
}

std::string ToUtf8(std::string_view gb) {
  std::string out;
  out.reserve(gb.size() * 3 / 2 + 4);
  for (std::size_t at = 0; at < gb.size();) {
    const unsigned c = Byte(gb, at);
    if (c < 0x80) {
      out.push_back(gb[at]);
      ++at;
      continue;
    }
    char16_t ch = 0;
    std::size_t length = 1;
    if (c >= kFirstLead && c <= kLastLead) {
      length = 2;
      if (at + 1 < gb.size()) {
        const unsigned trail = Byte(gb, at + 1);
        if (trail >= kFirstTrail && trail <= kLastTrail) ch = Pairs()[(c - kFirstLead) * kTrails + trail - kFirstTrail];
      }
    } else {
      ch = kBytes[c - 0x80];
    }
    if (ch != 0) {
      AppendUtf8(out, ch);
      at += length;
      continue;
    }
    // A lead byte takes its trail byte with it unless the trail is plain
    // ASCII, so that a broken pair never swallows a following line break.
    out += kReplacement;
    const bool trailFollows = at + 1 < gb.size() && Byte(gb, at + 1) >= 0x80;
    at += c >= 0x81 && trailFollows ? 2 : 1;
  }
  return out;
}

}  // namespace frame::cp936
