// Message boxes and the fatal-error report, on every implementation: what a
// box shows, how wide it is for its title, what each answer returns, and a
// fatal error's report and the process's end. Instantiated with the driver
// as FrameConformance is (frame_conformance.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "frame_conformance.h"

namespace conformance {

template <Driver D>
class BoxConformance : public FrameConformance<D> {
 protected:
  // The box `show` brings up, as it was shown.
  SeenBox Seen(const std::function<void()>& show) {
    SeenBox seen;
    this->d.WithBoxUp(show, [&] { seen = this->d.BoxUp(); });
    return seen;
  }
};

TYPED_TEST_SUITE_P(BoxConformance);

// A box shows its text with its line breaks, its title ("信息：" when none
// is given), an error icon when asked, one button, and stays above every
// window when system-modal.
TYPED_TEST_P(BoxConformance, ABoxShowsItsTextTitleIconAndOneButton) {
  const SeenBox plain = this->Seen([] { frame::ShowMessageBox(Gb("第一行\r\n第二行")); });
  EXPECT_EQ(plain.title, "信息：");
  EXPECT_EQ(plain.text, "第一行\n第二行");
  EXPECT_FALSE(plain.errorIcon);
  EXPECT_EQ(plain.buttons, 1);
  EXPECT_FALSE(plain.onTop);

  const SeenBox error = this->Seen([] { frame::ShowMessageBox(Gb("出错了"), frame::kIconError, Gb("标题")); });
  EXPECT_EQ(error.title, "标题");
  EXPECT_TRUE(error.errorIcon);
  EXPECT_EQ(error.buttons, 1);

  const SeenBox system = this->Seen([] { frame::ShowMessageBox(Gb("注意"), frame::kSystemModal, Gb("系统")); });
  EXPECT_EQ(system.title, "系统");
  EXPECT_FALSE(system.errorIcon);
  EXPECT_TRUE(system.onTop);
}

// A box is wide enough for its caption to show its whole title, however
// short its text.
TYPED_TEST_P(BoxConformance, ABoxIsAsWideAsItsTitleNeeds) {
  if (this->LeftOutHere("a box's caption")) GTEST_SKIP() << "left out here";
  for (const char* title : {"请选择", "注意", "错误", "一个比提示本身长得多的标题栏文字"}) {
    SCOPED_TRACE(title);
    bool whole = false;
    this->d.WithBoxUp([&] { frame::ShowMessageBox(Gb("短"), frame::kOk, Gb(title)); },
                      [&] { whole = this->d.BoxTitleWhole(); });
    EXPECT_TRUE(whole);
  }
}

// Every answer a player can give chooses the one button, OK; a box taken
// away without an answer returns no button.
TYPED_TEST_P(BoxConformance, EveryAnswerIsOkAndABoxGoneWithoutOneIsNone) {
  struct Case {
    const char* what;
    Answer answer;
    int style;
    int result;
  };
  const Case cases[] = {
      {"OK", Answer::Ok, frame::kOk, frame::kOkButton},
      {"Enter", Answer::Enter, frame::kOk, frame::kOkButton},
      {"Esc", Answer::Esc, frame::kOk, frame::kOkButton},
      {"the close button", Answer::CloseButton, frame::kOk, frame::kOkButton},
      {"Esc, system-modal", Answer::Esc, frame::kSystemModal, frame::kOkButton},
      {"no answer", Answer::None, frame::kOk, frame::kNoButton},
      {"no answer, system-modal", Answer::None, frame::kSystemModal, frame::kNoButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.answer == Answer::None && this->LeftOutHere("a box taken away without an answer")) continue;
    int result = -1;
    this->d.WithBoxUp([&] { result = frame::ShowMessageBox(Gb("问题"), c.style); }, [] {}, c.answer);
    EXPECT_EQ(result, c.result);
  }
}

// ---- Fatal errors ----

// Thrower (a press on A fails an allocation) away from the middle of the
// screen, where the report comes up: a press on it reaches it.
inline const WindowDef& PlacedThrower() {
  return testutil::Once("PlacedThrower", [](WindowDef& d) {
    d = testutil::Thrower();
    d.name = "PlacedThrower";
    PlaceAt(d, 40, 30);
  });
}

// The report as a line on stderr for a death test: the box as it was up,
// and what the window did meanwhile; the line goes on as the window goes.
template <Driver D>
void ReportFatalBox(D& d, Window& w, int pressX, int pressY) {
  d.WhenGone(w, [&d] {
    std::fprintf(stderr, " [window gone, box up: %s]\n", d.BoxUp().title.empty() ? "no" : "yes");
    std::fflush(stderr);
  });
  const SeenBox seen = d.BoxUp();
  std::string text = seen.text;
  for (char& c : text)
    if (c == '\n') c = '/';
  const std::size_t before = Log().size();
  d.Press(w, pressX, pressY, kNoKey);
  d.Release(w, pressX, pressY, kNoKey);
  std::fprintf(stderr, "\n[box title=%s icon=%s buttons=%d on top=%s text=%s] [window %s, handlers run %zu]",
               seen.title.c_str(), seen.errorIcon ? "error" : "none", seen.buttons, seen.onTop ? "yes" : "no",
               text.c_str(), d.Shown(w) ? "shown" : "hidden", Log().size() - before);
  std::fflush(stderr);
}

// What ReportFatalBox writes for the report of `message` (UTF-8) and `code`,
// as a regular expression: the report titled "错误", with its error icon
// and one button, not above every window; the window on screen, running no
// handler; then the window gone after the box.
inline std::string FatalReportPattern(const std::string& message, int code) {
  std::string text = "运行时出错!//";
  if (code != 0) text += "错误代码：" + std::to_string(code) + "//";
  if (!message.empty()) text += "错误信息：" + message + "/";
  return "\\[box title=错误 icon=error buttons=1 on top=no text=" + text +
         "\\] \\[window shown, handlers run 0\\] \\[window gone, box up: no\\]";
}

// The report shows while the windows stay on screen doing nothing; once it
// is answered every window goes and the program ends with status -1.
TYPED_TEST_P(BoxConformance, AFatalErrorShowsItsReportThenEndsTheProgram) {
  if (this->FatalExitLeftOut()) GTEST_SKIP() << "left out here";
  auto& d = this->d;
  const struct {
    const char* message;
    int code;
  } cases[] = {{"出错", 7}, {"", 3}, {"出错", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " " << c.code);
    this->ExpectFatalExit(
        [&] {
          Window& w = this->Load(Owner());
          d.WithBoxUp([&] { frame::FatalError(Gb(c.message), c.code); }, [&] { ReportFatalBox(d, w, 105, 15); });
        },
        FatalReportPattern(c.message, c.code));
  }
}

TYPED_TEST_P(BoxConformance, AFailedAllocationInAHandlerIsFatal) {
  if (this->FatalExitLeftOut()) GTEST_SKIP() << "left out here";
  auto& d = this->d;
  this->ExpectFatalExit(
      [&] {
        Window& w = this->Load(PlacedThrower());
        d.WithBoxUp([&] { this->Click(w, 15, 15); }, [&] { ReportFatalBox(d, w, 105, 15); });
      },
      FatalReportPattern("分配 123456 字节内存失败!", 0));
}

REGISTER_TYPED_TEST_SUITE_P(BoxConformance, ABoxShowsItsTextTitleIconAndOneButton, ABoxIsAsWideAsItsTitleNeeds,
                            EveryAnswerIsOkAndABoxGoneWithoutOneIsNone, AFatalErrorShowsItsReportThenEndsTheProgram,
                            AFailedAllocationInAHandlerIsFatal);

}  // namespace conformance
