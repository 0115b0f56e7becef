// The browser's code page 936 (app/web/cp936.cpp: a table the build reads
// from glibc) against Linux's conversion (app/posix/codepage.cpp: glibc's
// iconv itself): the same bytes both ways for every character and every
// code, with the same stand-ins stepping over the same bytes, so the table
// and its conversion can never drift from glibc's.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/codepage.h"
#include "app/web/cp936.h"

namespace {

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return "[" + out + "]";
}

// Compares both conversions of each text with glibc's; stops after a few
// differences.
class AgainstGlibc : public ::testing::Test {
 protected:
  void FromUtf8(std::string_view utf8) {
    const std::string glibc = frame::Gb(utf8);
    const std::string table = frame::cp936::FromUtf8(utf8);
    if (table != glibc && ++faults_ <= kShown)
      ADD_FAILURE() << "UTF-8 " << Hex(utf8) << ": " << Hex(table) << ", glibc " << Hex(glibc);
  }
  void ToUtf8(std::string_view gb) {
    const std::string glibc = frame::Utf8(gb);
    const std::string table = frame::cp936::ToUtf8(gb);
    if (table != glibc && ++faults_ <= kShown)
      ADD_FAILURE() << "code page 936 " << Hex(gb) << ": " << Hex(table) << ", glibc " << Hex(glibc);
  }
  void Both(std::string_view bytes) {
    FromUtf8(bytes);
    ToUtf8(bytes);
  }
  void TearDown() override { EXPECT_EQ(faults_, 0) << "texts that convert otherwise than with glibc"; }

 private:
  static constexpr int kShown = 10;
  int faults_ = 0;
};

// A code point in UTF-8's pattern, surrogates included (malformed UTF-8).
std::string Utf8Form(char32_t ch) {
  std::string s;
  const auto put = [&s](unsigned b) { s.push_back(static_cast<char>(b)); };
  if (ch < 0x80) {
    put(ch);
  } else if (ch < 0x800) {
    put(0xC0 | ch >> 6), put(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    put(0xE0 | ch >> 12), put(0x80 | (ch >> 6 & 0x3F)), put(0x80 | (ch & 0x3F));
  } else {
    put(0xF0 | ch >> 18), put(0x80 | (ch >> 12 & 0x3F)), put(0x80 | (ch >> 6 & 0x3F)), put(0x80 | (ch & 0x3F));
  }
  return s;
}

// Every character, alone and between ASCII letters, becomes the same
// code or the same '?'.
TEST_F(AgainstGlibc, EveryCharacter) {
  for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
    const std::string utf8 = Utf8Form(ch);
    FromUtf8(utf8);
    FromUtf8("a" + utf8 + "b");
  }
}

// Every one- and two-byte text, read as code page 936 (every code, and
// every malformed pair) and as UTF-8.
TEST_F(AgainstGlibc, EveryTextOfOneOrTwoBytes) {
  for (unsigned a = 0; a < 0x100; ++a) {
    const char first = static_cast<char>(a);
    Both(std::string(1, first));
    for (unsigned b = 0; b < 0x100; ++b) Both(std::string{first, static_cast<char>(b)});
  }
}

// Every text of up to four bytes from the bytes at the edges of each kind
// of byte in either encoding: where a stand-in steps over one byte or two,
// or a whole sequence, and what follows a broken sequence.
TEST_F(AgainstGlibc, EveryShortTextOfEdgeBytes) {
  const std::vector<unsigned char> edges = {0x00, 0x0A, 0x30, 0x3F, 0x40, 0x41, 0x7E, 0x7F, 0x80, 0x81, 0x8F,
                                            0x90, 0x9F, 0xA0, 0xA1, 0xAA, 0xB0, 0xBF, 0xC0, 0xC1, 0xC2, 0xC7,
                                            0xDF, 0xE0, 0xE4, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFE, 0xFF};
  std::string text;
  const auto extend = [&](auto&& self, int left) -> void {
    if (!text.empty()) Both(text);
    if (left == 0) return;
    for (const unsigned char b : edges) {
      text.push_back(static_cast<char>(b));
      self(self, left - 1);
      text.pop_back();
    }
  };
  extend(extend, 4);
}

// Longer texts mixing characters, codes and stray bytes, drawn from a
// fixed seed.
TEST_F(AgainstGlibc, MixedTexts) {
  std::mt19937 draw(936);
  const auto below = [&draw](unsigned n) { return static_cast<unsigned>(draw() % n); };
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const unsigned pieces = 1 + below(12);
    for (unsigned p = 0; p < pieces; ++p) {
      switch (below(5)) {
        case 0:  // ASCII
          text.push_back(static_cast<char>(below(0x80)));
          break;
        case 1:  // a two-byte code, valid or not
          text.push_back(static_cast<char>(0x81 + below(0x7E)));
          text.push_back(static_cast<char>(0x40 + below(0xBF)));
          break;
        case 2:  // a character of the BMP
          text += Utf8Form(static_cast<char32_t>(0x80 + below(0xFF80)));
          break;
        case 3:  // a Chinese character, most of which the code page has
          text += Utf8Form(static_cast<char32_t>(0x4E00 + below(0x5200)));
          break;
        default:  // any byte
          text.push_back(static_cast<char>(below(0x100)));
      }
    }
    Both(text);
  }
}

}  // namespace
