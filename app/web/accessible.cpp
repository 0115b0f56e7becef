#include "app/web/accessible.h"

#include <emscripten/emscripten.h>

#include <string>

#include "app/accessibility.h"
#include "app/web/controls.h"
#include "app/web/text.h"

namespace frame::web {
namespace {

// role: an ARIA role, "" for plain text, "none" for an element kept from
// assistive technology; checked: -1 when the role has no such state.
EM_JS(void, page_describe, (int window, int index, const char* role, const char* name, int checked),
      { Page.describe(window, index, UTF8ToString(role), UTF8ToString(name), checked); });
EM_JS(void, page_announce, (const char* text), { Page.announce(UTF8ToString(text)); });
EM_JS(void, page_reading_order, (int window, const char* order),
      { Page.readingOrder(window, JSON.parse(UTF8ToString(order))); });

const char* AriaRole(const ControlDef& def) {
  switch (RoleOf(def)) {
    case AccessibleRole::Label:
      return "";
    case AccessibleRole::CheckBox:
      return "checkbox";
    case AccessibleRole::Link:
      return "link";
    case AccessibleRole::PushButton:
      return "button";
    case AccessibleRole::None:
      return "none";
    case AccessibleRole::ByKind:
      break;
  }
  return def.kind == ControlKind::PictureBox ? "img" : "textbox";
}

void Describe(const LoadedWindow& window, const WebControl& control) {
  const ControlDef& def = control.Definition();
  const bool checkBox = RoleOf(def) == AccessibleRole::CheckBox;
  const int checked = checkBox ? CheckedWith(def, control.Text()) : -1;
  const std::string name = PageText(AccessibleName(window, control));
  page_describe(control.WindowId(), control.Index(), AriaRole(def), name.c_str(), checked);
}

}  // namespace

void DescribeControls(const LoadedWindow& window, int) {
  for (const auto& control : window.Controls()) Describe(window, static_cast<const WebControl&>(*control));
}

void CaptionChanged(const LoadedWindow& window, const ControlBase& control, const GbText& before, const GbText& after) {
  const CaptionNews news = CaptionChange(window, control, before, after);
  if (!news.name && !news.checked && news.renamed.empty()) return;
  Describe(window, static_cast<const WebControl&>(control));
  for (const ControlBase* renamed : news.renamed) Describe(window, static_cast<const WebControl&>(*renamed));
  // A new name of its own is read out (a result that has just been drawn);
  // a check box's new state is read from the state itself.
  const GbText read = ReadCaption(control.Definition(), after);
  if (news.name && !read.empty()) page_announce(PageText(read).c_str());
}

void PlaceInReadingOrder(int id, const WindowDef& def) {
  std::string json = "[";
  for (const std::size_t i : ReadingOrder(def)) {
    if (json.size() > 1) json += ',';
    json += std::to_string(i);
  }
  page_reading_order(id, (json + "]").c_str());
}

}  // namespace frame::web
