// A live window of the program, from its loading to its destruction, as an
// implementation sees it, and the list of live windows. The frame's loading
// and destruction (live_windows.cpp) alone change it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controls.h"
#include "app/frame.h"
#include "app/platform.h"

namespace frame {

namespace internal {
class WindowLife;
}  // namespace internal

// One live window: its own copy of the definition, its native window and
// controls, and the frame's state for destruction and modal loading. A
// loaded window lives from its building to its one destruction; the record
// itself outlives it while anything still holds it.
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
  // The native window; null before it is built and once destroyed.
  NativeWindow* Native() const { return native_.get(); }
  bool Alive() const { return native_ != nullptr; }
  bool DestroyPending() const { return destroyPending_; }
  bool Modal() const { return modal_; }

 private:
  friend class internal::WindowLife;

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
