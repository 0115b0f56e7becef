// The Qt implementation of the frame: the platform, the controls over their
// widgets, and what its parts share. Internal to app/qt/ (and read by the
// tests' support code).
#pragma once

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/input.h"
#include "app/loaded_window.h"
#include "app/platform.h"
#include "app/qt/caption_cache.h"
#include "app/qt/controls.h"
#include "app/qt/fonts.h"
#include "app/qt/input.h"
#include "app/qt/loop.h"
#include "app/qt/painting.h"
#include "app/qt/pictures.h"
#include "app/qt/pictures_ahead.h"
#include "app/qt/text.h"
#include "app/qt/window.h"

class QEventLoop;
class QMessageBox;

namespace frame {

// ---- The platform (platform.cpp; MakeWindow in window.cpp) ----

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
  void ShowFatalReport(const GbText& text) override;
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
  std::vector<QEventLoop*> waits_;  // the modal waits running, innermost last
};

// The platform from InitialiseToolkit to ShutDown, else null.
QtPlatform* TheQtPlatform();

// ---- Accessibility (accessible.cpp) ----

// Shows the windows' controls to assistive technology as their definitions
// say; any number of calls.
void InstallAccessibility();

// Announces to assistive technology that a control's caption was `before`
// and has changed: its name, a check box's checked state, and the names of
// the controls it names.
void CaptionChanged(const QtControl& control, const GbText& before);

// Sees each accessibility event the frame raises before the platform's
// bridge gets it (which takes them only while assistive technology is
// listening); an empty one sees nothing.
using AccessibilityWatcher = std::function<void(QAccessibleEvent&)>;
void WatchAccessibility(AccessibilityWatcher watcher);

// ---- The desktop (desktop.cpp) ----

// The window a new window or box of the program belongs to, for the
// window manager or compositor to place it over: the program's active
// window, else its last loaded visible one; null when there is none.
QWindow* PlacementParent();

// Makes `box` (a top-level widget, not yet shown) belong to the
// PlacementParent. It is centred on the screen like the program's windows:
// by the fixed frame metrics, then by the window manager's frame once it
// has one.
void BelongToProgram(QWidget* box);

// Once the window manager has framed `top`, moves it so that its real outer
// rectangle lies where its definition places the outer rectangle (centred,
// or at the stored place); does nothing without a frame or after the first
// time.
void PlaceInRealFrame(TopLevel* top);

// Brings the message box that is up back: restored, raised and active.
void RaiseModalBox();

// The width a message box needs for its whole title in a caption, with the
// caption's buttons; FitTitle makes `box` at least that wide.
int CaptionWidth(const QString& title);
void FitTitle(QMessageBox& box);

// ---- Start-up (start.cpp) ----

// Sets up the toolkit for the program (fonts, translations, the platform)
// once a QApplication exists; ShutDown destroys every window still loaded
// and the platform. Run calls both; tests that own their QApplication call
// them directly.
void InitialiseToolkit();
void ShutDown();
}  // namespace frame
