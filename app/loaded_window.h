// A live window of the program, from its loading to its destruction, the
// list of live windows, and what every implementation's controls share.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/frame.h"
#include "app/platform.h"

namespace frame {

// A control of a live window. Each implementation derives one class per
// control kind and overrides the properties that kind has (a label: text
// and font size; an edit box and a hyperlink box: text; every kind:
// visible, width and height); asking a kind for one it lacks is fatal.
class ControlBase : public Control {
 public:
  // `windowName` and `def` belong to the live window's own definition and
  // outlive the control.
  ControlBase(const std::string& windowName, const ControlDef& def) : windowName_(windowName), def_(def) {}
  const ControlDef& Definition() const { return def_; }

  GbText Text() const override { Lacks("文本"); }
  void SetText(const GbText&) override { Lacks("文本"); }
  int FontSize() const override { Lacks("字体大小"); }
  void SetFontSize(int) override { Lacks("字体大小"); }

 protected:
  [[noreturn]] void Lacks(const char* property) const;

 private:
  const std::string& windowName_;
  const ControlDef& def_;
};

// The role a control shows to assistive technology: its definition's, or
// for ByKind a label's Label and a hyperlink box's Link (an edit box and a
// picture box keep ByKind: their kinds are their roles).
AccessibleRole RoleOf(const ControlDef& def);
// Whether a control shown as a check box is checked while its caption is `caption`.
bool CheckedWith(const ControlDef& def, const GbText& caption);
// A label's caption as read: "&" marks a mnemonic and is not drawn ("&&"
// draws one "&").
GbText WithoutMnemonic(const GbText& caption);

// A label's font size in points at first: its stored character height at
// 96 dots per inch (no stored font: the default GUI font's size).
int PointsOfHeight(int height);
// The character height in pixels of `points` at `dpi` dots per inch.
int PixelsOfPoints(int points, double dpi);

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Where a rectangle of `width` x `height` lies when centred on a screen of
// `screenWidth` x `screenHeight` (each division truncating towards zero).
Point Centred(int width, int height, int screenWidth, int screenHeight);
// Where a window's outer rectangle of `width` x `height` starts: centred on
// the screen when its definition says so, else at the stored left and top.
Point StartPosition(const WindowDef& def, int width, int height, int screenWidth, int screenHeight);

// One live window: its own copy of the definition, its native window and
// controls, and the frame's state for destruction and modal loading. A
// loaded window lives from Build to Destroy, the one way it goes; the
// record itself outlives it while anything still holds it.
class LoadedWindow final : public Window {
 public:
  explicit LoadedWindow(WindowDef def) : def_(std::move(def)) {}
  LoadedWindow(const LoadedWindow&) = delete;
  LoadedWindow& operator=(const LoadedWindow&) = delete;
  ~LoadedWindow() override;

  const WindowDef& Definition() const override { return def_; }
  // The control with that name; an unknown name, or any name once the
  // window has gone, is fatal.
  Control& operator[](std::string_view name) override;
  int Width() const override { return def_.width; }
  int Height() const override { return def_.height; }

  // The control with that name, or null.
  ControlBase* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<ControlBase>>& Controls() const { return controls_; }
  // The native window; null before Build and once destroyed.
  NativeWindow* Native() const { return native_.get(); }
  bool Alive() const { return native_ != nullptr; }
  bool DestroyPending() const { return destroyPending_; }
  bool Modal() const { return modal_; }

  // ---- Its life, as the frame's loading and destruction (windows.cpp)
  // carry it out; an implementation of the platform only reads the above.

  // Makes the native window, hidden, with its controls. False when the
  // platform could not make it.
  bool Build(Platform& platform, const WindowRole& role);
  // Marks it modal and disables every other live window, recording each
  // with its enabled state from before, in the order disabled.
  void DisableOthers(const std::vector<std::shared_ptr<LoadedWindow>>& live);
  // Gives the windows DisableOthers disabled their recorded state back.
  void ReEnable();
  void SetDestroyPending(bool pending) { destroyPending_ = pending; }
  // Destroys the native window now: the pending mark cleared, the windows
  // it disabled re-enabled, then the native window and its controls gone.
  void Destroy();

 private:
  const WindowDef def_;  // the controls refer to its control definitions
  std::unique_ptr<NativeWindow> native_;
  std::vector<std::unique_ptr<ControlBase>> controls_;
  bool destroyPending_ = false;
  bool modal_ = false;
  std::vector<std::pair<std::weak_ptr<LoadedWindow>, bool>> disabledWindows_;
};

// The live windows, in loading order.
const std::vector<std::shared_ptr<LoadedWindow>>& LiveWindows();
// The live window `window` is, or null (any other object, or one gone).
std::shared_ptr<LoadedWindow> LiveWindow(const Window* window);

}  // namespace frame
