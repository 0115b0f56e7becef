// The game's windows on the Win32 frame under Wine, where the platform
// decides what a player meets: a press at each point of the main window's
// table reaches the topmost control, the roll button's font, the boxes and
// the modal information windows, the keys, the links handed to the shell
// (with the show command each uses), the feedback link's colours, the text
// boxes, and what a screen reader is told.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/resources.h"
#include "app/win32/controls.h"
#include "app/win32/loop.h"
#include "dice/dice.h"
#include "engine_support.h"
#include "main_window_points.h"
#include "ui/info/info_windows.h"
#include "ui/main/main_window.h"
#include "ui/site.h"
#include "win32_support.h"

namespace {

using frame::Gb;
using testutil::Effect;
using testutil::Hwnd;
using testutil::MainWindowPoint;
using testutil::Opened;
using testutil::Px;

namespace names = ui::main_window;
namespace info = ui::info_window;

constexpr std::string_view kMarkers[] = {names::kIntimateMarker, names::kChoresMarker, names::kOutingMarker,
                                         names::kQuarrelMarker};
// A point inside the roll button, in the window's own units, as the Click, Press and Release
// helpers below take them; they scale it, not the caller.
constexpr frame::Point kRollButton{176, 140};

// Runs `call` from the frame's loop, after the messages already posted.
void Soon(std::function<void()> call) { frame::CurrentPlatform()->Post(std::move(call)); }

// The command of a window's menu item with that name.
UINT Command(frame::Window& w, std::string_view item) {
  // Ids are tried upward from 1 until MenuItem gives null, so the search stops at the first id
  // with no item. The first id whose name matches is returned.
  for (UINT id = 1; const std::string* name = testutil::Native(w)->MenuItem(id); ++id)
    if (*name == item) return id;
  // The failure is not fatal: the caller goes on and posts a WM_COMMAND with command 0.
  ADD_FAILURE() << "no menu item " << item;
  return 0;
}

// Notes the window each left-button press went to.
class PressWatch {
 public:
  // current_ is set before the hook is installed, so the hook's first call already finds this
  // watch. The hook covers only the calling thread, and only one watch may live at a time because
  // current_ is shared.
  PressWatch() {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, &Hook, nullptr, GetCurrentThreadId());
  }
  // Unhooked first, then current_ cleared, so no hook call can reach a destroyed watch.
  ~PressWatch() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  std::vector<HWND> pressed;

 private:
  // A WH_GETMESSAGE hook runs for both GetMessage and PeekMessage. Requiring PM_REMOVE counts each
  // press once, when it is taken off the queue, and not again for a peek that leaves it there.
  static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l) {
    const auto* m = reinterpret_cast<const MSG*>(l);
    if (code == HC_ACTION && w == PM_REMOVE && current_ != nullptr && m->message == WM_LBUTTONDOWN)
      current_->pressed.push_back(m->hwnd);
    return CallNextHookEx(nullptr, code, w, l);
  }
  static inline PressWatch* current_ = nullptr;
  HHOOK hook_;
};

