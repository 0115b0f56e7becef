// The browser's code page 936 table (app/web/cp936_decoder.cpp), made when
// the program starts from the JavaScript engine's own TextDecoder('gbk')
// (here Node.js's) and what the build wrote down, against glibc's whole
// table as the build read it (cp936_table.h, test data here): the same
// character for every two-byte code, and a table that is not glibc's is
// caught.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/web/cp936_pairs.h"
#include "cp936_table.h"

extern "C" {
char16_t* dorvessa_cp936_room(int bytes);
int dorvessa_cp936_loaded();
}

namespace {

using namespace frame::cp936;

TEST(Cp936Decoder, MakesGlibcsTableFromTheEnginesDecoder) {
  ASSERT_EQ(HowMade(), Made::kDecoded) << "made by the decoder, nothing downloaded";
  const char16_t* made = Pairs();
  int differ = 0;
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const char16_t got = made[(lead - kFirstLead) * kTrails + trail - kFirstTrail];
      const char16_t glibc = kPairs[lead - kFirstLead][trail - kFirstTrail];
      if (got != glibc && ++differ <= 10) {
        char text[64];
        std::snprintf(text, sizeof text, "%02X%02X: U+%04X, glibc U+%04X", lead, trail, unsigned{got}, unsigned{glibc});
        ADD_FAILURE() << text;
      }
    }
  }
  EXPECT_EQ(differ, 0) << "codes whose character is not glibc's";
}

// (Run last: the table then counts as downloaded.)
TEST(Cp936Decoder, ATableThatIsNotGlibcsIsCaught) {
  char16_t* pairs = dorvessa_cp936_room(sizeof kPairs);
  ASSERT_EQ(pairs, Pairs());
  EXPECT_EQ(dorvessa_cp936_room(sizeof kPairs - 2), nullptr) << "a file of another size has no room";
  const unsigned at = (0xB0 - kFirstLead) * kTrails + 0xA1 - kFirstTrail;  // 啊
  const char16_t kept = pairs[at];
  pairs[at] = u'阿';
  EXPECT_EQ(dorvessa_cp936_loaded(), 0);
  pairs[at] = kept;
  EXPECT_EQ(dorvessa_cp936_loaded(), 1);
}

}  // namespace
