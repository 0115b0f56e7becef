// Helpers of the tests of the Win32 frame under Wine: the native windows
// behind live windows and controls, input through the system's own queue
// (SendInput, so the system finds the window under the pointer), keys
// posted with their repeat bit, answering message boxes from a timer, a
// shell that records instead of opening, and reading pixels off the screen.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/win32/controls.h"
#include "app/win32/dpi.h"
#include "app/win32/loop.h"
#include "app/win32/shell.h"
#include "app/win32/window.h"
#include "painted.h"

namespace testutil {

using frame::win32::Part;
using frame::win32::Win32Window;

// ---- Windows and controls ----

inline Win32Window* Native(frame::Window& w) {
  auto* loaded = dynamic_cast<frame::LoadedWindow*>(&w);
  return loaded != nullptr ? frame::win32::WindowOf(*loaded) : nullptr;
}
inline HWND Hwnd(frame::Window& w) { return Native(w) != nullptr ? Native(w)->Handle() : nullptr; }
inline Part* PartNamed(frame::Window& w, std::string_view name) {
  return Native(w) != nullptr ? Native(w)->PartNamed(name) : nullptr;
}
inline HWND ControlHwnd(frame::Window& w, std::string_view name) {
  Part* p = PartNamed(w, name);
  return p != nullptr ? p->hwnd : nullptr;
}
// The name of the control `hwnd` is the window of, or "" (none of ours).
inline std::string ControlName(HWND hwnd) {
  const Part* p = frame::win32::PartOf(hwnd);
  return p != nullptr ? p->def.name : "";
}
inline UINT Dpi(frame::Window& w) { return Native(w)->Dpi(); }
// A length in the definition's pixels on the screen of `w`.
inline int Px(frame::Window& w, int pixels) { return frame::win32::Scaled(pixels, Dpi(w)); }

// A rectangle as "left,top,right,bottom".
inline std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}
// A child window's rectangle in its parent's client area.
inline RECT RectInParent(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}
inline std::wstring WindowText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}
inline std::string Utf8(std::wstring_view text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), s.data(), n, nullptr, nullptr);
  return s;
}
inline std::string ClassName(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return Utf8(name);
}

// ---- Messages ----

// Takes every message waiting, as the frame's loops do.
inline void TakeMessages() { frame::win32::TakeMessages(); }

// Takes messages until `done` holds; whether it does. `ms` is a ceiling
// against a hang, generous for a loaded machine, not a pace: the wait ends
// as soon as `done` holds.
inline bool TakeMessagesUntil(const std::function<bool()>& done, DWORD ms = 30000) {
  const ULONGLONG until = GetTickCount64() + ms;
  for (;;) {
    TakeMessages();
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= until) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(20, static_cast<DWORD>(until - now)), QS_ALLINPUT);
  }
}

// Wine hears from the X server, some time after the fact, that a window
// took the focus or that the pointer came into it, and then gives the
// thread the X server's key state again: every key the X server has up is
// let go, the keys held with SendInput too. This waits until whatever the
// X server has to say so far is in and handled. GetCursorPos asks the X
// server where the pointer is, a round trip that brings every event the
// server sent before it, once Wine's clock shows no input (which is what
// moves the pointer) for over 100 ms; before that Wine answers from what
// it knows. So this takes messages until the system's last input is that
// old (at once when it is already), asks, and takes messages twice: the
// first time has Wine handle the events, the second takes the input they
// bring.
inline void CatchUpWithX() {
  constexpr DWORD kStill = 100;  // Wine's rule, in ms
  for (;;) {
    TakeMessages();
    LASTINPUTINFO last{sizeof last, 0};
    GetLastInputInfo(&last);
    const DWORD still = GetTickCount() - last.dwTime;
    if (still > kStill) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kStill + 1 - still, QS_ALLINPUT);
  }
  POINT pointer;
  GetCursorPos(&pointer);
  TakeMessages();
  TakeMessages();
}

// ---- Mouse input through the system ----

