// The Win32 frame under Wine: windows built from definitions (frame, owner,
// outer rectangle, icon, menu), controls in stacking order with their places
// at the display's scale, labels drawn over the background and redrawn at
// once, input examined by the loops (presses on the topmost control, the key
// state, double clicks, Esc, Tab, bound keys and their repeats), modal
// windows and their nested loop, task-modal and system-modal boxes,
// destruction, and the program's exit status.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/win32/controls.h"
#include "app/win32/dpi.h"
#include "app/win32/fonts.h"
#include "app/win32/start.h"
#include "app/win32/window.h"
// After windows.h has come and its FindWindow gone (the app/win32 headers).
#include "app/geometry.h"
#include "dice/dice.h"
#include "engine_support.h"
#include "test_windows.h"
#include "win32_support.h"

using frame::ControlDef;
using frame::ControlKind;
using frame::Event;
using frame::EventArgs;
using frame::Gb;
using frame::Window;
using frame::WindowDef;
using testutil::Hwnd;
using testutil::Px;

bool testutil::WindowShown(frame::Window& w) { return IsWindowVisible(Hwnd(w)) != FALSE; }

namespace {

// ---- Test windows (test_windows.h) ----

using namespace testutil;

std::vector<const WindowDef*> AllTestWindows() { return TestWindows(); }

int Count(const std::string& entry) { return static_cast<int>(std::count(Log().begin(), Log().end(), entry)); }

// Runs `call` from the frame's loop (a posted call): inside the modal wait
// of a LoadWindow still to come.
void Soon(std::function<void()> call) { frame::CurrentPlatform()->Post(std::move(call)); }

class Win32FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    testutil::FakeShell::Get().Reset();
  }
  void TearDown() override {
    for (const WindowDef* def : AllTestWindows())
      if (Window* w = frame::FindWindow(*def)) frame::RequestDestroy(*w);
    testutil::TakeMessages();
    for (const WindowDef* def : AllTestWindows()) EXPECT_EQ(frame::FindWindow(*def), nullptr) << def->name;
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "a test left the button down";
  }

  Window& Load(const WindowDef& def) {
    EXPECT_TRUE(frame::LoadWindow(def, nullptr, false)) << def.name;
    Window* w = frame::FindWindow(def);
    if (w == nullptr) throw std::runtime_error("not loaded: " + def.name);
    testutil::TakeMessages();
    return *w;
  }
};

// ---- Windows from definitions ----

struct Built {
  const WindowDef* (*def)();
  bool ownEntry;
};

class WindowFromDefinition : public Win32FrameTest, public ::testing::WithParamInterface<Built> {};

TEST_P(WindowFromDefinition, FrameCaptionButtonsOwnerPlaceAndIcon) {
  const WindowDef& def = *GetParam().def();
  Window& w = Load(def);
  HWND hwnd = Hwnd(w);
  EXPECT_EQ(testutil::ClassName(hwnd), "DorvessaWindow");
  EXPECT_EQ(testutil::WindowText(hwnd), L"测试");
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetActiveWindow(), hwnd);
  EXPECT_EQ(Count("created " + def.name), 1);

  // A fixed single frame with a caption and the buttons the definition asks for.
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME) << "resizable";
  EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, def.minimiseButton);
  EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, def.maximiseButton);

  // The outer rectangle, frame and caption included, at the start position.
  RECT outer;
  GetWindowRect(hwnd, &outer);
  const frame::Point at = frame::StartPosition(def, Px(w, 200), Px(w, 150), GetSystemMetrics(SM_CXSCREEN),
                                               GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(testutil::Text(outer), testutil::Text({at.x, at.y, at.x + Px(w, 200), at.y + Px(w, 150)}));

  // Without an entry of its own: owned by the frame's hidden window, which
  // is never shown and is no window of the program.
  HWND owner = GetWindow(hwnd, GW_OWNER);
  if (GetParam().ownEntry) {
    EXPECT_EQ(owner, nullptr);
  } else {
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(IsWindowVisible(owner));
    EXPECT_EQ(frame::win32::WindowOf(owner), nullptr);
  }

  // The icon, large and small, at the sizes the display asks for.
  const UINT dpi = testutil::Dpi(w);
  for (auto [which, metric] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, which, 0));
    ASSERT_NE(icon, nullptr) << which;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, GetSystemMetricsForDpi(metric, dpi)) << which;
    EXPECT_EQ(bitmap.bmBitsPixel, 32) << which;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowFromDefinition,
                         ::testing::Values(Built{[] { return &First(); }, true},
                                           Built{[] { return &AllButtons(); }, true},
                                           Built{[] { return &NoTaskbar(); }, false},
                                           Built{[] { return &Placed(); }, true}),
                         [](const ::testing::TestParamInfo<Built>& info) { return info.param.def()->name; });

