#include "app/web/input.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "app/input.h"
#include "app/web/controls.h"
#include "app/web/painting.h"
#include "app/web/window.h"

namespace frame::web {
namespace {

// A second press counts as a double click within this time and distance of
// the first (the desktop's defaults), for a pen or a finger; a mouse's
// clicks are counted by the browser, with the system's settings.
constexpr int kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;

struct Press {
  int window = 0;
  int x = 0, y = 0;
  int time = 0;
  bool counted = false;  // the first press of a possible double click
};
Press lastTouch;

// Whether a press going down is the second press of a double click.
bool SecondPress(const PageEvent& e) {
  const int window = e.window, x = e.c, y = e.d, clicks = e.f, touch = e.g, time = e.h;
  if (!touch) return clicks >= 2 && clicks % 2 == 0;
  const bool second = lastTouch.counted && lastTouch.window == window && time - lastTouch.time <= kDoubleClickMs &&
                      std::abs(x - lastTouch.x) <= kDoubleClickDistance &&
                      std::abs(y - lastTouch.y) <= kDoubleClickDistance;
  lastTouch = {window, x, y, time, !second};
  return second;
}

// The control a press at (x, y) of the client area lands on: the first
// shown control, in stacking order, whose rectangle holds the point; else
// the one whose tap target the page found there (`target`), if any.
WebControl* ControlAt(const LoadedWindow& w, int x, int y, int target) {
  const auto& controls = w.Controls();
  for (const auto& c : controls) {
    auto& control = static_cast<WebControl&>(*c);
    const ControlDef& def = control.Definition();
    if (control.Visible() && x >= def.left && y >= def.top && x < def.left + control.Width() &&
        y < def.top + control.Height())
      return &control;
  }
  if (target < 0 || target >= static_cast<int>(controls.size())) return nullptr;
  auto& padded = static_cast<WebControl&>(*controls[static_cast<std::size_t>(target)]);
  return padded.Visible() ? &padded : nullptr;
}

void Pointer(LoadedWindow& w, const PageEvent& e) {
  const bool down = e.b != 0;
  if (down && SecondPress(e)) return;
  WebControl* control = ControlAt(w, e.c, e.d, e.a);
  if (control == nullptr) return;
  const ControlDef& def = control->Definition();
  // From the control's top-left corner; a press in a tap target's padding
  // counts as at the control's nearest edge.
  const int x = std::clamp(e.c - def.left, 0, std::max(0, control->Width() - 1));
  const int y = std::clamp(e.d - def.top, 0, std::max(0, control->Height() - 1));
  MouseButton(w, def.name, down, x, y, e.e);
}

void Hover(LoadedWindow& w, const PageEvent& e) {
  if (e.a < 0 || e.a >= static_cast<int>(w.Controls().size())) return;
  if (LinkState* link = w.Controls()[static_cast<std::size_t>(e.a)]->Link()) link->SetHovered(e.b != 0);
}

// The key's place as the page tells it (KeyboardEvent.code).
KeyPlace PlaceOf(int place) {
  switch (place) {
    case 1:
      return KeyPlace::DigitRow;
    case 2:
      return KeyPlace::Keypad;
    case 3:
      return KeyPlace::Other;
    default:
      return KeyPlace::Unknown;
  }
}

KeyStroke StrokeOf(const PageEvent& e) {
  return KeyStroke{.escape = e.a != 0,
                   .place = PlaceOf(e.b),
                   .digit = e.c,
                   .layoutCharacter = static_cast<char>(e.d),
                   .down = e.e != 0,
                   .repeat = e.f != 0,
                   .keys = e.g,
                   .editBoxFocused = e.h != 0};
}

}  // namespace

void HandleInput(const PageEvent& e) {
  LoadedWindow* w = WindowOfId(e.window);
  if (w == nullptr) return;
  switch (e.kind) {
    case PageEvent::kPointer:
      Pointer(*w, e);
      return;
    case PageEvent::kHover:
      Hover(*w, e);
      return;
    case PageEvent::kMenu:
      if (const MenuItemDef* item = MenuLeaf(w->Definition().menu, e.a)) SelectMenuItem(*w, item->name);
      return;
    case PageEvent::kKey:
      KeyInput(*w, StrokeOf(e));
      return;
    case PageEvent::kClose:
      Close(*w);
      return;
    case PageEvent::kBlocked:
      BringBackModal(*w);
      return;
    case PageEvent::kActivate:
      if (e.a >= 0 && e.a < static_cast<int>(w->Controls().size()))
        Activate(*w, w->Controls()[static_cast<std::size_t>(e.a)]->Definition().name);
      return;
    default:
      return;
  }
}

}  // namespace frame::web

// Whether the page is to keep a key from its default action and queue it for
// the frame: a pure query, which the page may call at any time.
extern "C" EMSCRIPTEN_KEEPALIVE int web_key_claimed(int window, int escape, int place, int digit, int character,
                                                    int down, int keys, int editBoxFocused) {
  const frame::LoadedWindow* w = frame::web::WindowOfId(window);
  if (w == nullptr) return 0;
  return frame::KeyClaimed(*w, frame::KeyStroke{.escape = escape != 0,
                                                .place = frame::web::PlaceOf(place),
                                                .digit = digit,
                                                .layoutCharacter = static_cast<char>(character),
                                                .down = down != 0,
                                                .keys = keys,
                                                .editBoxFocused = editBoxFocused != 0});
}