// Every test starts with the main window loaded without an owner and not modal, no dice kind
// chosen, and the shell fake reset. TearDown destroys whichever of the three game windows is still
// up.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testutil::FakeShell::Get().Reset();
    dice::diceKind = dice::None;
    ASSERT_TRUE(frame::LoadWindow(ui::MainWindowDefinition(), nullptr, false));
    w_ = frame::FindWindow(ui::MainWindowDefinition());
    ASSERT_NE(w_, nullptr);
    // Drains creation's messages, so the window is fully built and shown before the test body
    // runs.
    testutil::TakeMessages();
  }
  void TearDown() override {
    for (const frame::WindowDef* def :
         {&ui::MainWindowDefinition(), &ui::UsageWindowDefinition(), &ui::NotesWindowDefinition()})
      if (frame::Window* w = frame::FindWindow(*def)) frame::RequestDestroy(*w);
    // RequestDestroy only asks; the windows go once the queued messages are taken here.
    testutil::TakeMessages();
    EXPECT_EQ(frame::FindWindow(ui::MainWindowDefinition()), nullptr);
    dice::diceKind = dice::None;
  }

  frame::Window& W() { return *w_; }
  frame::Control& operator[](std::string_view name) { return (*w_)[name]; }
  std::string Caption(std::string_view name) { return frame::Utf8((*w_)[name].Text()); }
  void Click(frame::Point at) { testutil::Click(W(), at.x, at.y); }
  void Press(frame::Point at) { testutil::Press(W(), at.x, at.y); }
  void Release(frame::Point at) { testutil::Release(W(), at.x, at.y); }
  // The roll button's character height in device pixels.
  int RollPixels() {
    LOGFONTW font{};
    GetObjectW(testutil::PartNamed(W(), names::kRollButton)->font, sizeof font, &font);
    return -font.lfHeight;
  }
  // Posts the item's command and drains the queue, so the handler has run, modal waits included,
  // when this returns.
  void Choose(const char* item) {
    PostMessageW(Hwnd(W()), WM_COMMAND, Command(W(), item), 0);
    testutil::TakeMessages();
  }

  // Everything a press could change.
  struct Snapshot {
    int kind;
    std::vector<std::string> captions;
    std::vector<bool> visible;
    int rollPoints;
    std::size_t opened;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() {
    // The fields in declaration order: the chosen kind, the roll button's font size in points, and
    // the number of addresses handed to the shell.
    Snapshot s{dice::diceKind, {}, {}, (*this)[names::kRollButton].FontSize(), Shell().shell.size()};
    for (std::string_view m : kMarkers) s.captions.push_back(Caption(m));
    for (std::string_view r : names::kResults) {
      s.captions.push_back(Caption(r));
      s.visible.push_back((*this)[r].Visible());
    }
    return s;
  }
  static testutil::FakeShell& Shell() { return testutil::FakeShell::Get(); }

  frame::Window* w_ = nullptr;
};

bool Contains(const std::vector<std::string>& faces, const std::string& face) {
  return std::find(faces.begin(), faces.end(), face) != faces.end();
}

// ---- What a press reaches ----

class PressAt : public MainWindowTest, public ::testing::WithParamInterface<MainWindowPoint> {};

// From a known state (Chores chosen, a sentinel in the one-die slot), a
// click at a point reaches the topmost control there and has its effect.
TEST_P(PressAt, ReachesTheTopmostControl) {
  // Chores is chosen and a sentinel is put in the one-die slot, so a roll shows as a changed
  // caption and a kind choice as moved markers. The watch starts just before the click, so exactly
  // this click's press is seen.
  const MainWindowPoint& c = GetParam();
  ui::SelectKind(W(), dice::Chores);
  (*this)[names::kOneDieResult].SetText(Gb("标记"));
  const Snapshot before = Take();
  PressWatch watch;
  Click(c.at);
  ASSERT_EQ(watch.pressed.size(), 1u);
  const std::string reached = testutil::ControlName(watch.pressed[0]);
  // An empty topmost means the point has no control of its own. An empty name from ControlName is
  // taken as the client area itself.
  if (!c.topmost.empty()) {
    EXPECT_EQ(reached, c.topmost);
  } else {
    // The client area itself, or a result label.
    EXPECT_TRUE(reached.empty() ||
                std::find(std::begin(names::kResults), std::end(names::kResults), reached) != std::end(names::kResults))
        << reached;
  }
  const std::string blog = "http://" + std::string(ui::kBlogHost), forum = "http://" + std::string(ui::kForumHost);
  switch (c.effect) {
    case Effect::Kind:
      EXPECT_EQ(dice::diceKind, c.kind);
      // Only the marker that was hit shows the filled square; each of the others shows the empty
      // one.
      for (std::string_view m : kMarkers) EXPECT_EQ(Caption(m), m == c.topmost ? "■" : "□") << m;
      break;
    case Effect::Roll:
      // A roll made with Chores shows one of that list's stored faces, and the release has grown
      // the button to 14 points.
      EXPECT_TRUE(Contains(testutil::StoredFaces(names::kChoresList), Caption(names::kOneDieResult)));
      EXPECT_EQ((*this)[names::kRollButton].FontSize(), 14);
      break;
    case Effect::Blog:
      // The shell's "open", shown normally.
      EXPECT_EQ(Shell().shell, (std::vector<Opened>{{blog, SW_SHOWNORMAL}}));
      break;
    case Effect::Forum:
      EXPECT_EQ(Shell().shell, (std::vector<Opened>{{forum, SW_SHOWNORMAL}}));
      break;
    case Effect::Nothing:
      // Take() compares everything a press could change against the state before the click.
      EXPECT_TRUE(Take() == before) << "the state changed";
      break;
  }
  // Only the two link effects may hand anything to the shell, and no case here reaches the browser
  // fallback.
  if (c.effect != Effect::Blog && c.effect != Effect::Forum) {
    EXPECT_TRUE(Shell().shell.empty());
  }
  EXPECT_TRUE(Shell().browser.empty());
}