TEST_F(Win32FrameTest, TheMenuBarHoldsTheItemsAndAChoiceRaisesSelectedByName) {
  Window& w = Load(WithMenu());
  HMENU bar = GetMenu(Hwnd(w));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  wchar_t text[32];
  GetMenuStringW(bar, 0, text, 32, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"文件");
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  GetMenuStringW(file, 0, text, 32, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"打开");
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  // The client area lies below the menu bar, inside the outer rectangle.
  RECT client, outer;
  GetClientRect(Hwnd(w), &client);
  GetWindowRect(Hwnd(w), &outer);
  EXPECT_LT(client.bottom, outer.bottom - outer.top - GetSystemMetricsForDpi(SM_CYMENU, testutil::Dpi(w)));

  Log().clear();
  PostMessageW(Hwnd(w), WM_COMMAND, GetMenuItemID(file, 0), 0);
  PostMessageW(Hwnd(w), WM_COMMAND, GetMenuItemID(file, 2), 0);  // binds nothing
  testutil::TakeMessages();
  EXPECT_EQ(Log(), std::vector<std::string>{"selected 打开"});
}

TEST_F(Win32FrameTest, ControlsAreMadeInDefinitionOrderTheFirstOnTopAtTheirPlaces) {
  Window& w = Load(AllKinds());
  std::vector<std::string> order;
  for (HWND child = GetWindow(Hwnd(w), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    order.push_back(testutil::ControlName(child));
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "E", "H", "P", "L"}));
  for (const ControlDef& c : AllKinds().controls) {
    HWND hwnd = testutil::ControlHwnd(w, c.name);
    ASSERT_NE(hwnd, nullptr) << c.name;
    EXPECT_EQ(testutil::Text(testutil::RectInParent(hwnd)),
              testutil::Text({Px(w, c.left), Px(w, c.top), Px(w, c.left) + Px(w, c.width),
                              Px(w, c.top) + Px(w, c.height)}))
        << c.name;
    EXPECT_EQ(IsWindowEnabled(hwnd) != FALSE, c.enabled) << c.name;
    EXPECT_TRUE(IsWindowVisible(hwnd)) << c.name;
  }
  EXPECT_EQ(testutil::ClassName(testutil::ControlHwnd(w, "A")), "DorvessaLabel");
  // A control stored disabled is made disabled.
  Window& keyed = Load(Keyed());
  EXPECT_FALSE(IsWindowEnabled(testutil::ControlHwnd(keyed, "D")));
  EXPECT_TRUE(IsWindowEnabled(testutil::ControlHwnd(keyed, "C")));
  EXPECT_EQ(testutil::ClassName(testutil::ControlHwnd(w, "E")), "Edit");
  EXPECT_EQ(testutil::ClassName(testutil::ControlHwnd(w, "P")), "DorvessaPicture");
  EXPECT_EQ(testutil::ClassName(testutil::ControlHwnd(w, "L")), "DorvessaLink");
  // A label's window text is its caption (what assistive technology reads).
  EXPECT_EQ(testutil::WindowText(testutil::ControlHwnd(w, "A")), L"A");
  EXPECT_EQ(testutil::WindowText(testutil::ControlHwnd(w, "E")), L"第一行\r\n第二行");
}

TEST_F(Win32FrameTest, CreatedRunsBeforeTheFirstShow) {
  Window& w = Load(HidesInCreated());
  EXPECT_EQ(Log(), std::vector<std::string>{"created, window visible no"});
  EXPECT_TRUE(IsWindowVisible(Hwnd(w)));
  EXPECT_FALSE(w["H"].Visible());
  EXPECT_FALSE(IsWindowVisible(testutil::ControlHwnd(w, "H")));
  EXPECT_TRUE(w["A"].Visible());
}

TEST_F(Win32FrameTest, EachKindHasItsOwnProperties) {
  Window& w = Load(AllKinds());
  for (const char* name : {"A", "E", "P", "L"}) {
    w[name].SetWidth(33);
    w[name].SetHeight(0);
    EXPECT_EQ(w[name].Width(), 33) << name;
    EXPECT_EQ(w[name].Height(), 0) << name;
    RECT r = testutil::RectInParent(testutil::ControlHwnd(w, name));
    EXPECT_EQ(r.right - r.left, Px(w, 33)) << name;
    w[name].SetVisible(false);
    EXPECT_FALSE(w[name].Visible()) << name;
    EXPECT_FALSE(IsWindowVisible(testutil::ControlHwnd(w, name))) << name;
  }
  w["A"].SetText(Gb("新"));
  EXPECT_EQ(w["A"].Text(), Gb("新"));
  EXPECT_EQ(testutil::WindowText(testutil::ControlHwnd(w, "A")), L"新");
  EXPECT_EQ(w["A"].FontSize(), 12);  // 16 pixels at 96 dots per inch
  w["A"].SetFontSize(14);
  EXPECT_EQ(w["A"].FontSize(), 14);
  w["E"].SetText(Gb("甲\r\n乙"));
  EXPECT_EQ(w["E"].Text(), Gb("甲\r\n乙"));
  EXPECT_EQ(w["L"].Text(), Gb("链接"));
  w["L"].SetText(Gb("另一个"));
  EXPECT_EQ(w["L"].Text(), Gb("另一个"));
}