// Sends mouse input at the screen point `at` and takes the messages it
// brings. The system routes it: the window under the pointer, topmost
// first, gets it; a disabled window gets none.
inline void SendMouse(POINT at, std::initializer_list<DWORD> actions) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  std::vector<INPUT> inputs;
  auto add = [&](DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Rounded up: the system takes dx * width / 65536 rounded down.
    in.mi.dx = static_cast<LONG>((at.x * 65536LL + width - 1) / width);
    in.mi.dy = static_cast<LONG>((at.y * 65536LL + height - 1) / height);
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    inputs.push_back(in);
  };
  add(MOUSEEVENTF_MOVE);
  for (DWORD a : actions) add(a);
  // The input is in the queue of the window's thread when SendInput
  // returns: taking the messages hands it on (or drops it, for a disabled
  // window), and runs what it leads to.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  TakeMessages();
}

// The screen point of a point of `w`'s client area given in the
// definition's pixels.
inline POINT OnScreen(frame::Window& w, int x, int y) {
  POINT p{Px(w, x), Px(w, y)};
  // Past the middle of the device pixel the point stands for.
  if (Dpi(w) > 96) {
    p.x += static_cast<LONG>(Dpi(w) / 96 / 2);
    p.y += static_cast<LONG>(Dpi(w) / 96 / 2);
  }
  ClientToScreen(Hwnd(w), &p);
  return p;
}

inline void Press(frame::Window& w, int x, int y) { SendMouse(OnScreen(w, x, y), {MOUSEEVENTF_LEFTDOWN}); }
inline void Release(frame::Window& w, int x, int y) { SendMouse(OnScreen(w, x, y), {MOUSEEVENTF_LEFTUP}); }
inline void Click(frame::Window& w, int x, int y) {
  SendMouse(OnScreen(w, x, y), {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
}
inline void MoveTo(frame::Window& w, int x, int y) { SendMouse(OnScreen(w, x, y), {}); }

// Holds keys down (virtual-key codes) through the system's input while
// it lives, so GetKeyState and the mouse messages' flags see them. The
// keys go down once the X server's news of the windows so far has been
// handled (it would let them go), and the constructor and destructor
// return once the thread sees them down and up.
class HeldKeys {
 public:
  explicit HeldKeys(std::vector<WORD> keys) : keys_(std::move(keys)) {
    CatchUpWithX();
    Send(0);
  }
  ~HeldKeys() { Send(KEYEVENTF_KEYUP); }

 private:
  void Send(DWORD flags) {
    std::vector<INPUT> inputs;
    for (WORD k : keys_) {
      INPUT in{};
      in.type = INPUT_KEYBOARD;
      in.ki.wVk = k;
      in.ki.dwFlags = flags;
      inputs.push_back(in);
    }
    if (inputs.empty()) return;
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    const bool down = flags == 0;
    const bool seen = TakeMessagesUntil([&] {
      return std::all_of(keys_.begin(), keys_.end(), [&](WORD k) { return (GetKeyState(k) < 0) == down; });
    });
    EXPECT_TRUE(seen) << "the thread never saw the held keys " << (down ? "down" : "up");
  }
  std::vector<WORD> keys_;
};

// ---- Keys, posted to the window with the focus ----

// Posts the key message of `vk` for `to`, not yet taken: down or up, with
// the repeat bit of an auto-repeat when `repeat`, and the context bit of a
// held Alt with `alt` (then as a system key); the key's scan code as the
// keyboard layout gives it, or `scan`.
inline void PostKeyMessage(HWND to, WORD vk, bool down, bool repeat, bool alt, UINT scan = 0) {
  if (scan == 0) scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  LPARAM l = 1 | (static_cast<LPARAM>(scan) << 16);
  if (alt) l |= LPARAM{1} << 29;
  if (repeat || !down) l |= LPARAM{1} << 30;
  if (!down) l |= LPARAM{1} << 31;
  const UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  PostMessageW(to, message, vk, l);
}

// The same for `to` (the focused window when null), then taken.
inline void PostKey(WORD vk, bool down, bool repeat = false, bool alt = false, HWND to = nullptr) {
  PostKeyMessage(to != nullptr ? to : GetFocus(), vk, down, repeat, alt);
  TakeMessages();
}
inline void TapKey(WORD vk, HWND to = nullptr) {
  PostKey(vk, true, false, false, to);
  PostKey(vk, false, false, false, to);
}

// ---- Message boxes ----

// What a message box showed before it was answered.
struct SeenBox {
  std::string title;  // UTF-8
  std::string text;   // UTF-8, as shown (CR LF as "\r\n")
  bool errorIcon = false;
  int buttons = 0;
  bool topmost = false;
  // Whether each top-level window of the frame (its hidden owner included)
  // was enabled while the box was up: every one disabled means task-modal.
  int windowsEnabled = 0, windowsDisabled = 0;
};

// The message boxes of this thread on screen now.
inline std::vector<HWND> BoxesUp() {
  std::vector<HWND> boxes;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM out) -> BOOL {
        if (ClassName(hwnd) == "#32770" && IsWindowVisible(hwnd))
          reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&boxes));
  return boxes;
}

