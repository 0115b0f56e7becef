#include "app/accessibility.h"

#include "app/loaded_window.h"

namespace frame {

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

GbText ReadCaption(const ControlDef& def, const GbText& caption) {
  switch (def.kind) {
    case ControlKind::TransparentLabel:
      return WithoutMnemonic(caption);
    case ControlKind::HyperlinkBox:
      return caption.empty() ? GbText(def.address) : caption;
    case ControlKind::EditBox:
    case ControlKind::PictureBox:
      break;
  }
  return {};
}

namespace {

GbText ReadCaptionOf(const ControlBase* control) {
  if (control == nullptr) return {};
  const ControlDef& def = control->Definition();
  if (def.kind != ControlKind::TransparentLabel && def.kind != ControlKind::HyperlinkBox) return {};
  return ReadCaption(def, control->Text());
}

}  // namespace

GbText AccessibleName(const LoadedWindow& window, const ControlBase& control) {
  const std::string& namedBy = control.Definition().accessibility.namedBy;
  return ReadCaptionOf(namedBy.empty() ? &control : window.Find(namedBy));
}

CaptionNews CaptionChange(const LoadedWindow& window, const ControlBase& control, const GbText& before,
                          const GbText& after) {
  CaptionNews news;
  const ControlDef& def = control.Definition();
  if (before == after || RoleOf(def) == AccessibleRole::None) return news;
  news.name = def.accessibility.namedBy.empty();
  news.checked = CheckedWith(def, before) != CheckedWith(def, after);
  for (const auto& other : window.Controls())
    if (other->Definition().accessibility.namedBy == def.name) news.renamed.push_back(other.get());
  return news;
}

}  // namespace frame
