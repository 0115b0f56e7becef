/*
 * Works out what assistive technology is told about a window's controls, reading only their
 * definitions and live captions. RoleOf settles a role left as ByKind from the control's kind, and
 * ReadCaption turns a caption into the text read aloud. AccessibleName follows a control's namedBy
 * entry to the control of the same window that supplies its name. ReadingOrder groups the
 * definition's controls into lines by their vertical middles. CaptionChange uses the role, the
 * checked caption and the namedBy links to decide what a caption edit announces.
 */
#include "app/accessibility.h"

#include <algorithm>

#include "app/link.h"
#include "app/loaded_window.h"

namespace frame {

AccessibleRole RoleOf(const ControlDef& def) {
  // An explicit role in the definition always wins over the kind.
  if (def.accessibility.role != AccessibleRole::ByKind) return def.accessibility.role;
  switch (def.kind) {
    case ControlKind::TransparentLabel:
      return AccessibleRole::Label;
    case ControlKind::HyperlinkBox:
      return AccessibleRole::Link;
    case ControlKind::PictureBox:
      // A picture box with a namedBy entry keeps ByKind; one with none becomes None and is hidden
      // from readers.
      return def.accessibility.namedBy.empty() ? AccessibleRole::None : AccessibleRole::ByKind;
    case ControlKind::EditBox:
      break;
  }
  return AccessibleRole::ByKind;
}

bool CheckedWith(const ControlDef& def, const GbText& caption) {
  // Checked only when the caption equals checkedCaption exactly; a control of any other role is
  // never checked.
  return RoleOf(def) == AccessibleRole::CheckBox && caption == def.accessibility.checkedCaption;
}

GbText ReadCaption(const ControlDef& def, const GbText& caption) {
  switch (def.kind) {
    case ControlKind::TransparentLabel:
      return WithoutMnemonic(caption);
    case ControlKind::HyperlinkBox:
      // An empty caption reads as the box's address, so the link never reads as nothing.
      return caption.empty() ? GbText(def.address) : caption;
    case ControlKind::EditBox:
    case ControlKind::PictureBox:
      break;
  }
  return {};
}

namespace {

GbText ReadCaptionOf(const ControlBase* control) {
  // A null control, as the window's lookup may give, reads as an empty name.
  if (control == nullptr) return {};
  const ControlDef& def = control->Definition();
  // Only labels and hyperlink boxes supply a name, so a namedBy pointing at an edit box gives an
  // empty name.
  if (def.kind != ControlKind::TransparentLabel && def.kind != ControlKind::HyperlinkBox) return {};
  return ReadCaption(def, control->Text());
}

}  // namespace

GbText AccessibleName(const LoadedWindow& window, const ControlBase& control) {
  const std::string& namedBy = control.Definition().accessibility.namedBy;
  // With namedBy set, the name comes only from that other control, even when it reads as empty.
  return ReadCaptionOf(namedBy.empty() ? &control : window.Find(namedBy));
}

bool Visited(const ControlBase& control) {
  const LinkState* link = control.Link();
  return link != nullptr && link->Opened();
}

std::vector<std::size_t> ReadingOrder(const WindowDef& def) {
  struct Place {
    std::size_t index;
    int middle;
    int left;
  };
  std::vector<Place> places;
  for (std::size_t i = 0; i < def.controls.size(); ++i) {
    const ControlDef& c = def.controls[i];
    // Integer middle: top 10 and height 25 give 22.
    places.push_back({i, c.top + c.height / 2, c.left});
  }
  // The stable sort keeps definition order among controls with equal middles.
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.middle < b.middle; });
  // Each control's line: the first of the line's controls, top down.
  constexpr int kLine = 12;
  std::vector<std::size_t> line(places.size());
  for (std::size_t i = 0, start = 0; i < places.size(); ++i) {
    if (places[i].middle - places[start].middle > kLine) start = i;
    line[i] = start;
  }
  std::vector<std::size_t> order(places.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts positions in places by line start, then by left edge; ties keep the
  // middle-then-definition order of places.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (line[a] != line[b]) return line[a] < line[b];
    return places[a].left < places[b].left;
  });
  for (std::size_t& i : order) i = places[i].index;
  return order;
}

CaptionNews CaptionChange(const LoadedWindow& window, const ControlBase& control, const GbText& before,
                          const GbText& after) {
  CaptionNews news;
  const ControlDef& def = control.Definition();
  // An unchanged caption or a control with role None announces nothing.
  if (before == after || RoleOf(def) == AccessibleRole::None) return news;
  // The control's own name changes only when it is not named by another control.
  news.name = def.accessibility.namedBy.empty();
  news.checked = CheckedWith(def, before) != CheckedWith(def, after);
  // Every control whose namedBy is this control's name takes its name from this caption, so each
  // is renamed.
  for (const auto& other : window.Controls())
    if (other->Definition().accessibility.namedBy == def.name) news.renamed.push_back(other.get());
  return news;
}

}  // namespace frame