inline SeenBox Describe(HWND box) {
  SeenBox seen;
  seen.title = Utf8(WindowText(box));
  seen.topmost = (GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::string cls = ClassName(child);
    if (cls == "Button") ++seen.buttons;
    if (cls != "Static") continue;
    if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      seen.errorIcon = SendMessageW(child, STM_GETICON, 0, 0) != 0;
    } else if (const std::wstring text = WindowText(child); !text.empty()) {
      seen.text = Utf8(text);
    }
  }
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM out) -> BOOL {
        auto* s = reinterpret_cast<SeenBox*>(out);
        if (ClassName(hwnd).rfind("Dorvessa", 0) != 0) return TRUE;
        (IsWindowEnabled(hwnd) ? s->windowsEnabled : s->windowsDisabled)++;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  return seen;
}

// How a box is answered; None ends it as no player can, with no button.
enum class Answer { Ok, Esc, Enter, Close, None };

inline void AnswerBox(HWND box, Answer answer) {
  switch (answer) {
    case Answer::Ok:
      if (HWND ok = GetDlgItem(box, IDOK)) SendMessageW(ok, BM_CLICK, 0, 0);
      break;
    case Answer::Esc:
      PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 1);
      break;
    case Answer::Enter:
      PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
      break;
    case Answer::Close:
      PostMessageW(box, WM_CLOSE, 0, 0);
      break;
    case Answer::None:
      EndDialog(box, 0);
      break;
  }
}

// Runs `action`, answering every message box that comes up meanwhile from a
// thread timer (the box's own loop runs it): each is described, `whileUp`
// runs, and the box is answered.
inline std::vector<SeenBox> AnswerBoxes(const std::function<void()>& action,
                                        const std::function<void(HWND)>& whileUp = {}, Answer answer = Answer::Ok) {
  struct State {
    std::vector<SeenBox> seen;
    std::vector<HWND> answered;
    std::function<void(HWND)> whileUp;
    Answer answer;
  };
  static State* current = nullptr;
  State state{{}, {}, whileUp, answer};
  State* outer = std::exchange(current, &state);
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
    for (HWND box : BoxesUp()) {
      State& s = *current;
      if (std::find(s.answered.begin(), s.answered.end(), box) != s.answered.end()) continue;
      s.answered.push_back(box);
      s.seen.push_back(Describe(box));
      if (s.whileUp) s.whileUp(box);
      AnswerBox(box, s.answer);
    }
  });
  action();
  KillTimer(nullptr, timer);
  current = outer;
  return state.seen;
}

// ---- The shell ----

// What the shell was asked to open, and how.
struct Opened {
  std::string address;  // UTF-8
  int show;
  friend bool operator==(const Opened&, const Opened&) = default;
};
inline void PrintTo(const Opened& o, std::ostream* os) { *os << o.address << " (show " << o.show << ")"; }

