// The two-byte codes of code page 936 in the browser, made when the program
// starts rather than downloaded: the browser's own TextDecoder('gbk')
// decodes every code (cp936.js, while the program downloads and compiles),
// and what the build wrote down of glibc's table (cp936_browser.h,
// tools/cp936_table.py) makes that glibc's table: the decoders give a
// character where glibc has none (the user-defined areas, the GB18030
// additions), and differ among themselves only there. The result is held
// against a hash of glibc's table; where it differs (a browser with another
// decoder, or none), the page downloads glibc's table itself before the
// program's main runs.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/web/cp936_pairs.h"
#include "cp936_browser.h"  // generated at build time

namespace frame::cp936 {
namespace {

// The codes cp936.js decodes: every lead byte with every trail byte, in
// this order, each followed by a line break.
constexpr unsigned kDecodedFirstLead = 0x81, kDecodedLastLead = 0xFE;
constexpr unsigned kDecodedFirstTrail = 0x40, kDecodedLastTrail = 0xFE;
constexpr bool kSameCodes = kDecodedFirstLead == kFirstLead && kDecodedLastLead == kLastLead &&
                            kDecodedFirstTrail == kFirstTrail && kDecodedLastTrail == kLastTrail;

char16_t pairs[kPairCount];
Made made = Made::kNot;
char* text = nullptr;  // the decoder's text, until it is read

std::uint32_t Hash() {
  std::uint32_t h = 0x811C9DC5;
  for (const char16_t ch : pairs) h = (h ^ ch) * 0x01000193;
  return h;
}

// What the decoder made of each code: the text between two line breaks,
// which is the code's character where it is one character other than
// U+FFFD (a code that is none comes back as U+FFFD, and its trail byte too
// where that is ASCII).
bool Read(const unsigned char* utf8, std::size_t length) {
  std::size_t at = 0;
  for (char16_t& ch : pairs) {
    std::size_t end = at;
    while (end < length && utf8[end] != '\n') ++end;
    if (end == length) return false;
    const std::size_t size = end - at;
    const unsigned lead = size > 0 ? utf8[at] : 0;
    ch = 0;
    if (size == 2 && lead >= 0xC2 && lead < 0xE0) {
      ch = static_cast<char16_t>((lead & 0x1F) << 6 | (utf8[at + 1] & 0x3F));
    } else if (size == 3 && lead >= 0xE0 && lead < 0xF0) {
      ch = static_cast<char16_t>((lead & 0x0F) << 12 | (utf8[at + 1] & 0x3F) << 6 | (utf8[at + 2] & 0x3F));
    }
    if (ch == 0xFFFD) ch = 0;
    at = end + 1;
  }
  return at == length;
}

}  // namespace

const char16_t* Pairs() {
  if (made == Made::kNot) {
    std::fputs("code page 936: the table was not made before main (cp936.js)\n", stderr);
    std::abort();
  }
  return pairs;
}

Made HowMade() { return made; }

}  // namespace frame::cp936

using namespace frame::cp936;

// For cp936.js, before main. Room for the decoder's text of `bytes` bytes
// (UTF-8), then whether that text makes glibc's table; else room for the
// downloaded table of `bytes` bytes (null where that is not the table's
// size), then whether that is glibc's table.
extern "C" {
EMSCRIPTEN_KEEPALIVE char* dorvessa_cp936_text(int bytes) {
  std::free(text);
  text = static_cast<char*>(std::malloc(bytes > 0 ? static_cast<std::size_t>(bytes) : 1));
  return text;
}
EMSCRIPTEN_KEEPALIVE int dorvessa_cp936_decoded(int bytes) {
  bool read = text != nullptr && kSameCodes &&
              Read(reinterpret_cast<const unsigned char*>(text), static_cast<std::size_t>(bytes));
  std::free(text);
  text = nullptr;
  if (read) {
    for (const Run& r : kClear)
      for (unsigned k = 0; k < r.count; ++k) pairs[r.first + k] = 0;
    for (unsigned i = 0; i < kPutCodes; ++i) pairs[kPut[i].index] = kPut[i].ch;
  }
  made = read && Hash() == kTableHash ? Made::kDecoded : Made::kNot;
  return made == Made::kDecoded;
}
EMSCRIPTEN_KEEPALIVE char16_t* dorvessa_cp936_room(int bytes) {
  return bytes == sizeof pairs ? pairs : nullptr;
}
EMSCRIPTEN_KEEPALIVE int dorvessa_cp936_loaded() {
  made = Hash() == kTableHash ? Made::kDownloaded : Made::kNot;
  return made == Made::kDownloaded;
}
}
