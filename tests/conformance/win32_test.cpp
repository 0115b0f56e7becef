// The frame's conformance suite on the Win32 frame under Wine: the pointer
// through the system's input (SendInput, so the system finds the window and
// the control under it and pairs double clicks), keys posted to the window
// with the focus with their scan codes and repeat and Alt bits while the
// modifiers are held through the system's input (so the key state is the
// system's), the desktop's requests as the system sends them, screen readers
// through Active Accessibility, and the states read off the windows and
// their pixels.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/win32/loop.h"
#include "app/win32/shell.h"
#include "app/win32/window.h"
// After windows.h has come and its FindWindow gone (frame_win32.h).
#include "app/controls.h"
#include "boxes_conformance.h"
#include "controls_conformance.h"
#include "frame_conformance.h"
#include "links_conformance.h"
#include "reader_conformance.h"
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
    // Both ways recorded in order, each succeeding as OpenersSucceed says.
    testutil::FakeShell::Get().Reset();
    frame::win32::SetShellOpen([this](const std::wstring& address, int) {
      opened_.push_back("shell " + testutil::Utf8(address));
      return testutil::FakeShell::Get().shellSucceeds;
    });
    frame::win32::SetBrowserOpen([this](const std::wstring& address) {
      opened_.push_back("browser " + testutil::Utf8(address));
      return testutil::FakeShell::Get().browserSucceeds;
    });
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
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
    CoUninitialize();
    testutil::FakeShell::Get().Reset();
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

  void Press(frame::Window& w, int x, int y, int held) {
    Button(w, x, y, held, MOUSEEVENTF_LEFTDOWN);
    LeaveNoticed();
  }
  void Release(frame::Window& w, int x, int y, int held) {
    Button(w, x, y, held, MOUSEEVENTF_LEFTUP);
    LeaveNoticed();
  }
  void DoubleClick(frame::Window& w, int x, int y) {
    testutil::SendMouse(testutil::OnScreen(w, x, y),
                        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
  }
  void Hover(frame::Window& w, int x, int y) {
    testutil::SendMouse(testutil::OnScreen(w, x, y), {});
    LeaveNoticed();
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
  // As Windows sends it with the French layout: the virtual-key code the
  // layout gives the key (the digit row's are the digits' on every layout),
  // and the key's scan code.
  void Key(frame::Window& w, FrenchKey key, KeyMove move, int held) {
    struct Placed {
      std::string_view code;
      UINT scan;
      WORD vk, numLockOff;
    };
    static constexpr Placed kKeys[] = {
        {"Digit1", 0x02, '1', '1'}, {"Digit2", 0x03, '2', '2'}, {"Numpad1", 0x4F, VK_NUMPAD1, VK_END},
        {"KeyA", 0x1E, 'Q', 'Q'},   {"KeyQ", 0x10, 'A', 'A'},   {"Space", 0x39, VK_SPACE, VK_SPACE},
    };
    const auto* k = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [&](const Placed& p) { return p.code == key.code; });
    ASSERT_NE(k, std::end(kKeys)) << key.code;
    HWND to = GetFocus();
    if (to == nullptr || (to != testutil::Hwnd(w) && !IsChild(testutil::Hwnd(w), to))) to = testutil::Hwnd(w);
    const WORD vk = key.numLock ? k->vk : k->numLockOff;
    std::optional<testutil::HeldKeys> keys;
    if (held != kNoKey) keys.emplace(VirtualKeys(held));
    if (move != KeyMove::Up) testutil::PostKeyMessage(to, vk, true, move == KeyMove::Repeat, false, k->scan);
    if (move == KeyMove::Up || move == KeyMove::Tap) testutil::PostKeyMessage(to, vk, false, false, false, k->scan);
    TakeMessages();
  }
  // The caret and the view where Ctrl+End takes them.
  void CaretToEnd(frame::Window& w, std::string_view name) {
    HWND edit = testutil::ControlHwnd(w, name);
    const LPARAM end = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, end, end);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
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
  void WithBoxUp(const std::function<void()>& show, const std::function<void()>& whileUp, Answer answer = Answer::Ok) {
    const testutil::Answer given = answer == Answer::Enter         ? testutil::Answer::Enter
                                   : answer == Answer::Esc         ? testutil::Answer::Esc
                                   : answer == Answer::CloseButton ? testutil::Answer::Close
                                   : answer == Answer::None        ? testutil::Answer::None
                                                                   : testutil::Answer::Ok;
    testutil::AnswerBoxes(
        show, [&](HWND) { whileUp(); }, given);
  }
  // Through the control's object, as a screen reader asks for it.
  void ActivateForScreenReader(frame::Window& w, std::string_view name) {
    IAccessible* acc = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(testutil::ControlHwnd(w, name), OBJID_CLIENT,
                                                     __uuidof(IAccessible), reinterpret_cast<void**>(&acc))));
    acc->accDoDefaultAction(Self());
    acc->Release();
    TakeMessages();
  }

  void OpenersSucceed(bool shell, bool browser) {
    testutil::FakeShell::Get().shellSucceeds = shell;
    testutil::FakeShell::Get().browserSucceeds = browser;
  }
  std::vector<std::string> Opened() { return opened_; }

  bool Shown(frame::Window& w) { return IsWindowVisible(testutil::Hwnd(w)) != FALSE; }
  bool Enabled(frame::Window& w) { return IsWindowEnabled(testutil::Hwnd(w)) != FALSE; }
  bool Minimised(frame::Window& w) { return IsIconic(testutil::Hwnd(w)) != FALSE; }
  bool Active(frame::Window& w) { return GetActiveWindow() == testutil::Hwnd(w); }
  bool BoxActive() {
    const std::vector<HWND> boxes = testutil::BoxesUp();
    return !boxes.empty() && GetActiveWindow() == boxes.front();
  }
  SeenBox BoxUp() {
    const std::vector<HWND> boxes = testutil::BoxesUp();
    if (boxes.empty()) return {};
    const testutil::SeenBox seen = testutil::Describe(boxes.front());
    std::string text = seen.text;
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    return {seen.title, text, seen.errorIcon, seen.buttons, seen.topmost};
  }
  // The caption Wine draws: the icon, the title, the close button, in the
  // system's caption font, within the frame.
  bool BoxTitleWhole() {
    const std::vector<HWND> boxes = testutil::BoxesUp();
    if (boxes.empty()) return false;
    HWND box = boxes.front();
    const UINT dpi = GetDpiForWindow(box);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, font);
    const std::wstring title = testutil::WindowText(box);
    SIZE size{};
    GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    DeleteObject(font);
    RECT outer;
    GetWindowRect(box, &outer);
    const int frame = 2 *
                      (GetSystemMetricsForDpi(SM_CXFIXEDFRAME, dpi) + GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi));
    const int buttons = 2 * std::max<int>(metrics.iCaptionWidth, GetSystemMetricsForDpi(SM_CXSIZE, dpi));
    return size.cx + buttons + frame <= outer.right - outer.left;
  }
  bool ControlShown(frame::Window& w, std::string_view name) {
    return IsWindowVisible(testutil::ControlHwnd(w, name)) != FALSE;
  }
  void WhenGone(frame::Window& w, std::function<void()> call) {
    whenGone_.emplace_back(testutil::Hwnd(w), std::move(call));
  }
  // As its window has drawn it.
  Picture Drawn(frame::Window& w, std::string_view name) {
    HWND hwnd = testutil::ControlHwnd(w, name);
    const RECT r = testutil::ScreenRect(hwnd);
    Picture p{r.right - r.left, r.bottom - r.top, {}};
    for (COLORREF c : testutil::WindowPixels(GetAncestor(hwnd, GA_ROOT), r))
      p.pixels.push_back({static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                          static_cast<std::uint8_t>(c)});
    return p;
  }
  frame::Rgb FaceColour() {
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
  }
  // The cursor the window under the pointer set once the pointer came.
  frame::PointerShape CursorAt(frame::Window& w, int x, int y) {
    testutil::SendMouse(testutil::OnScreen(w, x, y), {});
    const HCURSOR shown = GetCursor();
    if (shown == LoadCursorW(nullptr, IDC_HAND)) return frame::PointerShape::PointingHand;
    if (shown == LoadCursorW(nullptr, IDC_IBEAM)) return frame::PointerShape::Text;
    EXPECT_EQ(shown, LoadCursorW(nullptr, IDC_ARROW));
    return frame::PointerShape::Arrow;
  }
  // The system's message font at 96 dots per inch.
  int GuiFontPoints() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, 96);
    return frame::PointsOfHeight(metrics.lfMessageFont.lfHeight);
  }
  int Caret(frame::Window& w, std::string_view name) {
    DWORD start = 0;
    SendMessageW(testutil::ControlHwnd(w, name), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
  }
  int TopLine(frame::Window& w, std::string_view name) {
    return static_cast<int>(SendMessageW(testutil::ControlHwnd(w, name), EM_GETFIRSTVISIBLELINE, 0, 0));
  }
  // The client area's children as AccessibleChildren gives them, each read
  // through its window's client object.
  std::vector<Read> ScreenReader(frame::Window& w) {
    std::vector<Read> read;
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(testutil::Hwnd(w), OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&client))))
      return read;
    long count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(std::max(0L, count)));
    long got = 0;
    if (count > 0) AccessibleChildren(client, 0, count, children.data(), &got);
    client->Release();
    for (long i = 0; i < got; ++i) {
      VARIANT& v = children[static_cast<std::size_t>(i)];
      HWND hwnd = nullptr;
      if (v.vt == VT_DISPATCH && v.pdispVal != nullptr) {
        IAccessible* child = nullptr;
        if (SUCCEEDED(v.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&child)))) {
          WindowFromAccessibleObject(child, &hwnd);
          child->Release();
        }
      }
      VariantClear(&v);
      if (hwnd == nullptr) {
        read.push_back({"not a window", "", false, false});
        continue;
      }
      if (std::optional<Read> r = ReadWindow(hwnd)) read.push_back(*r);
    }
    return read;
  }

  void Finish() { EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "the scenario left the button down"; }

 private:
  static inline Win32Driver* current = nullptr;

  // Once the pointer has left a hyperlink box, which asked to be told
  // (TrackMouseEvent), until the system has told it: Wine notices the
  // leaving from a timer of the thread's, some time later (and keeps the
  // tracking of a window gone meanwhile).
  static void LeaveNoticed() {
    const bool told = testutil::TakeMessagesUntil([] {
      TRACKMOUSEEVENT tracking{sizeof tracking, TME_QUERY, nullptr, 0};
      TrackMouseEvent(&tracking);
      const frame::win32::Part* part = IsWindow(tracking.hwndTrack) ? frame::win32::PartOf(tracking.hwndTrack)
                                                                    : nullptr;
      if (!(tracking.dwFlags & TME_LEAVE) || part == nullptr || part->def.kind != frame::ControlKind::HyperlinkBox)
        return true;
      POINT at;
      RECT r;
      GetCursorPos(&at);
      return GetWindowRect(tracking.hwndTrack, &r) && PtInRect(&r, at);
    });
    EXPECT_TRUE(told) << "the pointer's leaving a window was never told";
  }

  static VARIANT Self() {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
  }

  // A control's window as its client object reads; none when it is not
  // shown or is a label with nothing to read.
  static std::optional<Read> ReadWindow(HWND hwnd) {
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&acc))))
      return Read{"no object", testutil::ControlName(hwnd)};
    Read r;
    BSTR name = nullptr;
    if (acc->get_accName(Self(), &name) == S_OK && name != nullptr) r.name = testutil::Utf8(name);
    SysFreeString(name);
    VARIANT v;
    VariantInit(&v);
    long role = 0, state = 0;
    if (acc->get_accRole(Self(), &v) == S_OK && v.vt == VT_I4) role = v.lVal;
    VariantClear(&v);
    if (acc->get_accState(Self(), &v) == S_OK && v.vt == VT_I4) state = v.lVal;
    VariantClear(&v);
    acc->Release();
    if (state & STATE_SYSTEM_INVISIBLE) return std::nullopt;
    switch (role) {
      case ROLE_SYSTEM_STATICTEXT:
        r.role = "label";
        break;
      case ROLE_SYSTEM_CHECKBUTTON:
        r.role = "check box";
        break;
      case ROLE_SYSTEM_LINK:
        r.role = "link";
        break;
      case ROLE_SYSTEM_PUSHBUTTON:
        r.role = "push button";
        break;
      case ROLE_SYSTEM_TEXT:
        r.role = "text box";
        break;
      case ROLE_SYSTEM_GRAPHIC:
        r.role = "image";
        break;
      default:
        r.role = "role " + std::to_string(role);
        break;
    }
    if (r.role == "label" && r.name.empty()) return std::nullopt;
    r.checked = (state & STATE_SYSTEM_CHECKED) != 0;
    r.visited = (state & STATE_SYSTEM_TRAVERSED) != 0;
    return r;
  }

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
  std::vector<std::string> opened_;
  std::vector<std::pair<HWND, std::function<void()>>> whenGone_;
};

static_assert(Driver<Win32Driver>);

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FrameConformance, ::testing::Types<Win32Driver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, PointerConformance, ::testing::Types<Win32Driver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, LinkConformance, ::testing::Types<Win32Driver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ControlConformance, ::testing::Types<Win32Driver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ReaderConformance, ::testing::Types<Win32Driver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, BoxConformance, ::testing::Types<Win32Driver>);

}  // namespace
}  // namespace conformance

bool testutil::WindowShown(frame::Window& w) { return IsWindowVisible(testutil::Hwnd(w)) != FALSE; }
