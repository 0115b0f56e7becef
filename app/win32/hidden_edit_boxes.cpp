// Edit boxes defined hidden, made only when needed: what it buys is a start
// that makes no edit box for the main window's five face lists, which stay
// hidden for good. An edit box defined hidden gets its child window once it
// is shown; until then its content and size wait in its part.
#include "app/win32/hidden_edit_boxes.h"

#include "app/win32/controls.h"
#include "app/win32/window.h"

namespace frame::win32 {

bool MadeWhenNeeded(const Part& part) { return part.def.kind == ControlKind::EditBox && !part.def.visible; }

bool MakeNow(Part& part) {
  if (part.hwnd != nullptr) return true;
  if (part.window == nullptr) return false;
  // Directly below the nearest control defined before it that has a window.
  HWND above = nullptr;
  for (const auto& other : part.window->Parts()) {
    if (other.get() == &part) break;
    if (other->hwnd != nullptr) above = other->hwnd;
  }
  return MakeChildWindow(part, part.window->Handle(), above);
}

}  // namespace frame::win32
