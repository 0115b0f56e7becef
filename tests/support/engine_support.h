// Support for the tests of the toolkit-free code (the frame core and the
// dice), usable without Qt: the stored faces of a box, a recorder of message
// boxes, and the fatal-error report described on one line for death tests.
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

// Without a toolkit: every fatal-error report is written to stderr as one
// line "[report text=...]", which ReportPattern matches.
inline void DescribeFatalReports() {
  frame::SetFatalReporter([](const frame::GbText& text) {
    std::fprintf(stderr, "\n[report text=%s]\n", OneLine(frame::Utf8(text)).c_str());
    std::fflush(stderr);
  });
}

inline std::string ReportPattern(const std::string& message, int code) {
  return "\\[report text=" + FatalTextPattern(message, code) + "\\]";
}

// What ShowMessageBox was asked to show (UTF-8), answered with OK.
struct RecordedBox {
  std::string text, title;
  int style = 0;
  friend bool operator==(const RecordedBox&, const RecordedBox&) = default;
};
inline void PrintTo(const RecordedBox& b, std::ostream* os) {
  *os << "{" << b.title << ": " << OneLine(b.text) << ", style " << b.style << "}";
}

// Records the message boxes shown while it lives.
class BoxRecorder {
 public:
  BoxRecorder() {
    frame::SetMessageBoxShower([this](const frame::GbText& text, int style, const frame::GbText& title) {
      boxes.push_back({frame::Utf8(text), frame::Utf8(title), style});
      return static_cast<int>(frame::kOkButton);
    });
  }
  ~BoxRecorder() { frame::SetMessageBoxShower({}); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;
  std::vector<RecordedBox> boxes;
};

}  // namespace testutil
