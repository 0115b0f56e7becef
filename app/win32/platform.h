// The Win32 implementation of the frame: the Platform class. Each method is
// defined in its concept's file: MakeWindow in window.cpp, the loops, the
// posted calls and the quit request in loop.cpp, the boxes in boxes.cpp,
// GuiFontHeight in fonts.cpp, ReadResource in resources.cpp, the two ways of
// opening in shell.cpp.
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform.h"

namespace frame::win32 {

class Win32Platform final : public Platform {
 public:
  Win32Platform();
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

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

  // Owns the windows that keep out of the taskbar and belong to no window;
  // never shown, made when first needed.
  HWND HiddenOwner();

 private:
  HWND owner_ = nullptr;     // the hidden owner
  HWND messages_ = nullptr;  // message-only: takes the posted calls
};

}  // namespace frame::win32
