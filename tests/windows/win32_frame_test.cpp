// What only the Win32 frame has, under Wine: windows built from definitions
// (frame, owner, outer rectangle, icon, menu), controls as child windows in
// stacking order with their places at the display's scale, labels drawn
// over the background and redrawn at once, Tab among the controls, the
// owner of a modal window and Alt+F4, MessageBoxW's task-modal boxes, the
// program's exit status at its normal end, and a change of dots per inch.
// What every implementation shares is the conformance suite's
// (tests/conformance/win32_test.cpp): the boxes' texts, titles and answers
// and the fatal-error report among it.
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

  // Without an entry of its own and loaded without an owner: owned by the
  // frame's hidden window, which is never shown and is no window of the
  // program.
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

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowFromDefinition,
    ::testing::Values(Built{[] { return &First(); }, true}, Built{[] { return &AllButtons(); }, true},
                      Built{[] { return &NoTaskbar(); }, false}, Built{[] { return &Placed(); }, true}),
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
    EXPECT_EQ(
        testutil::Text(testutil::RectInParent(hwnd)),
        testutil::Text({Px(w, c.left), Px(w, c.top), Px(w, c.left) + Px(w, c.width), Px(w, c.top) + Px(w, c.height)}))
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

// A width set by a handler is the child window's, at the display's scale;
// a label's caption is its window text.
TEST_F(Win32FrameTest, PropertiesReachTheChildWindows) {
  Window& w = Load(AllKinds());
  for (const char* name : {"A", "E", "P", "L"}) {
    w[name].SetWidth(33);
    RECT r = testutil::RectInParent(testutil::ControlHwnd(w, name));
    EXPECT_EQ(r.right - r.left, Px(w, 33)) << name;
  }
  w["A"].SetText(Gb("新"));
  EXPECT_EQ(testutil::WindowText(testutil::ControlHwnd(w, "A")), L"新");
}

// An edit box defined hidden has no child window until it is shown; its
// content and size wait for it, and it takes its place in the stacking
// order then.
TEST_F(Win32FrameTest, AnEditBoxDefinedHiddenIsMadeWhenShown) {
  const WindowDef& def = testutil::Once("HiddenEdit", [](WindowDef& d) {
    d.controls = AllKinds().controls;
    for (ControlDef& c : d.controls)
      if (c.name == "E") c.visible = false;
  });
  Window& w = Load(def);
  EXPECT_EQ(testutil::ControlHwnd(w, "E"), nullptr);
  EXPECT_FALSE(w["E"].Visible());
  EXPECT_EQ(w["E"].Text(), Gb("第一行\r\n第二行"));
  w["E"].SetText(Gb("甲\r\n乙"));
  w["E"].SetWidth(40);
  w["E"].SetVisible(false);
  EXPECT_EQ(testutil::ControlHwnd(w, "E"), nullptr);
  EXPECT_EQ(w["E"].Text(), Gb("甲\r\n乙"));

  w["E"].SetVisible(true);
  const HWND edit = testutil::ControlHwnd(w, "E");
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(IsWindowVisible(edit));
  EXPECT_EQ(testutil::ClassName(edit), "Edit");
  EXPECT_EQ(testutil::WindowText(edit), L"甲\r\n乙");
  EXPECT_EQ(w["E"].Text(), Gb("甲\r\n乙"));
  const RECT r = testutil::RectInParent(edit);
  EXPECT_EQ(r.right - r.left, Px(w, 40));
  std::vector<std::string> order;
  for (HWND child = GetWindow(Hwnd(w), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    order.push_back(testutil::ControlName(child));
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "E", "H", "P", "L"}));
  frame::RequestDestroy(w);
  testutil::TakeMessages();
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

TEST_F(Win32FrameTest, TabMovesTheFocusAmongTheControlsThatTakePart) {
  Window& w = Load(First());
  HWND edit = testutil::ControlHwnd(w, "E");
  EXPECT_EQ(GetFocus(), edit) << "the first control that takes part has the focus";
  testutil::TapKey(VK_TAB);
  EXPECT_EQ(GetFocus(), edit) << "the only one keeps it";
  EXPECT_EQ(testutil::WindowText(edit), L"第一行\r\n第二行") << "no tab typed";
}

// ---- Modal windows ----

// A modal window is owned by the window it was opened from, which keeps it
// over that window and off the taskbar, with a dialog's styles, and stays
// enabled while its owner is disabled; Alt+F4 closes it as the close
// button does.
TEST_F(Win32FrameTest, AModalWindowIsOwnedByItsWindowAndAltF4ClosesIt) {
  Window& main = Load(First());
  HWND modal = nullptr;
  Soon([&] {
    Window* m = frame::FindWindow(Modal1());
    ASSERT_NE(m, nullptr);
    modal = Hwnd(*m);
    EXPECT_EQ(GetWindow(modal, GW_OWNER), Hwnd(main));
    EXPECT_TRUE(GetWindowLongPtrW(modal, GWL_STYLE) & WS_POPUP);
    EXPECT_FALSE(GetWindowLongPtrW(modal, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_FALSE(IsWindowEnabled(Hwnd(main)));
    EXPECT_TRUE(IsWindowEnabled(modal));
    testutil::PostKey(VK_F4, true, false, true, modal);
    EXPECT_TRUE(IsWindowEnabled(Hwnd(main)));
  });
  EXPECT_TRUE(frame::LoadWindow(Modal1(), &main, true));
  EXPECT_NE(modal, nullptr);
  EXPECT_FALSE(IsWindow(modal));
}

// A window without an entry of its own loaded with an owner is owned by it,
// and outlives it: the system would destroy it with its owner.
TEST_F(Win32FrameTest, AnOwnedWindowOutlivesItsOwner) {
  Window& main = Load(First());
  ASSERT_TRUE(frame::LoadWindow(NoTaskbar(), &main, false));
  testutil::TakeMessages();
  Window* owned = frame::FindWindow(NoTaskbar());
  ASSERT_NE(owned, nullptr);
  HWND hwnd = Hwnd(*owned);
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), Hwnd(main));

  frame::RequestDestroy(main);
  testutil::TakeMessages();
  EXPECT_EQ(frame::FindWindow(First()), nullptr);
  ASSERT_EQ(frame::FindWindow(NoTaskbar()), owned);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  HWND keeper = GetWindow(hwnd, GW_OWNER);
  ASSERT_NE(keeper, nullptr);
  EXPECT_FALSE(IsWindowVisible(keeper));
  EXPECT_EQ(frame::win32::WindowOf(keeper), nullptr);
}

// ---- Message boxes ----

// A task-modal box is MessageBoxW's: every top-level window of the thread,
// the frame's hidden owner too, disabled while it is up.
TEST_F(Win32FrameTest, ATaskModalBoxDisablesEveryWindowOfTheThreadWhileUp) {
  Window& w = Load(First());
  Load(Second());
  const auto seen = testutil::AnswerBoxes([&] { frame::ShowMessageBox(Gb("第一行\r\n第二行")); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].windowsEnabled, 0);
  EXPECT_GE(seen[0].windowsDisabled, 2);
  EXPECT_TRUE(IsWindowEnabled(Hwnd(w))) << "enabled again";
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
