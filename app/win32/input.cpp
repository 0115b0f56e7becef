// The input the frame examines before the controls get it, handed to the
// frame's decisions (app/input.h): presses and releases of the left button
// on controls (double clicks raise nothing), Esc, Tab, and the bound keys
// with their repeats; presses on and activation of blocked windows.
#include "app/win32/input.h"

#include <windowsx.h>

#include <utility>

#include "app/input.h"
#include "app/win32/controls.h"
#include "app/win32/window.h"

namespace frame::win32 {
namespace {

bool IsEditBox(HWND hwnd) {
  const Part* part = PartOf(hwnd);
  return part != nullptr && part->def.kind == ControlKind::EditBox;
}

// The character the layout gives a key, as its virtual-key code tells it:
// the codes of the letters, the digits and Space are their characters, the
// keypad's digits with Num Lock on are digits; 0 for the others.
char LayoutCharacterOf(WPARAM key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == VK_SPACE) return static_cast<char>(key);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<char>('0' + (key - VK_NUMPAD0));
  return 0;
}

// Where a key lies, from its scan code (bits 16 to 23 of a key message's
// lParam, bit 24 marking an extended key), the same on every layout: the
// digit row's keys 1 to 9 and 0 are 0x02 to 0x0B; the keypad's digit keys,
// not extended (the extended ones are the arrows and the block above
// them), 0x47 to 0x49 (7, 8, 9), 0x4B to 0x4D (4, 5, 6), 0x4F to 0x51 (1,
// 2, 3) and 0x52 (0). Scan code 0: a key the system did not place.
std::pair<KeyPlace, int> PlaceOf(LPARAM l) {
  const int scan = static_cast<int>((l >> 16) & 0xFF);
  const bool extended = (l & (LPARAM{1} << 24)) != 0;
  if (scan == 0) return {KeyPlace::Unknown, 0};
  if (scan >= 0x02 && scan <= 0x0B) return {KeyPlace::DigitRow, (scan - 1) % 10};
  if (!extended) {
    static constexpr int kKeypad[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0};  // scan codes 0x47 to 0x52
    if (scan >= 0x47 && scan <= 0x52 && kKeypad[scan - 0x47] >= 0) return {KeyPlace::Keypad, kKeypad[scan - 0x47]};
  }
  return {KeyPlace::Other, 0};
}

// A press or release of the left button on a control of the frame, for
// the frame to raise before the control gets the message. Double clicks
// raise nothing.
void Mouse(const MSG& m) {
  Part* part = PartOf(m.hwnd);
  if (part == nullptr || part->window == nullptr) return;
  Win32Window& window = *part->window;
  const UINT dpi = window.Dpi();
  // In the definition's pixels, like the controls' places and sizes: the
  // one whose device pixels the pointer is on.
  const auto logical = [dpi](int device) {
    const int scaled = device * 96;
    return scaled >= 0 ? scaled / static_cast<int>(dpi)
                       : -((-scaled + static_cast<int>(dpi) - 1) / static_cast<int>(dpi));
  };
  const int keys = ((m.wParam & MK_CONTROL) ? kCtrl : 0) | ((m.wParam & MK_SHIFT) ? kShift : 0) |
                   (GetKeyState(VK_MENU) < 0 ? kAlt : 0);
  // From the control's top-left corner, its edge included: the message
  // gives the point in the client area, which lies inside an edit box's
  // sunken edge.
  POINT client{0, 0};
  RECT outer{};
  ClientToScreen(m.hwnd, &client);
  GetWindowRect(m.hwnd, &outer);
  const int x = GET_X_LPARAM(m.lParam) + client.x - outer.left;
  const int y = GET_Y_LPARAM(m.lParam) + client.y - outer.top;
  MouseButton(window.Loaded(), part->def.name, m.message == WM_LBUTTONDOWN, logical(x), logical(y), keys);
}

// Esc, Tab and the bound keys; true when the frame consumes the message.
bool Key(const MSG& m) {
  Win32Window* window = WindowOf(GetAncestor(m.hwnd, GA_ROOT));
  if (window == nullptr) return false;
  const bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
  const int keys = KeysNow();
  // Tab moves the focus among the controls that take part, as in a dialog.
  if (m.wParam == VK_TAB && (keys & ~kShift) == 0) {
    if (down && TakesInput(window->Loaded())) {
      HWND focus = GetFocus();
      HWND next = GetNextDlgTabItem(window->Handle(),
                                    focus != nullptr && IsChild(window->Handle(), focus) ? focus : nullptr,
                                    (keys & kShift) != 0);
      if (next != nullptr && next != focus) SetFocus(next);
    }
    return true;
  }
  // An auto-repeat's key-down has bit 30 set (the key was already down).
  // No control claims Esc: an edit box claims only Enter.
  const auto [place, digit] = PlaceOf(m.lParam);
  const KeyStroke key{.escape = m.wParam == VK_ESCAPE,
                      .place = place,
                      .digit = digit,
                      .layoutCharacter = LayoutCharacterOf(m.wParam),
                      .down = down,
                      .repeat = down && (m.lParam & (LPARAM{1} << 30)) != 0,
                      .keys = keys,
                      .editBoxFocused = IsEditBox(GetFocus())};
  return KeyInput(window->Loaded(), key);
}

}  // namespace

int KeysNow() {
  return (GetKeyState(VK_CONTROL) < 0 ? kCtrl : 0) | (GetKeyState(VK_SHIFT) < 0 ? kShift : 0) |
         (GetKeyState(VK_MENU) < 0 ? kAlt : 0);
}

bool Examine(const MSG& m) {
  switch (m.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      Mouse(m);
      return false;  // the control gets it after the handler
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      return Key(m);
    default:
      return false;
  }
}

bool ExamineBlocked(LoadedWindow& window, HWND hwnd, UINT message, WPARAM w, LPARAM l, LRESULT& result) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(w) == WA_INACTIVE || IsWindowEnabled(hwnd)) return false;
      result = 0;
      break;
    case WM_SETCURSOR:
      // A press on a disabled window: the system asks for the cursor with
      // HTERROR and the button's message.
      if (LOWORD(l) != static_cast<WORD>(HTERROR) || HIWORD(l) != WM_LBUTTONDOWN) return false;
      result = TRUE;
      break;
    default:
      return false;
  }
  BringBackModal(window);
  return true;
}

}  // namespace frame::win32
