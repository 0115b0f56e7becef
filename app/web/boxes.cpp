#include "app/web/boxes.h"

#include <emscripten/emscripten.h>

#include <map>
#include <optional>

#include "app/web/platform.h"
#include "app/web/text.h"

namespace frame::web {
namespace {

// kind: "box" (task-modal: over every window), "top" (system-modal: over
// every window, blocking none), "fatal" (the fatal-error report).
EM_JS(void, page_show_box, (int box, const char* kind, const char* title, const char* text, int error),
      { Page.showBox(box, UTF8ToString(kind), UTF8ToString(title), UTF8ToString(text), error != 0); });
EM_JS(void, page_close_box, (int box), { Page.closeBox(box); });
EM_JS(void, page_bring_back_box, (), { Page.bringBackBox(); });

// The boxes up, by the page's id, with their answers once given.
std::map<int, std::optional<bool>>& Boxes() {
  static std::map<int, std::optional<bool>> boxes;
  return boxes;
}

// Shows a box and waits until it is dismissed; whether OK was chosen.
bool RunBox(const char* kind, const GbText& title, const GbText& text, bool error) {
  static int lastBox = 0;
  const int box = ++lastBox;
  Boxes()[box];
  page_show_box(box, kind, PageText(title).c_str(), PageText(text).c_str(), error);
  WebPlatform* platform = TheWebPlatform();
  platform->RunUntil([box] { return Boxes()[box].has_value(); });
  const bool ok = *Boxes()[box];
  Boxes().erase(box);
  page_close_box(box);
  return ok;
}

}  // namespace

void BoxAnswered(int box, bool ok) {
  const auto it = Boxes().find(box);
  if (it != Boxes().end() && !it->second) it->second = ok;
}

int WebPlatform::ShowMessageBox(const GbText& text, int style, const GbText& title) {
  return RunBox(style & kSystemModal ? "top" : "box", title, text, style & kIconError) ? kOkButton : kNoButton;
}

void WebPlatform::BringBackBox() { page_bring_back_box(); }

void WebPlatform::ShowFatalReport(const GbText& text, const GbText& title) { RunBox("fatal", title, text, true); }

}  // namespace frame::web
