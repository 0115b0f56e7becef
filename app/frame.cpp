// The operations that go to the platform: message boxes, the fatal-error
// report, the built-in resources and the shell's "open".
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/events.h"
#include "app/frame.h"
#include "app/platform.h"
#include "app/resources.h"
#include "app/shell.h"

namespace frame {
namespace {
Platform* platform = nullptr;
}  // namespace

void SetPlatform(Platform* p) {
  platform = p;
  SetDead(false);
}

Platform* CurrentPlatform() { return platform; }

int ShowMessageBox(const GbText& text, int style, const std::optional<GbText>& title) {
  if (platform == nullptr) FatalError(Gb("没有可以显示消息框的界面"), 0);
  return platform->ShowMessageBox(text, style, title.value_or(Gb("信息：")));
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
  SetDead(true);
  if (platform != nullptr) {
    // The windows stay on screen, doing nothing, until the report is
    // dismissed; then they go.
    platform->ShowFatalReport(text);
    DestroyAllWindows();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(-1);
}

std::string ReadResource(std::string_view path) {
  std::optional<std::string> bytes = platform != nullptr ? platform->ReadResource(path) : std::nullopt;
  if (!bytes) FatalError(Gb("程序缺少资源 " + std::string(path)), 0);
  return std::move(*bytes);
}

namespace shell {

std::string QualifyAddress(std::string_view address) {
  if (address.find("://") != std::string_view::npos || address.rfind("mailto:", 0) == 0)
    return std::string(address);
  return "http://" + std::string(address);
}

void OpenAddress(std::string_view address, Done done) {
  if (address.empty() || platform == nullptr) {
    if (done) done(false);
    return;
  }
  platform->OpenAddress(QualifyAddress(address), std::move(done));
}

}  // namespace shell
}  // namespace frame