INSTANTIATE_TEST_SUITE_P(Points, PressAt, ::testing::ValuesIn(testutil::kMainWindowPoints),
                         [](const ::testing::TestParamInfo<MainWindowPoint>& info) { return info.param.what; });

// ---- The roll button ----

TEST_F(MainWindowTest, TheRollButtonShrinksOnThePressRollsAndGrowsOnTheRelease) {
  const UINT dpi = testutil::Dpi(W());
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 18);
  // Starts at 18 points, which is 24 pixels at the display's scale.
  EXPECT_EQ(RollPixels(), Px(W(), 24));
  ui::SelectKind(W(), dice::Outing);
  // The press alone shrinks the button to 12 points and rolls; the face is already shown before
  // any release.
  Press(kRollButton);
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 12);
  EXPECT_EQ(RollPixels(), frame::PixelsOfPoints(12, dpi));
  EXPECT_TRUE(Contains(testutil::StoredFaces(names::kOutingList), Caption(names::kOneDieResult)));
  // The face is drawn before the handler has returned, in red.
  EXPECT_GT(testutil::CountNear(testutil::ControlHwnd(W(), names::kOneDieResult), 0xFF0000), Px(W(), 20));
  Release(kRollButton);
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 14);
  EXPECT_EQ(RollPixels(), frame::PixelsOfPoints(14, dpi));
  // At 96 dpi, 14 points is 14 × 96 / 72 = 18.67 pixels, which the check expects as 19.
  if (dpi == 96) {
    EXPECT_EQ(RollPixels(), 19);
  }

  // Released elsewhere: it stays small until a release over it. (Pressed
  // a few pixels away from the last click, or it would be a double click.)
  Press({140, 150});
  // A release away from the button leaves it small. A later press elsewhere followed by a release
  // over it brings it back to 14.
  Release({60, 200});
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 12);
  Press({60, 200});
  Release(kRollButton);
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 14);
}

TEST_F(MainWindowTest, ADoubleClickOnTheRollButtonRollsOnce) {
  ui::SelectKind(W(), dice::Chores);
  // After reseeding, the second Rand of this seed is noted. If the double click consumed more than
  // one value, Rand would then return a later one, so at most one roll happened.
  dice::Srand(4242);
  dice::Rand();
  const int next = dice::Rand();
  dice::Srand(4242);
  // Both clicks go in one batch at the same screen point, close enough in time and place to make a
  // double click.
  testutil::SendMouse(testutil::OnScreen(W(), kRollButton.x, kRollButton.y),
                      {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
  EXPECT_EQ(dice::Rand(), next) << "the generator moved on more than one roll";
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 14);
}

// No kind is chosen (SetUp's None). The press raises the box from the roll handler while the
// button is already shrunk.
TEST_F(MainWindowTest, ARollWithoutAKindAsksForOneInATaskModalBox) {
  std::optional<int> pointsWhileUp;
  const auto boxes = testutil::AnswerBoxes([&] { Press(kRollButton); },
                                           [&](HWND) {
                                             pointsWhileUp = (*this)[names::kRollButton].FontSize();
                                             // The release made while the box is up reaches nothing.
                                             Release(kRollButton);
                                           });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "请选择");
  EXPECT_EQ(boxes[0].text, "请选择骰子的种类");
  EXPECT_FALSE(boxes[0].errorIcon);
  EXPECT_EQ(boxes[0].windowsEnabled, 0);
  // The font size is read while the box is up: 12, shrunk by the press.
  EXPECT_EQ(pointsWhileUp, 12);
  testutil::TakeMessages();
  // The release made under the box never arrived, so the button stays small after the box is
  // answered.
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 12);
  EXPECT_EQ(dice::diceKind, dice::None);
}