// ---- Drawing ----

constexpr COLORREF kRedPixel = 0xFF0000, kBluePixel = 0x0000FF;

TEST_F(Win32FrameTest, ALabelDrawsOnlyItsCaptionAndAChangeShowsAtOnce) {
  Window& w = Load(First());
  w["C"].SetText(Gb("红字"));
  testutil::TakeMessages();
  HWND c = testutil::ControlHwnd(w, "C");
  // The caption in red, and the face colour around it.
  EXPECT_GT(testutil::CountNear(c, kRedPixel), Px(w, 10));
  EXPECT_GT(testutil::CountNear(c, testutil::AsPixel(GetSysColor(COLOR_BTNFACE)), 0), Px(w, 100));

  // A change is drawn before anything else runs: no message is taken.
  w["C"].SetText("");
  EXPECT_EQ(testutil::CountNear(c, kRedPixel), 0);
  w["C"].SetText(Gb("新的"));
  EXPECT_GT(testutil::CountNear(c, kRedPixel), Px(w, 10));
  w["C"].SetVisible(false);
  EXPECT_EQ(testutil::CountNear(c, kRedPixel), 0);
}

TEST_F(Win32FrameTest, TheLabelsBeneathShowThroughAndRepaint) {
  Window& w = Load(First());
  // B (blue, beneath A) starts in the strip A covers: its caption shows
  // there, through A, and stays when A changes.
  HWND b = testutil::ControlHwnd(w, "B");
  RECT strip = testutil::ScreenRect(b);
  strip.right = strip.left + Px(w, 20);
  strip.bottom = testutil::ScreenRect(testutil::ControlHwnd(w, "A")).bottom;
  const int before = testutil::CountNear(b, kBluePixel, 40, strip);
  EXPECT_GT(before, 0);
  w["A"].SetText(Gb("另一个标题"));
  EXPECT_GT(testutil::CountNear(b, kBluePixel, 40, strip), 0);
  EXPECT_GT(testutil::CountNear(b, kRedPixel, 40, strip), 0);
  w["A"].SetText("");
  EXPECT_EQ(testutil::CountNear(b, kRedPixel, 40, strip), 0);
  EXPECT_GE(testutil::CountNear(b, kBluePixel, 40, strip), before);
}

// ---- Input ----

TEST_F(Win32FrameTest, ThePressInAnOverlapReachesTheEarlierControl) {
  Window& w = Load(First());
  Log().clear();
  testutil::Click(w, 35, 20);  // inside A and B
  testutil::Click(w, 60, 30);  // inside B only
  EXPECT_EQ(Log(), (std::vector<std::string>{"First press A 25,10 0", "First release A 25,10 0",
                                             "First press B 30,15 0", "First release B 30,15 0"}));
}

struct KeyCase {
  const char* name;
  std::vector<WORD> held;
  int keys;
};

class KeyState : public Win32FrameTest, public ::testing::WithParamInterface<KeyCase> {};

