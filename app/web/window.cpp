// Making a window from its definition, hidden: the page's element for it
// with its frame, title, menu bar and client area, and its controls in
// definition order; and what the frame does with it afterwards.
#include "app/web/window.h"

#include <emscripten/emscripten.h>

#include <map>
#include <memory>
#include <string>

#include "app/geometry.h"
#include "app/look.h"
#include "app/web/accessible.h"
#include "app/web/controls.h"
#include "app/web/painting.h"
#include "app/web/platform.h"
#include "app/web/text.h"

namespace frame::web {
namespace {

// Linux's menu bar height, with the toolkit's default font.
constexpr int kMenuBarHeight = 20;

EM_JS(void, page_make_window,
      (int id, const char* name, const char* title, int outerWidth, int outerHeight, int border, int caption,
       int menuBar, int clientWidth, int clientHeight, int isPage, int modal, const char* menu),
      {
        Page.makeWindow(id, UTF8ToString(name), UTF8ToString(title), outerWidth, outerHeight, border, caption, menuBar,
                        clientWidth, clientHeight, isPage != 0, modal != 0, JSON.parse(UTF8ToString(menu)));
      });
EM_JS(void, page_show_window, (int id), { Page.showWindow(id); });
EM_JS(void, page_activate_window, (int id), { Page.activateWindow(id); });
EM_JS(void, page_enable_window, (int id, int enabled), { Page.enableWindow(id, enabled != 0); });
EM_JS(void, page_hide_window, (int id), { Page.hideWindow(id); });
EM_JS(void, page_destroy_window, (int id), { Page.destroyWindow(id); });

std::map<int, LoadedWindow*>& Windows() {
  static std::map<int, LoadedWindow*> windows;
  return windows;
}

// Whether a page element already stands for the program's first window:
// the first window made is the page, the others are dialogs over it.
bool pageTaken = false;

class WebWindow final : public NativeWindow {
 public:
  WebWindow(LoadedWindow& loaded, int id, bool isPage) : loaded_(loaded), id_(id), isPage_(isPage) {
    Windows()[id] = &loaded;
  }
  ~WebWindow() override {
    Windows().erase(id_);
    page_destroy_window(id_);
    if (isPage_) pageTaken = false;
  }
  void Show() override {
    shown_ = true;
    // What assistive technology reads, now that the controls exist and the
    // created handler has set them up.
    DescribeControls(loaded_, id_);
    page_show_window(id_);
  }
  void Activate() override { page_activate_window(id_); }
  // A page is never minimised: the browser's tab is the window's.
  bool Minimised() const override { return false; }
  void Restore() override {
    if (!shown_) return;
    page_show_window(id_);
    page_activate_window(id_);
  }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override {
    enabled_ = enabled;
    page_enable_window(id_, enabled);
  }
  void Hide() override {
    shown_ = false;
    page_hide_window(id_);
  }

 private:
  LoadedWindow& loaded_;
  int id_;
  bool isPage_;
  bool enabled_ = true;
  bool shown_ = false;
};

int LeafCount(const std::vector<MenuItemDef>& items) {
  int leaves = 0;
  for (const MenuItemDef& item : items)
    if (!IsSeparator(item)) leaves += item.items.empty() ? 1 : LeafCount(item.items);
  return leaves;
}

// The menu as the page builds it: [{"c": caption, "i": [items]} | {"s": 1}
// (a separator) | {"c": caption, "n": number of the item}], the numbers
// counting the leaf items in order.
std::string MenuJson(const std::vector<MenuItemDef>& items, int& leaves) {
  std::string json = "[";
  for (const MenuItemDef& item : items) {
    if (json.size() > 1) json += ',';
    if (IsSeparator(item)) {
      json += R"({"s":1})";
      continue;
    }
    json += R"({"c":)" + JsonString(PageText(item.caption));
    if (!item.items.empty()) json += R"(,"i":)" + MenuJson(item.items, leaves);
    else json += R"(,"n":)" + std::to_string(leaves++);
    json += '}';
  }
  return json + ']';
}

}  // namespace

FrameMetrics WindowFrame(const WindowDef& def) { return {.menuBar = def.menu.empty() ? 0 : kMenuBarHeight}; }

LoadedWindow* WindowOfId(int id) {
  const auto it = Windows().find(id);
  return it != Windows().end() && it->second->Alive() ? it->second : nullptr;
}

int IdOfWindow(const LoadedWindow& w) {
  for (const auto& [id, loaded] : Windows())
    if (loaded == &w) return id;
  return 0;
}

const MenuItemDef* MenuLeaf(const std::vector<MenuItemDef>& items, int number) {
  for (const MenuItemDef& item : items) {
    if (IsSeparator(item)) continue;
    if (item.items.empty()) {
      if (number-- == 0) return &item;
      continue;
    }
    const int leaves = LeafCount(item.items);
    if (number < leaves) return MenuLeaf(item.items, number);
    number -= leaves;
  }
  return nullptr;
}

NativeParts WebPlatform::MakeWindow(LoadedWindow& window, const WindowRole& role) {
  static int lastId = 0;
  const WindowDef& def = window.Definition();
  const int id = ++lastId;
  const bool isPage = !pageTaken;
  pageTaken = true;
  const FrameMetrics frame = WindowFrame(def);
  const Size client = ClientSize({def.width, def.height}, frame);
  int leaves = 0;
  const std::string menu = MenuJson(def.menu, leaves);
  page_make_window(id, def.name.c_str(), PageText(def.title).c_str(), def.width, def.height, frame.border,
                   frame.caption, frame.menuBar, client.width, client.height, isPage, role.modal, menu.c_str());
  NativeParts parts;
  parts.window = std::make_unique<WebWindow>(window, id, isPage);
  PaintBackground(id, def, client);
  for (std::size_t i = 0; i < def.controls.size(); ++i)
    parts.controls.push_back(MakeControl(window, id, static_cast<int>(i), def.controls[i]));
  PlaceInReadingOrder(id, def);
  return parts;
}

}  // namespace frame::web