// ---- Keys ----

TEST_F(MainWindowTest, TheDigitsChooseTheKindsAndSpaceRolls) {
  // The main window itself has the focus, so the keys go to its own handling.
  ASSERT_EQ(GetFocus(), Hwnd(W()));
  for (const dice::Kind& kind : dice::Kinds()) {
    // Each kind is chosen by the digit of its value. After the loop the last kind is chosen, which
    // the space roll below draws from.
    testutil::TapKey(static_cast<WORD>('0' + kind.value));
    EXPECT_EQ(dice::diceKind, kind.value);
    EXPECT_EQ(Caption(kind.marker), "■");
  }
  testutil::PostKey(VK_SPACE, true);
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 12);
  const std::string face = Caption(names::kOneDieResult);
  EXPECT_TRUE(Contains(testutil::StoredFaces(names::kQuarrelList), face)) << face;
  // The third argument marks an auto-repeat; a held space must not roll again.
  testutil::PostKey(VK_SPACE, true, true);  // held: repeats roll nothing
  testutil::PostKey(VK_SPACE, true, true);
  EXPECT_EQ(Caption(names::kOneDieResult), face);
  // The space's key-up plays the part of the release and grows the button back.
  testutil::PostKey(VK_SPACE, false);
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 14);
}

// ---- The menu ----

TEST_F(MainWindowTest, TheAboutBoxIsTaskModalAndBlocksTheMainWindow) {
  const Snapshot before = Take();
  // returned stays false until Choose's handler returns, so the callback can check that the box is
  // up inside the handler.
  bool returned = false;
  const auto boxes = testutil::AnswerBoxes(
      [&] {
        Choose("关于");
        returned = true;
      },
      [&](HWND) {
        EXPECT_FALSE(returned);
        // Three clicks on the main window while the box is up; the final snapshot shows that none
        // of them reached it.
        Click({90, 20});
        Click(kRollButton);
        Click({20, 265});
      });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "注意");
  EXPECT_EQ(boxes[0].text, frame::Utf8(ui::AboutText()));
  EXPECT_FALSE(boxes[0].errorIcon);
  EXPECT_EQ(boxes[0].buttons, 1);
  EXPECT_EQ(boxes[0].windowsEnabled, 0);
  testutil::TakeMessages();
  EXPECT_TRUE(Take() == before) << "a click reached the main window while the box was up";
}

