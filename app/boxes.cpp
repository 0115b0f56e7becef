// Message boxes and the fatal-error report, through the platform.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/frame.h"
#include "app/internal.h"
#include "app/platform.h"

namespace frame {

int ShowMessageBox(const GbText& text, int style, const std::optional<GbText>& title) {
  Platform* platform = CurrentPlatform();
  if (platform == nullptr) FatalError(Gb("没有可以显示消息框的界面"), 0);
  const GbText shownTitle = title.value_or(Gb("信息："));
  if (style & kSystemModal) return platform->ShowMessageBox(text, style, shownTitle);
  const internal::TaskModalBox up;
  return platform->ShowMessageBox(text, style, shownTitle);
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
  internal::SetDead(true);
  if (Platform* platform = CurrentPlatform()) {
    // The windows stay on screen, doing nothing, until the report is
    // dismissed; then they go.
    platform->ShowFatalReport(text, Gb("错误"));
    DestroyAllWindows();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(-1);
}

}  // namespace frame
