// The toolkit-free part of the frame: the fatal-error report, the dispatch of
// message boxes to the toolkit that shows them, and the tick count.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/frame.h"

namespace frame {
namespace {

// Function-local statics are built on first use, so a setter called during another file's static
// initialisation still finds them.
MessageBoxShower& Shower() {
  static MessageBoxShower shower;
  return shower;
}

FatalReporter& Reporter() {
  static FatalReporter reporter;
  return reporter;
}

}  // namespace

void SetMessageBoxShower(MessageBoxShower shower) { Shower() = std::move(shower); }

void SetFatalReporter(FatalReporter reporter) { Reporter() = std::move(reporter); }

int ShowMessageBox(const GbText& text, int style, const std::optional<GbText>& title) {
  const MessageBoxShower& show = Shower();
  // With no shower set, showing a box is fatal.
  if (!show) FatalError(Gb("没有可以显示消息框的界面"), 0);
  // Without a title, the default title is used.
  return show(text, style, title.value_or(Gb("信息：")));
}

GbText FatalErrorText(const GbText& message, int code) {
  GbText text = Gb("运行时出错!") + "\r\n\r\n";
  if (code != 0) text += Gb("错误代码：") + std::to_string(code) + "\r\n\r\n";
  if (!message.empty()) text += Gb("错误信息：") + message + "\r\n";
  return text;
}

void FatalError(const GbText& message, int code) {
  const GbText text = FatalErrorText(message, code);
  std::fprintf(stderr, "%s", Utf8(text).c_str());
  std::fflush(stderr);
  // The reporter runs only when one is set, and only after the text has reached stderr.
  if (const FatalReporter& report = Reporter()) report(text);
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit skips atexit handlers and static destructors, so nothing else runs after the report.
  std::_Exit(-1);
}

#ifndef _WIN32  // Windows: app/win32/tick.cpp
std::uint32_t TickCount() {
  timespec ts{};
  // CLOCK_BOOTTIME keeps counting while the system is suspended.
  clock_gettime(CLOCK_BOOTTIME, &ts);
  const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  // Truncating to 32 bits makes the count wrap every 2^32 ms, about 49.7 days.
  return static_cast<std::uint32_t>(ms);
}
#endif

}  // namespace frame
