/*
 * Finds a loaded window's controls by name and carries out WindowLife's steps: taking the
 * platform's parts, disabling the other live windows for a modal load while recording each one's
 * enabled state, giving those states back, and destruction, which ends by dropping the native
 * window.
 */
#include "app/loaded_window.h"

#include "app/internal.h"

namespace frame {

LoadedWindow::~LoadedWindow() = default;

ControlBase* LoadedWindow::Find(std::string_view name) const {
  for (const auto& c : controls_)
    if (c->Definition().name == name) return c.get();
  return nullptr;
}

Control& LoadedWindow::operator[](std::string_view name) {
  ControlBase* c = Find(name);
  // Alive is checked as well because destruction keeps controls_, so Find still matches a gone
  // window's controls.
  if (c == nullptr || !Alive()) FatalError(Gb("窗口 " + def_.name + " 中没有控件 " + std::string(name)), 0);
  return *c;
}

namespace internal {

bool WindowLife::Build(LoadedWindow& w, Platform& platform, const WindowRole& role) {
  NativeParts parts = platform.MakeWindow(w, role);
  if (parts.window == nullptr) return false;
  w.native_ = std::move(parts.window);
  w.controls_ = std::move(parts.controls);
  return true;
}

void WindowLife::DisableOthers(LoadedWindow& w, const std::vector<std::shared_ptr<LoadedWindow>>& live) {
  w.modal_ = true;
  for (const auto& other : live) {
    if (other.get() == &w || !other->Alive()) continue;
    // The state is saved before disabling, so a window that was already disabled is given back
    // disabled.
    w.disabledWindows_.emplace_back(other, other->native_->Enabled());
    other->native_->SetEnabled(false);
  }
}

void WindowLife::ReEnable(LoadedWindow& w) {
  for (const auto& [window, enabled] : w.disabledWindows_)
    if (const auto other = window.lock(); other != nullptr && other->Alive()) other->native_->SetEnabled(enabled);
  w.disabledWindows_.clear();
}

void WindowLife::Destroy(LoadedWindow& w) {
  w.destroyPending_ = false;
  ReEnable(w);
  w.native_.reset();  // Alive() is false from here on, also while the native window goes
}

}  // namespace internal
}  // namespace frame
