// The browser implementation of the frame: the Platform class. The page
// (app/web/page/) is the screen: it makes and updates the DOM elements this
// code asks for and queues the player's input; the code here decides
// everything, through the frame's contract. Each method is defined in its
// concept's file: MakeWindow in window.cpp, the loops in loop.cpp, the boxes
// in boxes.cpp, GuiFontHeight in fonts.cpp, ReadResource in resources.cpp,
// the two ways of opening in shell.cpp.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform.h"

namespace frame::web {

class WebPlatform final : public Platform {
 public:
  WebPlatform();
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  NativeParts MakeWindow(LoadedWindow& window, const WindowRole& role) override;
  int RunMainLoop() override;
  void RunUntil(const std::function<bool()>& done) override;
  void Post(std::function<void()> call) override;
  void Quit(int status) override;
  int ShowMessageBox(const GbText& text, int style, const GbText& title) override;
  void BringBackBox() override;
  void ShowFatalReport(const GbText& text, const GbText& title) override;
  int GuiFontHeight() const override;
  std::optional<std::string> ReadResource(std::string_view path) override;
  void OpenWithShell(const std::string& address, shell::Show show, shell::Done done) override;
  void OpenWithBrowser(const std::string& address, shell::Done done) override;
};

// The platform from Run's start to its end, else null.
WebPlatform* TheWebPlatform();

}  // namespace frame::web
