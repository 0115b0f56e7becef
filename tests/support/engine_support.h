// Support for the tests of the toolkit-free code (the frame core and the
// dice), usable without Qt: the stored faces of a box, the generator's
// values, and the fatal-error text as one line for death tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame.h"
#include "dice/dice.h"

namespace testutil {

// The stored faces of a face-list box, in UTF-8 and stored order.
inline std::vector<std::string> StoredFaces(std::string_view box) {
  for (const dice::StoredList& l : dice::StoredLists())
    if (l.control == box) return {l.faces.begin(), l.faces.end()};
  ADD_FAILURE() << "no stored list " << box;
  return {};
}

// The first `n` values of the game's generator after Srand(seed); the
// generator is left seeded with `seed` and moved on by `n`.
inline std::vector<int> ValuesAfter(unsigned seed, int n) {
  dice::Srand(seed);
  std::vector<int> values;
  for (int k = 0; k < n; ++k) values.push_back(dice::Rand());
  return values;
}

// The first seed from 1 up whose `nth` generator value (from 1) has the
// given parity.
inline unsigned SeedWithParity(int nth, int parity) {
  for (unsigned seed = 1;; ++seed)
    if (ValuesAfter(seed, nth).back() % 2 == parity) return seed;
}

// A text with its line breaks written as "/", so that it fits one line.
inline std::string OneLine(std::string text) {
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "/");
  for (char& c : text)
    if (c == '\n') c = '/';
  return text;
}

// The fatal-error text for `message` (UTF-8) and `code` with its line breaks
// as "/", as a regular expression.
inline std::string FatalTextPattern(const std::string& message, int code) {
  std::string text = "运行时出错!//";
  if (code != 0) text += "错误代码：" + std::to_string(code) + "//";
  if (!message.empty()) text += "错误信息：" + message + "/";
  return text;
}

// The exit status a fatal error's exit(-1) leaves as a death test sees it:
// the low 8 bits on POSIX systems, all 32 on Windows.
#ifdef _WIN32
constexpr int kFatalStatus = -1;
#else
constexpr int kFatalStatus = 255;
#endif

}  // namespace testutil
