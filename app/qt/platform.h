// The Qt platform: the one QtPlatform (platform.cpp). Each of its methods
// lies in its concept's file: MakeWindow and HiddenOwner in window.cpp, the
// loops, the posted calls, the quit request and WakeWaits in loop.cpp, the
// boxes in boxes.cpp, GuiFontHeight in fonts.cpp, ReadResource in
// resources.cpp, the two ways of opening in shell.cpp.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/platform.h"

class QEventLoop;

namespace frame {

class QtPlatform final : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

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

  // Lets every modal wait look at its condition again: a window has gone.
  void WakeWaits();
  // Examines the input to the program's windows: an event filter of each
  // one's native window.
  QObject* InputExaminer() const { return input_.get(); }
  // Owns the windows that keep out of the taskbar; never shown. Made when
  // the first such window is.
  QWidget* HiddenOwner();

 private:
  std::unique_ptr<QObject> calls_;  // takes the posted calls
  std::unique_ptr<QObject> input_;
  std::unique_ptr<QWidget> hiddenOwner_;
  std::unique_ptr<QAbstractNativeEventFilter> frameWatch_;  // on X11
  std::vector<QEventLoop*> waits_;                          // the modal waits running, innermost last
};

// The platform from InitialiseToolkit to ShutDown, else null.
QtPlatform* TheQtPlatform();

}  // namespace frame
