// The frame's conformance suite on the Win32 frame under Wine: the pointer
// through the system's input (SendInput, so the system finds the window and
// the control under it and pairs double clicks), keys posted to the window
// with the focus with their repeat and Alt bits while the modifiers are
// held through the system's input (so the key state is the system's), the
// desktop's requests as the system sends them, and the states read off the
// windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/win32/loop.h"
#include "app/win32/window.h"
// After windows.h has come and its FindWindow gone (frame_win32.h).
#include "frame_conformance.h"
#include "win32_support.h"

namespace conformance {
namespace {

// A scenario runs well within this; past it the watchdog fails it and
// closes what it left open, so that no wait hangs (a ceiling, not a pace).
constexpr UINT kCeilingMs = 60000;

class Win32Driver {
 public:
  Win32Driver() {
    current = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &WatchDestruction, nullptr, GetCurrentThreadId());
    watchdog_ = SetTimer(nullptr, 0, kCeilingMs, [](HWND, UINT, UINT_PTR timer, DWORD) {
      KillTimer(nullptr, timer);
      ADD_FAILURE() << "the scenario still ran after " << kCeilingMs << " ms: its menus, boxes and windows are closed";
      EndMenu();
      for (HWND box : testutil::BoxesUp()) testutil::AnswerBox(box, testutil::Answer::Ok);
      for (const auto& w : frame::LiveWindows()) frame::RequestDestroy(*w);
    });
  }
  ~Win32Driver() {
    KillTimer(nullptr, watchdog_);
    UnhookWindowsHookEx(hook_);
    current = nullptr;
  }
  Win32Driver(const Win32Driver&) = delete;
  Win32Driver& operator=(const Win32Driver&) = delete;

  static constexpr LeftOut kLeftOut[] = {
      {"the key state with Alt",
       "Alt held alone across a press and a release: as Alt then goes up, the system's default handling takes "
       "it for a tap of Alt and puts the window's system menu in keyboard mode, whose loop waits for a key "
       "(Wine's SC_KEYMENU); the Alt bit is checked with Ctrl+Shift+Alt"},
  };

  void TakeMessages() { testutil::TakeMessages(); }
  void Soon(std::function<void()> call) { frame::CurrentPlatform()->Post(std::move(call)); }

