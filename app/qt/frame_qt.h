// The Qt frame's records of live windows and controls and the state the
// frame's parts share. Internal to app/ (and read by the tests' support code).
#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

class QMessageBox;

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/frame.h"
#include "app/qt/widgets.h"

namespace frame {

class ControlBase;

// One live window: its own copy of the definition, its widgets, its controls
// by name and the state the frame keeps for destruction and modal loading.
class LoadedWindow final : public Window {
 public:
  explicit LoadedWindow(WindowDef def) : def_(std::move(def)) {}
  LoadedWindow(const LoadedWindow&) = delete;
  LoadedWindow& operator=(const LoadedWindow&) = delete;
  ~LoadedWindow() override;

  const WindowDef& Definition() const override { return def_; }
  Control& operator[](std::string_view name) override;
  int Width() const override { return def_.width; }
  int Height() const override { return def_.height; }

  // The control with that name, or null.
  ControlBase* Find(std::string_view name);

  // The window's widget. The frame deletes it when it destroys the window
  // (or, failing that, this record does); null once destroyed.
  TopLevel* top = nullptr;
  std::vector<std::unique_ptr<ControlBase>> controls;
  bool destroyPending = false;
  bool modal = false;
  bool alive = true;
  // For a modal window: the windows its loading disabled, with their enabled
  // state from before, in the order disabled.
  std::vector<std::pair<QPointer<QWidget>, bool>> disabledWindows;

 private:
  const WindowDef def_;  // the widgets refer to its control definitions
};

// A control of a live window. Every kind has the visible flag, a width and a
// height; each kind's class adds the properties it has (a label: caption and
// font size; an edit box: content; a hyperlink box: caption). Asking a kind
// for a property it lacks is a fatal error.
class ControlBase : public Control {
 public:
  ControlBase(const std::string& windowName, const ControlDef& def, QWidget* widget)
      : windowName_(windowName), def_(def), widget_(widget) {}
  const ControlDef& Definition() const { return def_; }
  QWidget* Widget() const { return widget_; }

  GbText Text() const override { Lacks("文本"); }
  void SetText(const GbText&) override { Lacks("文本"); }
  bool Visible() const override;
  void SetVisible(bool visible) override;
  int Width() const override;
  void SetWidth(int width) override;
  int Height() const override;
  void SetHeight(int height) override;
  int FontSize() const override { Lacks("字体大小"); }
  void SetFontSize(int) override { Lacks("字体大小"); }

 protected:
  [[noreturn]] void Lacks(const char* property) const;
  // Puts a change on screen before the handler goes on.
  void ShowNow(const QRect& area) const;

 private:
  const std::string& windowName_;
  const ControlDef& def_;
  QPointer<QWidget> widget_;
};

// Creates the widget of a control definition in `client` and its control.
std::unique_ptr<ControlBase> MakeControl(const std::string& windowName, const ControlDef& def,
                                         QWidget* client);

// Shows the windows' controls to assistive technology as their definitions
// say (accessible.cpp); any number of calls.
void InstallAccessibility();

// Announces to assistive technology that a control's caption was `before`
// and has changed: its name, a check box's checked state, and the names of
// the controls it names.
void CaptionChanged(const ControlBase& control, const GbText& before);

// Sees each accessibility event the frame raises before the platform's
// bridge gets it (which takes them only while assistive technology is
// listening); an empty one sees nothing.
using AccessibilityWatcher = std::function<void(QAccessibleEvent&)>;
void WatchAccessibility(AccessibilityWatcher watcher);

// ---- What the frame's parts share ----

struct FrameState {
  std::vector<std::shared_ptr<LoadedWindow>> live;  // loaded windows, in loading order
  bool mainLoopStarted = false;
  bool dead = false;  // after a fatal error no handler runs
  QObject* dispatcher = nullptr;   // takes the posted messages, examines input
  QWidget* hiddenOwner = nullptr;  // owns windows that keep out of the taskbar
};
FrameState& State();

// The shared record of a live window, or null.
std::shared_ptr<LoadedWindow> Shared(const LoadedWindow* w);

// Raises `event` from `source` (empty: the window itself) on `w`: runs the
// handler bound to it, if any, unless a fatal error has been reported.
void Raise(LoadedWindow& w, std::string_view source, Event event, const EventArgs& args = {});

// Raises a control event from one of the frame's widgets.
void RaiseControlEvent(QWidget* control, Event event, const EventArgs& args);

// Gives the windows a modal window disabled their state back.
void ReEnable(LoadedWindow& w);

// Destroys a window now (see events.cpp).
void DestroyNow(const std::shared_ptr<LoadedWindow>& w);

// Posts the private message that destroys `w`: after a close always, after
// RequestDestroy only while the destruction is still pending.
void PostDestroy(std::shared_ptr<LoadedWindow> w, bool fromClose);

// The frame's dispatcher object (events.cpp).
QObject* MakeDispatcher();

// A text for a Qt box: CR LF becomes a plain line break.
QString DisplayText(const GbText& text);

// The Qt sides of ShowMessageBox and FatalError, installed at start-up.
int ShowBox(const GbText& text, int style, const GbText& title);
void ReportFatal(const GbText& text);

// ---- The desktop's side (desktop.cpp) ----

// The window a new window or box of the program belongs to, for the
// window manager or compositor to place it over: the program's active
// window, else its last loaded visible one; null when there is none.
QWindow* PlacementParent();

// Makes `box` (a top-level widget, not yet shown) belong to the
// PlacementParent. On X11 it is centred on the screen like the program's
// windows: by the fixed frame metrics, then by the window manager's frame
// once it has one.
void BelongToProgram(QWidget* box);

// Asks the window manager to keep `top` (not yet shown) out of the taskbar
// and, for a modal window, to treat it as modal for the window it belongs
// to (the focus goes to it rather than to that window).
void KeepOffTaskbar(QWidget* top, bool modal);

// Once the window manager has framed `top`, moves it so that its real outer
// rectangle lies where its definition places the outer rectangle (centred,
// or at the stored place); does nothing without a frame or after the first
// time.
void PlaceInRealFrame(TopLevel* top);
// Places `top` in its real frame as soon as the window manager has framed it
// (called once the window is shown).
void PlaceWhenFramed(TopLevel* top);

// A press on or the activation of a window that a modal window or a message
// box blocks brings that window back: restored, raised and active.
void BringBackModal(TopLevel* blocked);

// The width a message box needs for its whole title in a caption, with the
// caption's buttons; FitTitle makes `box` at least that wide.
int CaptionWidth(const QString& title);
void FitTitle(QMessageBox& box);

// Registers the resources compiled into the frame library; any number of
// calls. InitialiseToolkit and ReadResource make it.
void EnsureResources();

// Sets up the toolkit for the program (fonts, translations, icon, the
// frame's own objects, its box and report functions) once a QApplication
// exists; ShutDown destroys every window still loaded and the frame's
// objects. Run calls both; tests that own their QApplication call them
// directly.
void InitialiseToolkit();
void ShutDown();

}  // namespace frame