// Records every address handed to the shell or to the registered browser;
// each succeeds unless told otherwise. The tests' main installs it before
// any test runs, so no test starts a real browser.
class FakeShell {
 public:
  static FakeShell& Get() {
    static FakeShell shell;
    return shell;
  }
  void Install() {
    frame::win32::SetShellOpen([this](const std::wstring& address, int show) {
      shell.push_back({Utf8(address), show});
      return shellSucceeds;
    });
    frame::win32::SetBrowserOpen([this](const std::wstring& address) {
      browser.push_back(Utf8(address));
      return browserSucceeds;
    });
  }
  void Reset() {
    Install();
    shell.clear();
    browser.clear();
    shellSucceeds = browserSucceeds = true;
  }
  std::vector<Opened> shell;
  std::vector<std::string> browser;
  bool shellSucceeds = true, browserSucceeds = true;
};

// ---- Pixels of a window ----

// The pixels of `r` (screen coordinates) as the window `top` has drawn
// them, as 0xRRGGBB. Read from the window rather than from the X server,
// which Wine updates from the window's pixels only as messages are taken.
inline std::vector<COLORREF> WindowPixels(HWND top, RECT r) {
  MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&r), 2);
  const int width = r.right - r.left, height = r.bottom - r.top;
  std::vector<COLORREF> pixels;
  if (width <= 0 || height <= 0) return pixels;
  HDC screen = GetDC(top);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  const auto* p = static_cast<const DWORD*>(bits);
  pixels.assign(p, p + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (COLORREF& c : pixels) c &= 0xFFFFFF;
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(top, screen);
  return pixels;
}

// A COLORREF (0xBBGGRR) as a screen pixel (0xRRGGBB).
inline COLORREF AsPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A control's rectangle on the screen.
inline RECT ScreenRect(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

// How many pixels of the control window `hwnd`'s rectangle `r` (screen
// coordinates; all of it when empty), as its top-level window has drawn
// them, are near `rgb` (0xRRGGBB), each channel within `tolerance`.
inline int CountNear(HWND hwnd, COLORREF rgb, int tolerance = 24, RECT r = {}) {
  if (IsRectEmpty(&r)) GetWindowRect(hwnd, &r);
  int n = 0;
  for (COLORREF c : WindowPixels(GetAncestor(hwnd, GA_ROOT), r)) {
    const int dr = static_cast<int>((c >> 16) & 0xFF) - static_cast<int>((rgb >> 16) & 0xFF);
    const int dg = static_cast<int>((c >> 8) & 0xFF) - static_cast<int>((rgb >> 8) & 0xFF);
    const int db = static_cast<int>(c & 0xFF) - static_cast<int>(rgb & 0xFF);
    if (std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance) ++n;
  }
  return n;
}

}  // namespace testutil

namespace testutil {

// Whether the control window `hwnd`, as its top-level window has drawn it,
// shows text in `colour` (0xRRGGBB) over its face colour and hardly any in
// the other `candidates` (see painted.h).
inline bool PaintedIn(HWND hwnd, const std::vector<COLORREF>& candidates, COLORREF colour) {
  const auto rgb = [](COLORREF c) {
    return painted::Rgb{static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                        static_cast<int>(c & 0xFF)};
  };
  RECT r;
  GetWindowRect(hwnd, &r);
  std::vector<painted::Rgb> pixels;
  for (COLORREF c : WindowPixels(GetAncestor(hwnd, GA_ROOT), r)) pixels.push_back(rgb(c));
  std::vector<painted::Rgb> colours;
  for (COLORREF c : candidates) colours.push_back(rgb(c));
  // Wine smooths the thin strokes of the message font into more blends than
  // Qt does, and a blend of blue often lies nearer the line of the
  // over-colour (49, 106, 197): twice as many, not ten times.
  return painted::ShowsOnly(pixels, rgb(AsPixel(GetSysColor(COLOR_BTNFACE))), colours, rgb(colour), 2);
}

}  // namespace testutil
