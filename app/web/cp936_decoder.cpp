// The two-byte codes of code page 936 in the browser, made when the program
// starts rather than downloaded: the browser's own TextDecoder('gbk')
// decodes every code (cp936.js, while the program downloads and compiles,
// writing each code's character here),
// and what the build wrote down of glibc's table (cp936_browser.h,
// tools/cp936_table.py) makes that glibc's table: the decoders give a
// character where glibc has none (the user-defined areas, the GB18030
// additions), and differ among themselves only there. The result is held
// against a hash of glibc's table; where it differs (a browser with another
// decoder, or none), the page downloads glibc's table itself before the
// program's main runs.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/web/cp936_pairs.h"
#include "cp936_browser.h"  // generated at build time

namespace frame::cp936 {
namespace {

// The codes cp936.js decodes: every lead byte with every trail byte, in
// this order.
constexpr unsigned kDecodedFirstLead = 0x81, kDecodedLastLead = 0xFE;
constexpr unsigned kDecodedFirstTrail = 0x40, kDecodedLastTrail = 0xFE;
static_assert(kDecodedFirstLead == kFirstLead && kDecodedLastLead == kLastLead && kDecodedFirstTrail == kFirstTrail &&
                  kDecodedLastTrail == kLastTrail,
              "cp936.js decodes the codes of glibc's table");

char16_t pairs[kPairCount];
Made made = Made::kNot;

std::uint32_t Hash() {
  std::uint32_t h = 0x811C9DC5;
  for (const char16_t ch : pairs) h = (h ^ ch) * 0x01000193;
  return h;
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

// For cp936.js, before main and before the C++ runtime is set up (so
// nothing here allocates): room for the table of `bytes` bytes (null where
// that is not the table's size); then whether the decoder's table written
// there, with what the build wrote down, is glibc's; or whether the
// downloaded table written there is glibc's.
extern "C" {
EMSCRIPTEN_KEEPALIVE char16_t* dorvessa_cp936_room(int bytes) { return bytes == sizeof pairs ? pairs : nullptr; }
EMSCRIPTEN_KEEPALIVE int dorvessa_cp936_decoded() {
  for (const Run& r : kClear)
    for (unsigned k = 0; k < r.count; ++k) pairs[r.first + k] = 0;
  for (unsigned i = 0; i < kPutCodes; ++i) pairs[kPut[i].index] = kPut[i].ch;
  made = Hash() == kTableHash ? Made::kDecoded : Made::kNot;
  return made == Made::kDecoded;
}
EMSCRIPTEN_KEEPALIVE int dorvessa_cp936_loaded() {
  made = Hash() == kTableHash ? Made::kDownloaded : Made::kNot;
  return made == Made::kDownloaded;
}
}
