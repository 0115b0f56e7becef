// The toolkit-free frame core: the fatal-error text and report, the message
// box handed to the platform, the resources and the shell's "open" through
// it, and the tick count. No Qt here.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

#include <cstdio>
#include <string>

#include "app/frame.h"
#include "app/resources.h"
#include "app/shell.h"
#include "fake_platform.h"

using frame::Gb;

namespace {

// ---- The fatal-error report ----

struct FatalText {
  const char* message;
  int code;
  const char* text;
};

TEST(FatalErrorText, CodeAndMessageAppearOnlyWhenGiven) {
  const FatalText cases[] = {
      {"出错", 7, "运行时出错!\r\n\r\n错误代码：7\r\n\r\n错误信息：出错\r\n"},
      {"出错", 0, "运行时出错!\r\n\r\n错误信息：出错\r\n"},
      {"", 3, "运行时出错!\r\n\r\n错误代码：3\r\n\r\n"},
      {"", 0, "运行时出错!\r\n\r\n"},
      {"", -2, "运行时出错!\r\n\r\n错误代码：-2\r\n\r\n"},
  };
  for (const FatalText& c : cases)
    EXPECT_EQ(frame::FatalErrorText(Gb(c.message), c.code), Gb(c.text)) << c.message << " " << c.code;
}

#if GTEST_HAS_DEATH_TEST
// The report's text goes to stderr, then to the platform's report; when
// that returns the process ends with status -1.
TEST(FatalErrorDeathTest, WritesTheTextThenShowsTheReportThenEnds) {
  EXPECT_EXIT(frame::FatalError(Gb("出错"), 7), ::testing::ExitedWithCode(testutil::kFatalStatus),
              "^运行时出错!\r\n\r\n错误代码：7\r\n\r\n错误信息：出错\r\n"
              "\n\\[report text=运行时出错!//错误代码：7//错误信息：出错/\\]\n$");
}

TEST(FatalErrorDeathTest, WithoutAPlatformTheTextGoesToStderrOnly) {
  EXPECT_EXIT(
      {
        frame::SetPlatform(nullptr);
        frame::FatalError(Gb("出错"), 0);
      },
      ::testing::ExitedWithCode(testutil::kFatalStatus), "^运行时出错!\r\n\r\n错误信息：出错\r\n$");
}
#endif

// ---- Message boxes ----

TEST(ShowMessageBox, HandsTextStyleAndTitleToThePlatformAndReturnsItsAnswer) {
  testutil::FakePlatform recorder;
  EXPECT_EQ(frame::ShowMessageBox(Gb("第一行\r\n第二行")), frame::kOkButton);
  frame::ShowMessageBox(Gb("出错了"), frame::kIconError | frame::kSystemModal, Gb("标题"));
  EXPECT_EQ(recorder.boxes,
            (std::vector<testutil::RecordedBox>{{"第一行\r\n第二行", "信息：", frame::kOk},
                                                {"出错了", "标题", frame::kIconError | frame::kSystemModal}}));

  recorder.answer = frame::kNoButton;
  EXPECT_EQ(frame::ShowMessageBox(Gb("无人回答")), frame::kNoButton);
}

#if GTEST_HAS_DEATH_TEST
TEST(ShowMessageBoxDeathTest, WithoutAPlatformIsFatal) {
  EXPECT_EXIT(
      {
        frame::SetPlatform(nullptr);
        frame::ShowMessageBox(Gb("看不见"));
      },
      ::testing::ExitedWithCode(testutil::kFatalStatus), "^运行时出错!\r\n\r\n错误信息：没有可以显示消息框的界面\r\n$");
}
#endif

// ---- Resources and the shell ----

TEST(ReadResource, GivesTheBytesThePlatformHas) {
  testutil::FakePlatform platform;
  platform.resources[":/texts/a.txt"] = std::string("\xC7\xE9\r\n", 4);
  EXPECT_EQ(frame::ReadResource(":/texts/a.txt"), std::string("\xC7\xE9\r\n", 4));
}

#if GTEST_HAS_DEATH_TEST
TEST(ReadResourceDeathTest, AResourceThePlatformLacksIsFatal) {
  EXPECT_EXIT(frame::ReadResource(":/texts/missing.txt"), ::testing::ExitedWithCode(testutil::kFatalStatus),
              testutil::ReportPattern("程序缺少资源 :/texts/missing.txt", 0));
}
#endif

TEST(OpenAddress, AnAddressWithoutASchemeIsAnHttpAddressAndAnEmptyOneFails) {
  testutil::FakePlatform platform;
  std::vector<bool> outcomes;
  const auto note = [&](bool succeeded) { outcomes.push_back(succeeded); };
  frame::shell::OpenAddress("mibbet.example.com", note);
  frame::shell::OpenAddress("https://example.com/a", note);
  frame::shell::OpenAddress("mailto:someone@example.com", note);
  frame::shell::OpenAddress("", note);
  EXPECT_EQ(platform.opened, (std::vector<std::string>{"http://mibbet.example.com", "https://example.com/a",
                                                       "mailto:someone@example.com"}));
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true, true, false}));
}

// ---- The tick count ----

// The clock the tick count follows, in seconds: the time since start-up
// (on Linux read from /proc/uptime, which counts as the boot-time clock
// does) or, where the boot-time clock fails (a browser has no boot time),
// the monotonic clock.
double SinceStartUpSeconds() {
#ifdef _WIN32
  return static_cast<double>(GetTickCount64()) / 1000.0;
#else
  timespec ts{};
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) {
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return -1;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
  }
  double seconds = -1;
  if (std::FILE* f = std::fopen("/proc/uptime", "r")) {
    if (std::fscanf(f, "%lf", &seconds) != 1) seconds = -1;
    std::fclose(f);
  }
  return seconds;
#endif
}

TEST(TickCount, IsMillisecondsSinceStartUpIn32Bits) {
  const double before = SinceStartUpSeconds();
  const std::uint32_t ticks = frame::TickCount();
  const double after = SinceStartUpSeconds();
  ASSERT_GE(before, 0);
  // /proc/uptime has hundredths of a second; the count wraps at 2^32 ms.
  const auto wrap = [](double seconds) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds * 1000.0) & 0xFFFFFFFFu);
  };
  const std::uint32_t low = wrap(before) - 20u;
  EXPECT_LE(ticks - low, wrap(after) + 20u - low) << ticks;
}

}  // namespace
