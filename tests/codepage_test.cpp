// Conversion between UTF-8 and code page 936, the same on every platform: iconv
// on Linux, the system's own tables on Windows, a table of glibc's in the
// browser. Stand-ins: '?' for a character code page 936 lacks or a malformed
// UTF-8 sequence, U+FFFD for a byte sequence that is not code page 936.
#include <gtest/gtest.h>

#include <string>

#include "app/codepage.h"

namespace {

struct Case {
  const char* what;
  std::string from, to;
};

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

TEST(Utf8FromCodePage936, Cases) {
  const Case cases[] = {
      {"empty", "", ""},
      {"ASCII with CR LF and a NUL", std::string("ab\r\nc\0d", 7), std::string("ab\r\nc\0d", 7)},
      {"two-byte characters", "\xC7\xE9\xC8\xA4\xF7\xBB\xD7\xD3", "情趣骰子"},
      {"GBK beyond GB2312", "\x81\x40", "丂"},
      {"the euro sign's single byte", "\x80", "€"},
      {"mixed", "a\xC7\xE9 b", "a情 b"},
      {"a lead byte at the end", "a\xB0", "a" + kReplacement},
      {"a lead byte before a line break keeps the break", "\xB0\r\nx", kReplacement + "\r\nx"},
      {"a lead byte before a digit keeps the digit",
       "\xB0"
       "0",
       kReplacement + "0"},
      {"a lead byte with a trail byte out of range takes it",
       "\x81\xFF"
       "a",
       kReplacement + "a"},
      {"a lone 0xFF",
       "\xFF"
       "a",
       kReplacement + "a"},
      {"a bad pair between good ones", "\xC7\xE9\x81\xFF\xC8\xA4", "情" + kReplacement + "趣"},
  };
  for (const Case& c : cases) EXPECT_EQ(frame::Utf8(c.from), c.to) << c.what;
}

TEST(CodePage936FromUtf8, Cases) {
  const Case cases[] = {
      {"empty", "", ""},
      {"ASCII with CR LF", "ab\r\nc", "ab\r\nc"},
      {"two-byte characters", "情趣骰子", "\xC7\xE9\xC8\xA4\xF7\xBB\xD7\xD3"},
      {"full-width punctuation", "：！“”", "\xA3\xBA\xA3\xA1\xA1\xB0\xA1\xB1"},
      {"the euro sign", "€", "\x80"},
      {"a Hangul syllable the code page lacks", "a한b", "a?b"},
      {"a character beyond the BMP is one '?'", "a😀b", "a?b"},
      {"a character no best fit may stand in for", "Ä", "?"},
      {"a stray continuation byte",
       "a\x80"
       "b",
       "a?b"},
      {"a cut-off sequence at the end", "a\xE4\xB8", "a?"},
      {"an overlong form",
       "\xC0\xAF"
       "b",
       "?b"},
      {"an encoded surrogate",
       "\xED\xA0\x80"
       "b",
       "?b"},
      {"a byte that never starts UTF-8",
       "\xFF"
       "b",
       "?b"},
  };
  for (const Case& c : cases) EXPECT_EQ(frame::Gb(c.from), c.to) << c.what;
}

// Longer than any buffer of the conversion; with a bad character late.
TEST(CodePage936, LongTextsConvertWhole) {
  std::string utf8, gb;
  for (int i = 0; i < 3000; ++i) {
    utf8 += "骰子 ";
    gb += "\xF7\xBB\xD7\xD3 ";
  }
  EXPECT_EQ(frame::Gb(utf8), gb);
  EXPECT_EQ(frame::Utf8(gb), utf8);
  EXPECT_EQ(frame::Gb(utf8 + "한"), gb + "?");
  EXPECT_EQ(frame::Utf8(gb + "\xB0"), utf8 + kReplacement);
}

// Where the tables differ: Windows maps the user-defined areas to private-use
// characters, glibc's CP936 (and so the browser's table) has no character
// there.
TEST(CodePage936, UserDefinedAreaDependsOnThePlatform) {
#ifdef _WIN32
  EXPECT_EQ(frame::Utf8("\xAA\xA1"), "\xEE\x80\x80");  // U+E000
#else
  EXPECT_EQ(frame::Utf8("\xAA\xA1"), kReplacement);
#endif
}

}  // namespace
