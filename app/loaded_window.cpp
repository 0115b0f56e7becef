#include "app/loaded_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace frame {

// ---- Controls ----

void ControlBase::Lacks(const char* property) const {
  FatalError(Gb("窗口 " + windowName_ + " 的控件 " + def_.name + " 没有属性 " + property), 0);
}

AccessibleRole RoleOf(const ControlDef& def) {
  if (def.accessibility.role != AccessibleRole::ByKind) return def.accessibility.role;
  switch (def.kind) {
    case ControlKind::TransparentLabel:
      return AccessibleRole::Label;
    case ControlKind::HyperlinkBox:
      return AccessibleRole::Link;
    case ControlKind::EditBox:
    case ControlKind::PictureBox:
      break;
  }
  return AccessibleRole::ByKind;
}

bool CheckedWith(const ControlDef& def, const GbText& caption) {
  return RoleOf(def) == AccessibleRole::CheckBox && caption == def.accessibility.checkedCaption;
}

GbText WithoutMnemonic(const GbText& caption) {
  // "&" (0x26) is never the second byte of a two-byte character.
  GbText text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

int PointsOfHeight(int height) { return static_cast<int>(std::lround(std::abs(height) * 72.0 / 96.0)); }

int PixelsOfPoints(int points, double dpi) {
  return std::max(1, static_cast<int>(std::lround(points * dpi / 72.0)));
}

// ---- Places ----

Point Centred(int width, int height, int screenWidth, int screenHeight) {
  return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

Point StartPosition(const WindowDef& def, int width, int height, int screenWidth, int screenHeight) {
  return def.centred ? Centred(width, height, screenWidth, screenHeight) : Point{def.left, def.top};
}

// ---- LoadedWindow ----

LoadedWindow::~LoadedWindow() = default;

ControlBase* LoadedWindow::Find(std::string_view name) const {
  for (const auto& c : controls_)
    if (c->Definition().name == name) return c.get();
  return nullptr;
}

Control& LoadedWindow::operator[](std::string_view name) {
  ControlBase* c = Find(name);
  if (c == nullptr || !Alive())
    FatalError(Gb("窗口 " + def_.name + " 中没有控件 " + std::string(name)), 0);
  return *c;
}

bool LoadedWindow::Build(Platform& platform, const WindowRole& role) {
  NativeParts parts = platform.MakeWindow(*this, role);
  if (parts.window == nullptr) return false;
  native_ = std::move(parts.window);
  controls_ = std::move(parts.controls);
  return true;
}

void LoadedWindow::DisableOthers(const std::vector<std::shared_ptr<LoadedWindow>>& live) {
  modal_ = true;
  for (const auto& other : live) {
    if (other.get() == this || !other->Alive()) continue;
    disabledWindows_.emplace_back(other, other->native_->Enabled());
    other->native_->SetEnabled(false);
  }
}

void LoadedWindow::ReEnable() {
  for (const auto& [window, enabled] : disabledWindows_)
    if (const auto w = window.lock(); w != nullptr && w->Alive()) w->native_->SetEnabled(enabled);
  disabledWindows_.clear();
}

void LoadedWindow::Destroy() {
  destroyPending_ = false;
  ReEnable();
  native_.reset();  // Alive() is false from here on, also while the native window goes
}

}  // namespace frame
