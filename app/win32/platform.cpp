// The Win32 platform: the message loops and what they examine before
// dispatching (presses and releases on controls, Esc, Tab, the bound keys),
// the posted calls, the quit request, the message boxes and the fatal-error
// box, the built-in resources and the shell's "open".
#include <windowsx.h>

#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "app/win32/com_on_demand.h"
#include "app/win32/frame_win32.h"

namespace frame::win32 {
namespace {

constexpr wchar_t kOwnerClass[] = L"DorvessaOwner";
constexpr wchar_t kMessagesClass[] = L"DorvessaMessages";
constexpr UINT kPostedCall = WM_APP + 1;

// The posted calls, in the order posted: each kPostedCall message runs the
// oldest.
std::deque<std::function<void()>>& Calls() {
  static std::deque<std::function<void()>> calls;
  return calls;
}

LRESULT CALLBACK MessagesProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (message != kPostedCall) return DefWindowProcW(hwnd, message, w, l);
  if (!Calls().empty()) {
    std::function<void()> call = std::move(Calls().front());
    Calls().pop_front();
    call();
  }
  return 0;
}

void RegisterPlatformClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kOwnerClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = &MessagesProc;
  wc.lpszClassName = kMessagesClass;
  RegisterClassExW(&wc);
}

bool IsEditBox(HWND hwnd) {
  const Part* part = PartOf(hwnd);
  return part != nullptr && part->def.kind == ControlKind::EditBox;
}

// The character on a key the bindings name: the virtual-key codes of the
// digits, the letters and Space are their characters; 0 for the others.
char CharacterOf(WPARAM key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == VK_SPACE) return static_cast<char>(key);
  return 0;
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
    return scaled >= 0 ? scaled / static_cast<int>(dpi) : -((-scaled + static_cast<int>(dpi) - 1) / static_cast<int>(dpi));
  };
  const int keys = ((m.wParam & MK_CONTROL) ? kCtrl : 0) | ((m.wParam & MK_SHIFT) ? kShift : 0) |
                   (GetKeyState(VK_MENU) < 0 ? kAlt : 0);
  MouseButton(window.Loaded(), part->def.name, m.message == WM_LBUTTONDOWN, logical(GET_X_LPARAM(m.lParam)),
              logical(GET_Y_LPARAM(m.lParam)), keys);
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
      HWND next = GetNextDlgTabItem(window->Handle(), focus != nullptr && IsChild(window->Handle(), focus) ? focus : nullptr,
                                    (keys & kShift) != 0);
      if (next != nullptr && next != focus) SetFocus(next);
    }
    return true;
  }
  // An auto-repeat's key-down has bit 30 set (the key was already down).
  // No control claims Esc: an edit box claims only Enter.
  const KeyStroke key{.escape = m.wParam == VK_ESCAPE,
                      .character = CharacterOf(m.wParam),
                      .down = down,
                      .repeat = down && (m.lParam & (LPARAM{1} << 30)) != 0,
                      .keys = keys,
                      .editBoxFocused = IsEditBox(GetFocus())};
  return KeyInput(window->Loaded(), key);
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

std::unique_ptr<Win32Platform>& ThePlatform() {
  static std::unique_ptr<Win32Platform> platform;
  return platform;
}

}  // namespace

int KeysNow() {
  return (GetKeyState(VK_CONTROL) < 0 ? kCtrl : 0) | (GetKeyState(VK_SHIFT) < 0 ? kShift : 0) |
         (GetKeyState(VK_MENU) < 0 ? kAlt : 0);
}

void Deliver(const MSG& message) {
  if (Examine(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void TakeMessages() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));  // stays for the main loop
      return;
    }
    Deliver(m);
  }
}

// ---- Win32Platform ----

Win32Platform::Win32Platform() {
  RegisterPlatformClasses();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  owner_ = CreateWindowExW(0, kOwnerClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  messages_ = CreateWindowExW(0, kMessagesClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
}

Win32Platform::~Win32Platform() {
  Calls().clear();
  if (messages_ != nullptr) DestroyWindow(messages_);
  if (owner_ != nullptr) DestroyWindow(owner_);
}

int Win32Platform::RunMainLoop() {
  MSG m;
  for (;;) {
    const BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(m.wParam);  // WM_QUIT with the status
    if (got < 0) return 1;
    Deliver(m);
  }
}

void Win32Platform::RunUntil(const std::function<bool()>& done) {
  std::optional<int> quit;
  MSG m;
  while (!done()) {
    const BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got < 0) break;
    if (got == 0) {
      quit = static_cast<int>(m.wParam);
      continue;
    }
    Deliver(m);
  }
  // A quit request met meanwhile is the main loop's.
  if (quit) PostQuitMessage(*quit);
}

void Win32Platform::Post(std::function<void()> call) {
  Calls().push_back(std::move(call));
  PostMessageW(messages_, kPostedCall, 0, 0);
}

void Win32Platform::Quit(int status) { PostQuitMessage(status); }

// ---- Start-up and shut-down ----

void StartUp() {
  if (ThePlatform() != nullptr) return;
  RegisterClasses();
  ThePlatform() = std::make_unique<Win32Platform>();
  SetPlatform(ThePlatform().get());
}

void ShutDown() {
  DestroyAllWindows();
  SetPlatform(nullptr);
  ThePlatform().reset();
  StopCom();
}

}  // namespace frame::win32

namespace frame {

int Run(int, char**, const WindowDef& start) {
  win32::StartUp();
  const int status = RunStartWindow(start);
  win32::ShutDown();
  return status;
}

}  // namespace frame