TEST_F(MainWindowTest, ExitDestroysTheWindowOnceTheHandlerHasReturned) {
  HWND hwnd = Hwnd(W());
  PostMessageW(hwnd, WM_COMMAND, Command(W(), "退出"), 0);
  MSG m;
  // Takes only the 退出 command off the queue, so Deliver runs its handler alone.
  ASSERT_TRUE(PeekMessageW(&m, hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  frame::win32::Deliver(m);  // the handler alone
  // After the handler the window is still found and shown. Destruction waits for the messages
  // taken next.
  EXPECT_EQ(frame::FindWindow(ui::MainWindowDefinition()), w_);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  testutil::TakeMessages();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(frame::FindWindow(ui::MainWindowDefinition()), nullptr);
}

// width and height are in the stored units and are scaled with Px. text is a resource path for
// ReadResource. name only names the test case.
struct InfoCase {
  const char* item;
  const frame::WindowDef& (*def)();
  int width, height;  // outer, as stored
  const char* text;   // the resource its box shows
  const char* name;   // the test's (the definition is read only once the frame runs)
};

class InfoWindow : public MainWindowTest, public ::testing::WithParamInterface<InfoCase> {
 protected:
  // Opens the window from the menu and runs `whileUp` on it from its modal
  // wait; the window is closed afterwards unless `whileUp` closed it.
  // Returns whether the menu's handler had not returned meanwhile.
  bool WhileOpen(const std::function<void(frame::Window&)>& whileUp) {
    // The Soon call is queued after the posted command, so it runs inside the modal wait of the
    // window that the command opens. inside records that the menu handler had not yet returned
    // then.
    bool returned = false, inside = false;
    PostMessageW(Hwnd(W()), WM_COMMAND, Command(W(), GetParam().item), 0);
    Soon([&] {
      frame::Window* info = frame::FindWindow(GetParam().def());
      if (info == nullptr) {
        ADD_FAILURE() << "the window is not up";
        return;
      }
      inside = !returned;
      HWND hwnd = Hwnd(*info);
      whileUp(*info);
      // Closes the window only if whileUp left the same window up, so closing twice is avoided.
      if (IsWindow(hwnd) && frame::FindWindow(GetParam().def()) == info) PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    testutil::TakeMessages();
    // Set only once the drain ends, that is, after the modal wait is over and the window has
    // closed.
    returned = true;
    return inside;
  }
};

TEST_P(InfoWindow, OpensModallyWithoutATaskbarButtonAndTheMainWindowWaits) {
  const Snapshot before = Take();
  const bool inside = WhileOpen([&](frame::Window& info) {
    HWND hwnd = Hwnd(info);
    EXPECT_FALSE(IsWindowEnabled(Hwnd(W())));
    EXPECT_EQ(GetActiveWindow(), hwnd);
    // No taskbar button: owned by the main window, which has one.
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), Hwnd(W()));
    EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(GetWindow(Hwnd(W()), GW_OWNER), nullptr);
    // Caption buttons: the system menu and close only; a fixed frame.
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_EQ(testutil::Utf8(testutil::WindowText(hwnd)), frame::Utf8(GetParam().def().title));
    RECT outer;
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.right - outer.left, Px(W(), GetParam().width));
    EXPECT_EQ(outer.bottom - outer.top, Px(W(), GetParam().height));
    // The disabled main window raises nothing, whatever reaches it.
    HWND marker = testutil::ControlHwnd(W(), names::kChoresMarker);
    // These clicks and the 退出 go to the disabled main window. The checks after the window closes
    // expect no change and no exit.
    PostMessageW(marker, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    PostMessageW(marker, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PostMessageW(Hwnd(W()), WM_COMMAND, Command(W(), "退出"), 0);
    testutil::TakeMessages();
  });
  EXPECT_TRUE(inside);
  EXPECT_EQ(frame::FindWindow(GetParam().def()), nullptr);
  EXPECT_TRUE(IsWindowEnabled(Hwnd(W())));
  EXPECT_EQ(GetActiveWindow(), Hwnd(W())) << "the main window is active again";
  testutil::TakeMessages();
  // The main window still exists after the remaining messages are taken, so the 退出 posted while it
  // was disabled did nothing.
  EXPECT_EQ(frame::FindWindow(ui::MainWindowDefinition()), w_) << "the refused 退出 came through";
  EXPECT_TRUE(Take() == before);
}

TEST_P(InfoWindow, TheTextBoxCoversTheWindowAndShowsTheStoredTextFromTheTop) {
  std::string typed;
  WhileOpen([&](frame::Window& info) {
    HWND box = testutil::ControlHwnd(info, info::kTextBox);
    ASSERT_NE(box, nullptr);
    // Sized by the created handler: the outer width less 5, the outer height.
    EXPECT_EQ(testutil::Text(testutil::RectInParent(box)),
              testutil::Text({0, 0, Px(info, GetParam().width - 5), Px(info, GetParam().height)}));
    RECT client;
    GetClientRect(Hwnd(info), &client);
    // The box is as tall as the outer window, which is taller than the client area, so its lower
    // end is cut off.
    EXPECT_GT(testutil::RectInParent(box).bottom, client.bottom) << "its lower end lies outside";
    const LONG_PTR style = GetWindowLongPtrW(box, GWL_STYLE);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_FALSE(style & (WS_HSCROLL | ES_AUTOHSCROLL | ES_READONLY | ES_NOHIDESEL));
    EXPECT_TRUE(GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    // Byte for byte the stored text, through UTF-16 and back.
    EXPECT_TRUE(info[info::kTextBox].Text() == frame::ReadResource(GetParam().text));
    EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // Both are set to 1 first, so a reply that leaves from untouched fails the check that the
    // selection starts at 0.
    DWORD from = 1, to = 1;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(GetFocus(), box);
    // Typing is allowed, Enter included; Esc closes the window all the same.
    testutil::TapKey('Q');
    testutil::TapKey(VK_RETURN);
    // 'Q' without Shift types 'q' and Enter types "\r\n", so the first three bytes are "q\r\n"
    // when typing goes in at the start.
    typed = testutil::Utf8(testutil::WindowText(box)).substr(0, 3);
    testutil::PostKey(VK_ESCAPE, true);
    EXPECT_EQ(frame::FindWindow(GetParam().def()), nullptr);
  });
  EXPECT_EQ(typed, "q\r\n");
  // Opened again: the stored text, not what was typed.
  WhileOpen([&](frame::Window& info) {
    EXPECT_TRUE(info[info::kTextBox].Text() == frame::ReadResource(GetParam().text));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Items, InfoWindow,
    ::testing::Values(InfoCase{"使用说明", ui::UsageWindowDefinition, 459, 381, ":/texts/usage.txt", "Usage"},
                      InfoCase{"更新说明", ui::NotesWindowDefinition, 467, 411, ":/texts/notes.txt", "Notes"}),
    [](const ::testing::TestParamInfo<InfoCase>& info) { return info.param.name; });

// ---- The feedback link ----

constexpr COLORREF kBlue = 0x0000FF, kOver = 0x316AC5, kOpenedRed = 0x800000;

// browserTries is how many browser attempts are expected once the link is pressed. opened says
// whether the link ends in the opened red.
struct LinkCase {
  const char* name;
  bool shell, browser;
  std::size_t browserTries;
  bool opened;
};

class FeedbackLink : public MainWindowTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(FeedbackLink, OpensOnThePressAndShowsItsStateInColour) {
  const LinkCase& c = GetParam();
  Shell().shellSucceeds = c.shell;
  Shell().browserSucceeds = c.browser;
  const std::string address = "http://" + std::string(ui::kBlogHost) + "/FeedBack/";
  // The usage window opens modally from this command, and the Soon call below runs inside its
  // wait.
  PostMessageW(Hwnd(W()), WM_COMMAND, Command(W(), "使用说明"), 0);
  Soon([&] {
    frame::Window* info = frame::FindWindow(ui::UsageWindowDefinition());
    if (info == nullptr) {
      ADD_FAILURE() << "no usage window";
      return;
    }
    HWND link = testutil::ControlHwnd(*info, info::kFeedbackLink);
    // The link's place in stored units, 288,320 to 424,344, scaled to the display.
    EXPECT_EQ(testutil::Text(testutil::RectInParent(link)),
              testutil::Text({Px(*info, 288), Px(*info, 320), Px(*info, 424), Px(*info, 344)}));
    EXPECT_FALSE(GetWindowLongPtrW(link, GWL_STYLE) & WS_TABSTOP);
    // Above the text box: what lies there is the link.
    POINT inside{Px(*info, 300), Px(*info, 330)};
    // The point (300, 330) lies in the link's rectangle and also where the text box lies. The
    // child found there is the link, so the link is above the box.
    EXPECT_EQ(ChildWindowFromPointEx(Hwnd(*info), inside, CWP_SKIPINVISIBLE), link);
    const std::vector<COLORREF> colours = {kBlue, kOver, kOpenedRed};
    testutil::MoveTo(*info, 100, 100);
    EXPECT_TRUE(testutil::PaintedIn(link, colours, kBlue));
    testutil::MoveTo(*info, 350, 330);
    EXPECT_TRUE(testutil::PaintedIn(link, colours, kOver)) << "the colour while the pointer is over it";
    testutil::MoveTo(*info, 100, 100);
    // Leaving is reported later than moving in, so messages are taken until the blue returns.
    EXPECT_TRUE(testutil::TakeMessagesUntil([&] { return testutil::PaintedIn(link, colours, kBlue); }))
        << "back to blue once the pointer has left";
    testutil::MoveTo(*info, 350, 330);
    // The press opens, before any release.
    testutil::Press(*info, 350, 330);
    // The press alone opens the address, with SW_SHOW. The browser is tried only in the cases
    // whose shell fails.
    EXPECT_EQ(Shell().shell, (std::vector<Opened>{{address, SW_SHOW}}));
    EXPECT_EQ(Shell().browser.size(), c.browserTries);
    testutil::Release(*info, 350, 330);
    // The release does not open the address a second time.
    EXPECT_EQ(Shell().shell.size(), 1u);
    EXPECT_TRUE(testutil::PaintedIn(link, colours, kOver)) << "still over it";
    // The pointer leaves (the system tells the link a little later).
    testutil::MoveTo(*info, 100, 100);
    EXPECT_TRUE(testutil::TakeMessagesUntil([&] { return !frame::win32::PartOf(link)->link->Hovered(); }));
    // Red only when the shell or the browser succeeded; otherwise back to blue.
    EXPECT_TRUE(testutil::PaintedIn(link, colours, c.opened ? kOpenedRed : kBlue));
    PostMessageW(Hwnd(*info), WM_CLOSE, 0, 0);
  });
  testutil::TakeMessages();
  EXPECT_EQ(frame::FindWindow(ui::UsageWindowDefinition()), nullptr);
}

// Shell succeeds; shell fails and browser succeeds; both fail.
INSTANTIATE_TEST_SUITE_P(Shell, FeedbackLink,
                         ::testing::Values(LinkCase{"ShellOpens", true, false, 0, true},
                                           LinkCase{"BrowserOpens", false, true, 1, true},
                                           LinkCase{"NothingOpens", false, false, 1, false}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// ---- Drawing ----

TEST_F(MainWindowTest, TheBackgroundFillsTheClientAreaAndTheLogoItsBox) {
  HWND hwnd = Hwnd(W());
  RECT client;
  GetClientRect(hwnd, &client);
  // No face colour anywhere: the photograph covers the client area.
  RECT onScreen = client;
  // Converts the two corner points of the client rectangle to screen coordinates, as CountNear's
  // area takes them.
  MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&onScreen), 2);
  EXPECT_EQ(testutil::CountNear(hwnd, testutil::AsPixel(GetSysColor(COLOR_BTNFACE)), 0, onScreen), 0);
  // The logo is the forum's, not the background.
  HWND logo = testutil::ControlHwnd(W(), names::kLogo);
  RECT r = testutil::ScreenRect(logo);
  // More than a quarter of the logo's box must be white: at 96 dpi, 96 × 36 / 4 = 864 pixels.
  EXPECT_GT(testutil::CountNear(logo, 0xFFFFFF, 16, r), Px(W(), 96) * Px(W(), 36) / 4) << "the logo's white";
}

// ---- Assistive technology ----

struct Accessible {
  std::string name;
  long role = 0;
  long state = 0;
  std::string value;
};

// Gives empty fields and zeros when the window offers no accessible object. Each property is asked
// of the object itself (CHILDID_SELF).
Accessible Ask(HWND hwnd) {
  Accessible a;
  IAccessible* acc = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&acc))))
    return a;
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if (acc->get_accName(self, &text) == S_OK && text != nullptr) a.name = testutil::Utf8(text);
  // Freed after each call, including when no string came back, because SysFreeString takes null.
  SysFreeString(text);
  text = nullptr;
  if (acc->get_accValue(self, &text) == S_OK && text != nullptr) a.value = testutil::Utf8(text);
  SysFreeString(text);
  VARIANT v;
  VariantInit(&v);
  // Role and state are kept only when given as VT_I4.
  if (acc->get_accRole(self, &v) == S_OK && v.vt == VT_I4) a.role = v.lVal;
  VariantInit(&v);
  if (acc->get_accState(self, &v) == S_OK && v.vt == VT_I4) a.state = v.lVal;
  acc->Release();
  return a;
}

// Notes the accessibility events of the thread's windows.
class EventWatch {
 public:
  // Out-of-context events reach the hook through this thread's message loop, so a test has to take
  // messages before it sees them. Every event in the range that is not a name change is noted as
  // "state".
  EventWatch() {
    current_ = this;
    hook_ = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &Hook, GetCurrentProcessId(), 0,
                            WINEVENT_OUTOFCONTEXT);
  }
  ~EventWatch() {
    UnhookWinEvent(hook_);
    current_ = nullptr;
  }
  std::vector<std::string> seen;

 private:
  static void CALLBACK Hook(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    // Keeps only events about a window's own client object, and only for windows with a control
    // name.
    if (current_ == nullptr || object != OBJID_CLIENT || child != CHILDID_SELF) return;
    const std::string name = testutil::ControlName(hwnd);
    if (name.empty()) return;
    current_->seen.push_back((event == EVENT_OBJECT_NAMECHANGE ? "name " : "state ") + name);
  }
  static inline EventWatch* current_ = nullptr;
  HWINEVENTHOOK hook_;
};

TEST_F(MainWindowTest, AScreenReaderIsToldNamesRolesAndStates) {
  auto ask = [&](std::string_view name) { return Ask(testutil::ControlHwnd(W(), name)); };
  const Accessible marker = ask(names::kChoresMarker);
  EXPECT_EQ(marker.role, ROLE_SYSTEM_CHECKBUTTON);
  // The marker's accessible name is the Chores caption next to it, not its own square.
  EXPECT_EQ(marker.name, "家务骰子") << "named by the caption beside it";
  EXPECT_FALSE(marker.state & STATE_SYSTEM_CHECKED);
  EXPECT_EQ(ask(names::kRollButton).role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(ask(names::kRollButton).name, "摇骰子");
  EXPECT_EQ(ask(names::kBlogLink).role, ROLE_SYSTEM_LINK);
  EXPECT_EQ(ask(names::kBlogLink).name, "点击进入Mibbet博客");
  EXPECT_TRUE(ask(names::kForumLink).state & STATE_SYSTEM_LINKED);
  EXPECT_EQ(ask(names::kHint).role, ROLE_SYSTEM_STATICTEXT);
  EXPECT_EQ(ask(names::kLogo).role, ROLE_SYSTEM_GRAPHIC);
  EXPECT_TRUE(ask(names::kOneDieResult).state & STATE_SYSTEM_INVISIBLE);

  // Started after the reads above, so only what the key, the repeated choice and the roll cause is
  // noted.
  EventWatch events;
  // The digit 2 chooses Chores, as the checked state below shows.
  testutil::TapKey('2');
  ui::SelectKind(W(), dice::Chores);  // again: nothing changes, nothing is told
  EXPECT_TRUE(ask(names::kChoresMarker).state & STATE_SYSTEM_CHECKED);
  EXPECT_FALSE(ask(names::kIntimateMarker).state & STATE_SYSTEM_CHECKED);
  testutil::TapKey(VK_SPACE);
  const Accessible result = ask(names::kOneDieResult);
  EXPECT_EQ(result.role, ROLE_SYSTEM_STATICTEXT);
  EXPECT_TRUE(Contains(testutil::StoredFaces(names::kChoresList), result.name)) << result.name;
  // The result's name is told last: once it is in, so is everything before it.
  const std::string resultNamed = "name " + std::string(names::kOneDieResult);
  // The result's name change comes last, so once it is seen, the marker's state change has been
  // noted too.
  EXPECT_TRUE(testutil::TakeMessagesUntil([&] { return Contains(events.seen, resultNamed); }));
  // Choosing Chores a second time added no event: exactly one state change for its marker.
  EXPECT_EQ(std::count(events.seen.begin(), events.seen.end(), "state " + std::string(names::kChoresMarker)), 1);
  EXPECT_EQ(std::count(events.seen.begin(), events.seen.end(), "name " + std::string(names::kOneDieResult)), 1);
  EXPECT_EQ(std::count(events.seen.begin(), events.seen.end(), "name " + std::string(names::kChoresMarker)), 0)
      << "a marker is named by its caption, which did not change";
}

}  // namespace