// Wine gives a button's release made with SendInput the key state of the X
// server, where the keys SendInput holds are up: the release's key state is
// checked end to end, with the X server's own input.
TEST_P(KeyState, MouseArgumentsCarryPositionInTheControlAndKeys) {
  Window& w = Load(First());
  // The pointer comes in before any key is held: Wine takes the X server's
  // key state again when it does.
  testutil::MoveTo(w, 103, 12);
  Log().clear();
  {
    const testutil::HeldKeys held(GetParam().held);
    testutil::Press(w, 103, 12);
  }
  testutil::Release(w, 139, 29);
  const std::string k = std::to_string(GetParam().keys);
  EXPECT_EQ(Log(), (std::vector<std::string>{"First press C 3,2 " + k, "First release C 39,19 0"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyState,
                         ::testing::Values(KeyCase{"None", {}, 0}, KeyCase{"Ctrl", {VK_CONTROL}, 1},
                                           KeyCase{"Shift", {VK_SHIFT}, 2},
                                           KeyCase{"CtrlShift", {VK_CONTROL, VK_SHIFT}, 3},
                                           KeyCase{"CtrlShiftAlt", {VK_CONTROL, VK_SHIFT, VK_MENU}, 7}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(Win32FrameTest, ADoubleClickRaisesOnePressAndTwoReleases) {
  Window& w = Load(First());
  Log().clear();
  testutil::SendMouse(testutil::OnScreen(w, 110, 15), {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP,
                                                         MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
  EXPECT_EQ(Log(), (std::vector<std::string>{"First press C 10,5 0", "First release C 10,5 0",
                                             "First release C 10,5 0"}));
}

TEST_F(Win32FrameTest, TheReleaseGoesToTheControlUnderThePointer) {
  Window& w = Load(First());
  Log().clear();
  testutil::Press(w, 15, 15);
  testutil::Release(w, 105, 25);  // over C
  testutil::Press(w, 105, 25);
  testutil::Release(w, 190, 5);   // over no control
  EXPECT_EQ(Log(), (std::vector<std::string>{"First press A 5,5 0", "First release C 5,15 0",
                                             "First press C 5,15 0"}));
}

TEST_F(Win32FrameTest, ADisabledWindowRaisesNothing) {
  Window& w = Load(WithMenu());
  HMENU file = GetSubMenu(GetMenu(Hwnd(w)), 0);
  Log().clear();
  EnableWindow(Hwnd(w), FALSE);
  testutil::Click(w, 15, 15);
  PostMessageW(Hwnd(w), WM_COMMAND, GetMenuItemID(file, 0), 0);
  testutil::TapKey(VK_ESCAPE, Hwnd(w));
  PostMessageW(Hwnd(w), WM_CLOSE, 0, 0);
  testutil::TakeMessages();
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_EQ(frame::FindWindow(WithMenu()), &w);

  EnableWindow(Hwnd(w), TRUE);
  testutil::Click(w, 15, 15);
  PostMessageW(Hwnd(w), WM_COMMAND, GetMenuItemID(file, 0), 0);
  testutil::TakeMessages();
  EXPECT_EQ(Log(), (std::vector<std::string>{"WithMenu press A 5,5 0", "WithMenu release A 5,5 0",
                                             "selected 打开"}));
}

struct EscCase {
  const char* name;
  const WindowDef* (*def)();
  std::vector<WORD> held;
  bool inEditBox;
  bool closes;
};

class Esc : public Win32FrameTest, public ::testing::WithParamInterface<EscCase> {};

TEST_P(Esc, ClosesOnlyWithoutModifiersAndWhereTheWindowSaysSo) {
  const EscCase& c = GetParam();
  Window& w = Load(*c.def());
  HWND hwnd = Hwnd(w);
  HWND edit = testutil::ControlHwnd(w, "E");
  if (c.inEditBox) {
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    // Other keys reach the box.
    testutil::TapKey('X');
    EXPECT_NE(testutil::WindowText(edit).find(L'x'), std::wstring::npos);
  } else {
    SetFocus(hwnd);
  }
  {
    const testutil::HeldKeys held(c.held);
    testutil::PostKey(VK_ESCAPE, true);
  }
  testutil::PostKey(VK_ESCAPE, false);
  testutil::TakeMessages();
  EXPECT_EQ(IsWindow(hwnd) == FALSE, c.closes);
  EXPECT_EQ(frame::FindWindow(*c.def()) == nullptr, c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Esc,
    ::testing::Values(EscCase{"Plain", [] { return &First(); }, {}, false, true},
                      EscCase{"InEditBox", [] { return &First(); }, {}, true, true},
                      EscCase{"Ctrl", [] { return &First(); }, {VK_CONTROL}, false, false},
                      EscCase{"Shift", [] { return &First(); }, {VK_SHIFT}, true, false},
                      EscCase{"SettingOff", [] { return &NoEsc(); }, {}, false, false},
                      EscCase{"SettingOffInEditBox", [] { return &NoEsc(); }, {}, true, false}),
    [](const ::testing::TestParamInfo<EscCase>& info) { return std::string(info.param.name); });

TEST_F(Win32FrameTest, TabMovesTheFocusAmongTheControlsThatTakePart) {
  Window& w = Load(First());
  HWND edit = testutil::ControlHwnd(w, "E");
  EXPECT_EQ(GetFocus(), edit) << "the first control that takes part has the focus";
  testutil::TapKey(VK_TAB);
  EXPECT_EQ(GetFocus(), edit) << "the only one keeps it";
  EXPECT_EQ(testutil::WindowText(edit), L"第一行\r\n第二行") << "no tab typed";
}

// Loads Keyed with the focus on the window itself: its edit box, which
// takes the focus whenever the window does, hidden.
Window& LoadKeyed() {
  EXPECT_TRUE(frame::LoadWindow(Keyed(), nullptr, false));
  Window& w = *frame::FindWindow(Keyed());
  testutil::TakeMessages();
  w["E"].SetVisible(false);
  SetFocus(Hwnd(w));
  EXPECT_EQ(GetFocus(), Hwnd(w));
  Log().clear();
  return w;
}

TEST_F(Win32FrameTest, ABoundKeyIsAPressAndAReleaseAndItsRepeatsRaiseNothing) {
  Window& w = LoadKeyed();
  testutil::PostKey('1', true);
  testutil::PostKey('1', false);
  testutil::PostKey(VK_SPACE, true);
  testutil::PostKey(VK_SPACE, true, true);  // auto-repeat
  testutil::PostKey(VK_SPACE, true, true);
  testutil::PostKey(VK_SPACE, false);
  testutil::TapKey('H');
  testutil::TapKey('2');  // bound to nothing
  EXPECT_EQ(Log(), (std::vector<std::string>{"Keyed press A 0,0 0", "Keyed release A 0,0 0",
                                             "Keyed press C 0,0 0", "Keyed release C 0,0 0",
                                             "Keyed press H 0,0 0", "Keyed release H 0,0 0"}));
  EXPECT_EQ(frame::FindWindow(Keyed()), &w);
}

TEST_F(Win32FrameTest, ABoundKeyReachesOnlyAShownEnabledControlOfAWindowThatTakesInput) {
  Window& w = LoadKeyed();
  testutil::TapKey('D');  // D is disabled
  w["H"].SetVisible(false);
  testutil::TapKey('H');
  {
    const testutil::HeldKeys ctrl({VK_CONTROL});
    testutil::TapKey('1');
  }
  EnableWindow(Hwnd(w), FALSE);
  testutil::TapKey('1', Hwnd(w));
  EnableWindow(Hwnd(w), TRUE);
  EXPECT_EQ(Log(), std::vector<std::string>{});

  // An edit box with the focus takes the typing, the bound keys too.
  HWND edit = testutil::ControlHwnd(w, "E");
  w["E"].SetVisible(true);
  SetFocus(edit);
  testutil::TapKey('1');
  testutil::TapKey('9');
  EXPECT_NE(testutil::WindowText(edit).find(L"19"), std::wstring::npos);
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

// ---- Destruction ----

TEST_F(Win32FrameTest, RequestDestroyReturnsAtOnceAndTheWindowGoesWithItsMessage) {
  Window& w = Load(DestroysItself());
  HWND hwnd = Hwnd(w);
  Log().clear();
  testutil::Press(w, 15, 15);
  EXPECT_EQ(Log().front(), "after request: loaded, shown");
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(frame::FindWindow(DestroysItself()), nullptr);
  testutil::SendMouse({0, 0}, {MOUSEEVENTF_LEFTUP});

  Window& again = Load(First());
  hwnd = Hwnd(again);
  frame::RequestDestroy(again);
  EXPECT_EQ(frame::FindWindow(First()), &again);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  testutil::TakeMessages();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Win32FrameTest, APendingDestructionIsCarriedOutBeforeAFreshLoad) {
  Window& w = Load(First());
  HWND old = Hwnd(w);
  w["A"].SetText(Gb("改过"));
  frame::RequestDestroy(w);
  EXPECT_TRUE(frame::LoadWindow(First(), nullptr, false));
  EXPECT_FALSE(IsWindow(old)) << "the old window goes first";
  Window* fresh = frame::FindWindow(First());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(frame::Utf8((*fresh)["A"].Text()), "A");
  testutil::TakeMessages();
  ASSERT_EQ(frame::FindWindow(First()), fresh);
  EXPECT_TRUE(IsWindowVisible(Hwnd(*fresh)));
}

// ---- Modal windows ----

// Sees the WM_DESTROY of a window of the thread and notes, at that moment,
// whether the windows watched were enabled.
class DestroyWatch {
 public:
  DestroyWatch(HWND watched, std::vector<std::pair<std::string, HWND>> others) {
    current_ = this;
    watched_ = watched;
    others_ = std::move(others);
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId());
  }
  ~DestroyWatch() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  std::vector<std::string> seen;

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(l);
    if (code == HC_ACTION && current_ != nullptr && m->message == WM_DESTROY && m->hwnd == current_->watched_)
      for (const auto& [name, hwnd] : current_->others_)
        current_->seen.push_back(name + (IsWindowEnabled(hwnd) ? " enabled" : " disabled"));
    return CallNextHookEx(nullptr, code, w, l);
  }
  static inline DestroyWatch* current_ = nullptr;
  HWND watched_;
  std::vector<std::pair<std::string, HWND>> others_;
  HHOOK hook_;
};

struct CloseWay {
  const char* name;
  std::function<void(Window&)> close;
  bool enabledAtOnce;  // the others are enabled again when `close` returns
};

class ModalClose : public Win32FrameTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(ModalClose, DisablesTheOthersRunsANestedLoopAndReturnsAfterTheWindowHasGone) {
  Window& main = Load(First());
  Window& off = Load(Second());
  EnableWindow(Hwnd(off), FALSE);  // already disabled: stays so
  bool returned = false, ranInside = false;
  HWND modal = nullptr;
  std::unique_ptr<DestroyWatch> watch;
  Soon([&] {
    ranInside = true;
    Window* m = frame::FindWindow(Modal1());
    ASSERT_NE(m, nullptr);
    modal = Hwnd(*m);
    EXPECT_FALSE(returned);
    EXPECT_TRUE(IsWindowVisible(modal));
    EXPECT_TRUE(IsWindowEnabled(modal));
    EXPECT_FALSE(IsWindowEnabled(Hwnd(main)));
    EXPECT_FALSE(IsWindowEnabled(Hwnd(off)));
    // Owned by the hidden window, not by the window it was opened from.
    EXPECT_NE(GetWindow(modal, GW_OWNER), nullptr);
    EXPECT_NE(GetWindow(modal, GW_OWNER), Hwnd(main));
    // The modal window takes input; the others do not.
    testutil::TapKey(VK_ESCAPE, Hwnd(main));
    PostMessageW(Hwnd(main), WM_CLOSE, 0, 0);
    testutil::Click(*m, 110, 15);
    EXPECT_NE(frame::FindWindow(First()), nullptr);
    watch = std::make_unique<DestroyWatch>(
        modal, std::vector<std::pair<std::string, HWND>>{{"main", Hwnd(main)}, {"off", Hwnd(off)}});
    GetParam().close(*m);
    EXPECT_EQ(IsWindowEnabled(Hwnd(main)) != FALSE, GetParam().enabledAtOnce);
    EXPECT_FALSE(IsWindowEnabled(Hwnd(off)));
  });
  EXPECT_TRUE(frame::LoadWindow(Modal1(), &main, true));
  returned = true;
  EXPECT_TRUE(ranInside);
  EXPECT_FALSE(IsWindow(modal)) << "returns only after the window has gone";
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->seen, (std::vector<std::string>{"main enabled", "off disabled"}));
  EXPECT_TRUE(IsWindowEnabled(Hwnd(main)));
  EXPECT_EQ(Log(), (std::vector<std::string>{"created First", "created Second", "created Modal1",
                                             "Modal1 press C 10,5 0", "Modal1 release C 10,5 0"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ModalClose,
    ::testing::Values(
        CloseWay{"CloseButton",
                 [](Window& w) {
                   SendMessageW(Hwnd(w), WM_SYSCOMMAND, SC_CLOSE, 0);
                 },
                 true},
        CloseWay{"Esc", [](Window& w) { testutil::PostKey(VK_ESCAPE, true, false, false, Hwnd(w)); }, true},
        CloseWay{"EscInEditBox",
                 [](Window& w) {
                   SetFocus(testutil::ControlHwnd(w, "E"));
                   testutil::PostKey(VK_ESCAPE, true);
                 },
                 true},
        CloseWay{"AltF4", [](Window& w) { testutil::PostKey(VK_F4, true, false, true, Hwnd(w)); }, true},
        // The request keeps the window, and the others disabled, until its
        // message is taken.
        CloseWay{"RequestDestroy", [](Window& w) { frame::RequestDestroy(w); }, false}),
    [](const ::testing::TestParamInfo<CloseWay>& info) { return std::string(info.param.name); });

TEST_F(Win32FrameTest, NestedModalWindowsGiveBackWhatEachDisabled) {
  Window& main = Load(First());
  std::vector<std::string> seen;
  auto state = [&](const char* when) {
    std::string s = when;
    for (const WindowDef* def : {&First(), &Modal1(), &Modal2()}) {
      Window* w = frame::FindWindow(*def);
      s += " " + def->name + (w == nullptr ? ":gone" : IsWindowEnabled(Hwnd(*w)) ? ":on" : ":off");
    }
    seen.push_back(s);
  };
  Soon([&] {
    state("in Modal1");
    Soon([&] {
      state("in Modal2");
      PostMessageW(Hwnd(*frame::FindWindow(Modal2())), WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(frame::LoadWindow(Modal2(), frame::FindWindow(Modal1()), true));
    state("after Modal2");
    PostMessageW(Hwnd(*frame::FindWindow(Modal1())), WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(frame::LoadWindow(Modal1(), &main, true));
  state("after Modal1");
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "in Modal1 First:off Modal1:on Modal2:gone",
                      "in Modal2 First:off Modal1:off Modal2:on",
                      "after Modal2 First:off Modal1:on Modal2:gone",
                      "after Modal1 First:on Modal1:gone Modal2:gone",
                  }));
}

// A press on the blocked window brings the modal window back in front.
TEST_F(Win32FrameTest, APressOnTheBlockedWindowBringsTheModalWindowBack) {
  Window& main = Load(First());
  Log().clear();
  std::vector<std::string> seen;
  Soon([&] {
    Window* modal = frame::FindWindow(Modal1());
    ASSERT_NE(modal, nullptr);
    SetActiveWindow(Hwnd(main));  // the system lets a disabled window be activated
    seen.push_back(GetActiveWindow() == Hwnd(*modal) ? "modal active" : "modal inactive");
    ShowWindow(Hwnd(*modal), SW_MINIMIZE);
    testutil::Click(main, 15, 15);
    seen.push_back(IsIconic(Hwnd(*modal)) ? "minimised" : "shown");
    PostMessageW(Hwnd(*modal), WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(frame::LoadWindow(Modal1(), &main, true));
  EXPECT_EQ(seen, (std::vector<std::string>{"modal active", "shown"}));
  // The release lands on the modal window, back under the pointer.
  for (const std::string& entry : Log()) EXPECT_EQ(entry.find("First"), std::string::npos) << entry;
}

// ---- Message boxes ----

TEST_F(Win32FrameTest, ATaskModalBoxDisablesEveryWindowWhileUp) {
  Window& w = Load(First());
  Load(Second());
  Log().clear();
  int result = 0;
  const auto seen = testutil::AnswerBoxes([&] { result = frame::ShowMessageBox(Gb("第一行\r\n第二行")); },
                                          [&](HWND) {
                                            testutil::Click(w, 15, 15);
                                            testutil::TapKey(VK_ESCAPE, Hwnd(w));
                                          });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "信息：");
  EXPECT_EQ(seen[0].text, "第一行\r\n第二行");
  EXPECT_FALSE(seen[0].errorIcon);
  EXPECT_EQ(seen[0].buttons, 1);
  EXPECT_FALSE(seen[0].topmost);
  EXPECT_EQ(seen[0].windowsEnabled, 0);
  EXPECT_GE(seen[0].windowsDisabled, 2);
  EXPECT_EQ(result, frame::kOkButton);
  testutil::TakeMessages();
  EXPECT_EQ(Log(), std::vector<std::string>{}) << "no handler while the box is up";
  EXPECT_TRUE(IsWindowEnabled(Hwnd(w))) << "enabled again";

  const auto titled =
      testutil::AnswerBoxes([&] { frame::ShowMessageBox(Gb("出错了"), frame::kIconError, Gb("标题")); });
  ASSERT_EQ(titled.size(), 1u);
  EXPECT_EQ(titled[0].title, "标题");
  EXPECT_TRUE(titled[0].errorIcon);
  EXPECT_EQ(titled[0].windowsEnabled, 0);
}

TEST_F(Win32FrameTest, ASystemModalBoxStaysOnTopAndDisablesNoWindow) {
  Window& w = Load(First());
  Log().clear();
  const auto seen = testutil::AnswerBoxes([&] { frame::ShowMessageBox(Gb("注意"), frame::kSystemModal, Gb("系统")); },
                                          [&](HWND) { testutil::Click(w, 15, 15); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].topmost);
  EXPECT_EQ(seen[0].windowsDisabled, 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"First press A 5,5 0", "First release A 5,5 0"}))
      << "the window takes input while the box is up";
}

TEST_F(Win32FrameTest, EveryAnswerToABoxIsItsOkButton) {
  for (testutil::Answer answer : {testutil::Answer::Ok, testutil::Answer::Esc, testutil::Answer::Enter,
                                  testutil::Answer::Close}) {
    int result = -1;
    testutil::AnswerBoxes([&] { result = frame::ShowMessageBox(Gb("问题")); }, {}, answer);
    EXPECT_EQ(result, frame::kOkButton) << static_cast<int>(answer);
  }
}

// ---- The program's end ----

// The start window of the runs below, and how it is to end.
enum class End { RequestDestroy, CloseButton, Esc, AltF4 };

WindowDef StartWindow(End end) {
  return Board("Start", [end](WindowDef& d) {
    d.handlers[0].run = [end](Window& w, const EventArgs&) {
      // Runs before the main loop: the way to end is taken from it.
      frame::CurrentPlatform()->Post([end, hwnd = Hwnd(w), &w] {
        switch (end) {
          case End::RequestDestroy:
            frame::RequestDestroy(w);
            break;
          case End::CloseButton:
            PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
          case End::Esc:
            testutil::PostKey(VK_ESCAPE, true, false, false, hwnd);
            break;
          case End::AltF4:
            testutil::PostKey(VK_F4, true, false, true, hwnd);
            break;
        }
      });
    };
  });
}

using Win32FrameDeathTest = Win32FrameTest;

TEST_F(Win32FrameDeathTest, TheProgramEndsWithStatusZeroWhenItsLastWindowHasGone) {
  for (End end : {End::RequestDestroy, End::CloseButton, End::Esc, End::AltF4}) {
    EXPECT_EXIT(
        {
          frame::win32::ShutDown();  // Run starts the frame itself
          const int status = frame::Run(0, nullptr, StartWindow(end));
          std::fprintf(stderr, "[run returned %d, windows left %zu]\n", status, frame::LiveWindows().size());
          std::fflush(stderr);
          std::exit(status);
        },
        ::testing::ExitedWithCode(0), "\\[run returned 0, windows left 0\\]")
        << static_cast<int>(end);
  }
}

// One line: the fatal-error box as it was up, and what the windows did then.
void DescribeFatalBox(HWND box, Window& w) {
  const testutil::SeenBox seen = testutil::Describe(box);
  std::string text = seen.text;
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "/");
  const std::size_t before = Log().size();
  testutil::Click(w, 105, 15);
  std::fprintf(stderr, "[box title=%s icon=%s buttons=%d windows-disabled=%d text=%s] [window %s, handlers run %zu]",
               seen.title.c_str(), seen.errorIcon ? "error" : "none", seen.buttons, seen.windowsDisabled,
               text.c_str(), IsWindowVisible(Hwnd(w)) ? "shown" : "hidden", Log().size() - before);
  std::fflush(stderr);
}

TEST_F(Win32FrameDeathTest, AFatalErrorShowsItsBoxThenEndsWithStatusMinusOne) {
  const struct {
    const char* message;
    int code;
  } cases[] = {{"出错", 7}, {"", 0}};
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          Window& w = Load(First());
          testutil::AnswerBoxes([&] { frame::FatalError(Gb(c.message), c.code); },
                                [&](HWND box) { DescribeFatalBox(box, w); });
        },
        ::testing::ExitedWithCode(testutil::kFatalStatus),
        "\\[box title=错误 icon=error buttons=1 windows-disabled=0 text=" +
            testutil::FatalTextPattern(c.message, c.code) + "\\] \\[window shown, handlers run 0\\]")
        << c.message;
  }
}

// ---- Scaling ----

TEST_F(Win32FrameTest, AChangeOfDotsPerInchScalesEveryControlAndFont) {
  Window& w = Load(AllKinds());
  const UINT dpi = testutil::Dpi(w);
  HWND hwnd = Hwnd(w);
  RECT before;
  GetWindowRect(hwnd, &before);
  // As Windows sends it when the window moves to a monitor of twice the
  // dots per inch: the new value and the rectangle it suggests.
  RECT suggested{before.left, before.top, before.left + 2 * (before.right - before.left),
                 before.top + 2 * (before.bottom - before.top)};
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(testutil::Dpi(w), 2 * dpi);
  RECT after;
  GetWindowRect(hwnd, &after);
  EXPECT_EQ(testutil::Text(after), testutil::Text(suggested));
  for (const ControlDef& c : AllKinds().controls) {
    EXPECT_EQ(testutil::Text(testutil::RectInParent(testutil::ControlHwnd(w, c.name))),
              testutil::Text({Px(w, c.left), Px(w, c.top), Px(w, c.left + c.width), Px(w, c.top + c.height)}))
        << c.name;
  }
  LOGFONTW font{};
  GetObjectW(testutil::PartNamed(w, "A")->font, sizeof font, &font);
  EXPECT_EQ(font.lfHeight, frame::win32::Scaled(-16, 2 * dpi));
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(testutil::ControlHwnd(w, "E"), WM_GETFONT, 0, 0)), sizeof font,
             &font);
  EXPECT_EQ(font.lfHeight, frame::win32::GuiLogFont(2 * dpi).lfHeight);
  // A label's font size set by a handler follows too.
  w["A"].SetFontSize(12);
  GetObjectW(testutil::PartNamed(w, "A")->font, sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -frame::PixelsOfPoints(12, 2 * dpi));
}

TEST_F(Win32FrameTest, LabelFontsAreTheStoredFaceAtTheDisplaysScaleTheRestTheMessageFont) {
  Window& w = Load(AllKinds());
  const UINT dpi = testutil::Dpi(w);
  LOGFONTW font{};
  GetObjectW(testutil::PartNamed(w, "A")->font, sizeof font, &font);
  EXPECT_EQ(font.lfHeight, frame::win32::Scaled(-16, dpi));
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
  // "宋体" where the system has it (the test prefix maps it), else a face that has the glyphs.
  EXPECT_TRUE(frame::win32::FaceExists(font.lfFaceName, GB2312_CHARSET)) << testutil::Utf8(font.lfFaceName);
  EXPECT_EQ(std::wstring(font.lfFaceName), L"宋体");
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(testutil::ControlHwnd(w, "E"), WM_GETFONT, 0, 0)), sizeof font,
             &font);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
  EXPECT_EQ(font.lfHeight, metrics.lfMessageFont.lfHeight);
  EXPECT_TRUE(frame::win32::FaceExists(font.lfFaceName, GB2312_CHARSET)) << testutil::Utf8(font.lfFaceName);
  // A face the system lacks gives way to one that draws Chinese.
  const std::wstring chosen = frame::win32::ChineseFace(L"没有这种字体");
  EXPECT_TRUE(frame::win32::FaceExists(chosen, GB2312_CHARSET)) << testutil::Utf8(chosen);
}

}  // namespace