  void Press(frame::Window& w, int x, int y, int held) { Button(w, x, y, held, MOUSEEVENTF_LEFTDOWN); }
  void Release(frame::Window& w, int x, int y, int held) { Button(w, x, y, held, MOUSEEVENTF_LEFTUP); }
  void DoubleClick(frame::Window& w, int x, int y) {
    testutil::SendMouse(testutil::OnScreen(w, x, y),
                        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
  }

  // Posted to the control with the focus when it is one of `w`'s, else to
  // `w`; with Alt held as the system sends it (a system key with the
  // context bit).
  void Key(frame::Window& w, char key, KeyMove move, int held) {
    HWND to = GetFocus();
    if (to == nullptr || (to != testutil::Hwnd(w) && !IsChild(testutil::Hwnd(w), to))) to = testutil::Hwnd(w);
    const WORD vk = key == kEsc ? VK_ESCAPE : static_cast<WORD>(key);  // digits, capitals and Space are their own
    const bool alt = (held & kAltHeld) != 0;
    std::optional<testutil::HeldKeys> keys;
    if (held != kNoKey) keys.emplace(VirtualKeys(held));
    switch (move) {
      case KeyMove::Down:
        testutil::PostKeyMessage(to, vk, true, false, alt);
        break;
      case KeyMove::Repeat:
        testutil::PostKeyMessage(to, vk, true, true, alt);
        break;
      case KeyMove::Up:
        testutil::PostKeyMessage(to, vk, false, false, alt);
        break;
      case KeyMove::Tap:
        testutil::PostKeyMessage(to, vk, true, false, alt);
        testutil::PostKeyMessage(to, vk, false, false, alt);
        break;
    }
    TakeMessages();
  }
  void Focus(frame::Window& w, std::string_view name) {
    HWND target = name.empty() ? testutil::Hwnd(w) : testutil::ControlHwnd(w, name);
    SetFocus(target);
    TakeMessages();
    EXPECT_EQ(GetFocus(), target) << "the focus on " << (name.empty() ? "the window" : name);
  }

  void ChooseMenuItem(frame::Window& w, std::string_view name) {
    for (UINT command = 1; const std::string* item = testutil::Native(w)->MenuItem(command); ++command) {
      if (*item != name) continue;
      PostMessageW(testutil::Hwnd(w), WM_COMMAND, command, 0);
      TakeMessages();
      return;
    }
    ADD_FAILURE() << "no menu item " << name;
  }
  void RequestClose(frame::Window& w) {
    PostMessageW(testutil::Hwnd(w), WM_SYSCOMMAND, SC_CLOSE, 0);
    TakeMessages();
  }
  // The system lets a disabled window be activated.
  void Activate(frame::Window& w) {
    SetActiveWindow(testutil::Hwnd(w));
    TakeMessages();
  }
  void Minimise(frame::Window& w) {
    ShowWindow(testutil::Hwnd(w), SW_MINIMIZE);
    TakeMessages();
  }
  void SetEnabled(frame::Window& w, bool on) { EnableWindow(testutil::Hwnd(w), on ? TRUE : FALSE); }
  void WithBoxUp(const std::function<void()>& show, const std::function<void()>& whileUp) {
    testutil::AnswerBoxes(show, [&](HWND) { whileUp(); });
  }

  bool Shown(frame::Window& w) { return IsWindowVisible(testutil::Hwnd(w)) != FALSE; }
  bool Enabled(frame::Window& w) { return IsWindowEnabled(testutil::Hwnd(w)) != FALSE; }
  bool Minimised(frame::Window& w) { return IsIconic(testutil::Hwnd(w)) != FALSE; }
  bool Active(frame::Window& w) { return GetActiveWindow() == testutil::Hwnd(w); }
  bool BoxActive() {
    const std::vector<HWND> boxes = testutil::BoxesUp();
    return !boxes.empty() && GetActiveWindow() == boxes.front();
  }
  bool ControlShown(frame::Window& w, std::string_view name) {
    return IsWindowVisible(testutil::ControlHwnd(w, name)) != FALSE;
  }
  void WhenGone(frame::Window& w, std::function<void()> call) {
    whenGone_.emplace_back(testutil::Hwnd(w), std::move(call));
  }

  void Finish() { EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "the scenario left the button down"; }

 private:
  static inline Win32Driver* current = nullptr;

  static std::vector<WORD> VirtualKeys(int held) {
    std::vector<WORD> keys;
    if (held & kCtrlHeld) keys.push_back(VK_CONTROL);
    if (held & kShiftHeld) keys.push_back(VK_SHIFT);
    if (held & kAltHeld) keys.push_back(VK_MENU);
    if (held & kLogoHeld) keys.push_back(VK_LWIN);
    return keys;
  }

  // The button at (x, y) of `w`. The pointer comes in before any key is
  // held: Wine takes the X server's key state again when it does.
  static void Button(frame::Window& w, int x, int y, int held, DWORD action) {
    const POINT at = testutil::OnScreen(w, x, y);
    if (held == kNoKey) {
      testutil::SendMouse(at, {action});
      return;
    }
    testutil::SendMouse(at, {});
    const testutil::HeldKeys keys(VirtualKeys(held));
    testutil::SendMouse(at, {action});
  }

  static LRESULT CALLBACK WatchDestruction(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && current != nullptr && m->message == WM_DESTROY) {
      std::vector<std::function<void()>> calls;
      auto& watched = current->whenGone_;
      for (auto it = watched.begin(); it != watched.end();) {
        if (it->first == m->hwnd) {
          calls.push_back(std::move(it->second));
          it = watched.erase(it);
        } else {
          ++it;
        }
      }
      for (const auto& call : calls) call();
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }

  HHOOK hook_ = nullptr;
  UINT_PTR watchdog_ = 0;
  std::vector<std::pair<HWND, std::function<void()>>> whenGone_;
};

static_assert(Driver<Win32Driver>);

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FrameConformance, ::testing::Types<Win32Driver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, PointerConformance, ::testing::Types<Win32Driver>);

}  // namespace
}  // namespace conformance

bool testutil::WindowShown(frame::Window& w) { return IsWindowVisible(testutil::Hwnd(w)) != FALSE; }
