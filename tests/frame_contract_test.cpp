// The frame's contract without a toolkit, where only a platform that logs
// what it is asked (fake_platform.h) can show it: the exact order of the
// platform's calls in loading, modal waits and the program's end, a window
// the platform cannot make, whether a key is the frame's (kept from the
// controls), and fatal errors. The behaviour every implementation shares is
// the conformance suite's (conformance/frame_conformance.h), which runs over
// this platform too.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/input.h"
#include "app/internal.h"
#include "app/loaded_window.h"
#include "app/platform.h"
#include "fake_platform.h"

using frame::ControlDef;
using frame::Event;
using frame::EventArgs;
using frame::Gb;
using frame::Window;
using frame::WindowDef;
using Log = std::vector<std::string>;

namespace {

testutil::FakePlatform* platform = nullptr;  // the current test's

void Note(const std::string& line) { platform->Note(line); }

// A window with one label A (whose press and release are noted) and one
// label H; created is noted too. `tweak` changes the definition.
WindowDef Board(const std::string& name, const std::function<void(WindowDef&)>& tweak = {}) {
  WindowDef def{.name = name, .title = Gb(name), .width = 200, .height = 150};
  def.controls = {ControlDef{.name = "A", .text = Gb("A")}, ControlDef{.name = "H", .text = Gb("H")}};
  def.handlers = {
      {"", Event::Created, [name](Window&, const EventArgs&) { Note("created " + name); }},
      {"A", Event::LeftPressed,
       [name](Window&, const EventArgs& a) {
         Note("press " + name + " " + std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(a.keys));
       }},
      {"A", Event::LeftReleased, [name](Window&, const EventArgs&) { Note("release " + name); }},
  };
  if (tweak) tweak(def);
  return def;
}

// The board of that name, made once (a live window refers to its
// definition by name, and the tests by address).
const WindowDef& Named(const std::string& name) {
  static std::map<std::string, WindowDef> boards;
  auto it = boards.find(name);
  if (it == boards.end()) it = boards.emplace(name, Board(name)).first;
  return it->second;
}
const WindowDef& First() { return Named("First"); }
const WindowDef& Second() { return Named("Second"); }
const WindowDef& Modal1() { return Named("Modal1"); }

// The live record of a loaded definition (the test fails without one).
frame::LoadedWindow& Live(const WindowDef& def) {
  const auto w = frame::LiveWindow(frame::FindWindow(def));
  if (w == nullptr) throw std::runtime_error(def.name + " is not loaded");
  return *w;
}

class FrameContract : public ::testing::Test {
 protected:
  void SetUp() override { platform = &platform_; }
  void TearDown() override {
    frame::DestroyAllWindows();
    platform = nullptr;
  }

  // Loads `def` (plain, no owner) and forgets what the platform noted.
  Window& Loaded(const WindowDef& def) {
    EXPECT_TRUE(frame::LoadWindow(def, nullptr, false)) << def.name;
    platform_.log.clear();
    return Live(def);
  }
  // The native window last made for `def`.
  testutil::FakePlatform::Window& Native(const WindowDef& def) { return *platform_.windows.at(def.name); }

  testutil::FakePlatform platform_;
};

// ---- Loading ----

TEST_F(FrameContract, AWindowIsMadeHiddenThenCreatedThenShown) {
  // A message that arrives while the window is being built runs nothing.
  platform_.whileMaking = [](frame::LoadedWindow& w) { frame::internal::Raise(w, "A", Event::LeftPressed); };
  WindowDef def = Board("Hides", [](WindowDef& d) {
    d.handlers[0].run = [](Window& w, const EventArgs&) {
      Note(std::string("created, H ") + (w["H"].Visible() ? "shown" : "hidden"));
      w["H"].SetVisible(false);
    };
  });
  ASSERT_TRUE(frame::LoadWindow(def, nullptr, false));
  EXPECT_EQ(platform_.log, (Log{"make Hides", "created, H shown", "show Hides"}));
  EXPECT_FALSE((*frame::FindWindow("Hides"))["H"].Visible());
  EXPECT_EQ(frame::FindWindow("Hides")->Definition().name, "Hides") << "the window keeps its own copy";
}

TEST_F(FrameContract, AWindowThatCannotBeMadeIsNotLoaded) {
  platform_.refuse = {"First"};
  EXPECT_FALSE(frame::LoadWindow(First(), nullptr, true));
  EXPECT_EQ(frame::FindWindow(First()), nullptr);
  EXPECT_EQ(platform_.log, (Log{"make First, no taskbar entry, modal"})) << "no created, no show, no wait";
  // Events flow again afterwards.
  platform_.refuse.clear();
  Loaded(First());
  frame::MouseButton(Live(First()), "A", true, 3, 4, frame::kCtrl);
  EXPECT_EQ(platform_.log, (Log{"press First 3,4 1"}));
}

// A stand-in that is a Window but was never loaded.
class Stranger final : public Window {
 public:
  const WindowDef& Definition() const override { return First(); }
  frame::Control& operator[](std::string_view) override { std::abort(); }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
};

// Nothing is made for an owner that is not a live window; a window is made
// over the live owner it is given.
TEST_F(FrameContract, AWindowIsMadeOverItsOwnerAndNotForADeadOne) {
  Window& gone = Loaded(First());
  frame::RequestDestroy(gone);
  platform_.TakeMessages();
  Stranger stranger;
  platform_.log.clear();
  for (Window* owner : {&gone, static_cast<Window*>(&stranger)})
    for (bool modal : {false, true}) EXPECT_FALSE(frame::LoadWindow(Second(), owner, modal));
  EXPECT_EQ(platform_.log, Log{}) << "nothing is made for a dead owner";

  Window& owner = Loaded(First());
  EXPECT_TRUE(frame::LoadWindow(Second(), &owner, false));
  EXPECT_EQ(platform_.log, (Log{"make Second, over First", "created Second", "show Second"}));
}

// ---- Modal loading ----

// The others are disabled once the window is shown, before the wait, and
// given back before it is hidden (so that the desktop activates one of them
// rather than whatever it picks).
TEST_F(FrameContract, AModalLoadDisablesTheOthersWaitsAndGivesThemBackBeforeTheWindowGoes) {
  Window& first = Loaded(First());
  Loaded(Second());
  Native(Second()).enabled = false;  // disabled already: stays so
  platform_.whileWaiting = {[] {
    Note("in the wait");
    frame::internal::Raise(Live(Modal1()), "A", Event::LeftPressed);  // the modal window takes input
    frame::Close(Live(Modal1()));
  }};
  EXPECT_TRUE(frame::LoadWindow(Modal1(), &first, true));
  Note("returned");
  EXPECT_EQ(platform_.log,
            (Log{"make Modal1, no taskbar entry, modal, over First", "created Modal1", "show Modal1", "disable First",
                 "disable Second", "wait", "in the wait", "press Modal1 0,0 0", "enable First", "disable Second",
                 "hide Modal1", "destroy Modal1", "wait over", "returned"}));
  EXPECT_TRUE(Native(First()).enabled);
  EXPECT_FALSE(Native(Second()).enabled);
  EXPECT_EQ(frame::FindWindow(Modal1()), nullptr);
}

// ---- Destruction and the program's end ----

TEST_F(FrameContract, TheQuitRequestFollowsOnlyTheLastWindow) {
  platform_.whileWaiting = {
      [] {
        EXPECT_TRUE(frame::LoadWindow(Second(), nullptr, false));
        frame::RequestDestroy(Live(First()));
      },
      [] {
        frame::RequestDestroy(Live(Second()));
        // A window loaded before the quit request is taken keeps the
        // program running.
        platform->Post([] { EXPECT_TRUE(frame::LoadWindow(First(), nullptr, false)); });
      },
      [] { frame::Close(Live(First())); },
  };
  EXPECT_EQ(frame::RunStartWindow(First()), 0);
  EXPECT_EQ(platform_.log, (Log{"make First", "created First", "show First", "main loop", "make Second",
                                "created Second", "show Second", "destroy First", "destroy Second", "make First",
                                "created First", "show First", "hide First", "destroy First", "quit 0"}));
}

TEST_F(FrameContract, WindowsThatGoBeforeTheMainLoopRunsBringNoQuit) {
  Window& w = Loaded(First());
  frame::RequestDestroy(w);
  platform_.TakeMessages();
  EXPECT_EQ(platform_.log, (Log{"destroy First"}));
}

// ---- Keys ----

// The decision on each key stroke and whether the key is the frame's (the
// implementation keeps it from the controls). A window with Esc closing
// it, '1' bound to A and 'H' to H, which is disabled; each key stroke goes
// to a freshly loaded one.
TEST_F(FrameContract, KeysEscAndBindingsAreDecidedInOrder) {
  using frame::KeyStroke;
  const auto esc = [](bool down, int keys = 0) { return KeyStroke{.escape = true, .down = down, .keys = keys}; };
  const auto key = [](char c, bool down = true) { return KeyStroke{.layoutCharacter = c, .down = down}; };
  struct Case {
    const char* what;
    KeyStroke stroke;
    bool escCloses;
    bool consumed;
    Log log;
  };
  const Case cases[] = {
      {"Esc closes", esc(true), true, true, {"hide Keyed"}},
      {"Esc with Ctrl", esc(true, frame::kCtrl), true, false, {}},
      {"Esc with Shift", esc(true, frame::kShift), true, false, {}},
      {"Esc with Alt", esc(true, frame::kAlt), true, false, {}},
      {"Esc going up", esc(false), true, false, {}},
      {"Esc where the window says no", esc(true), false, false, {}},
      {"a bound key down", key('1'), true, true, {"press Keyed 0,0 0"}},
      {"a bound key up", key('1', false), true, true, {"release Keyed"}},
      {"a bound key's repeat", KeyStroke{.layoutCharacter = '1', .repeat = true}, true, true, {}},
      {"a bound key with Ctrl", KeyStroke{.layoutCharacter = '1', .keys = frame::kCtrl}, true, false, {}},
      {"a bound key with Alt", KeyStroke{.layoutCharacter = '1', .keys = frame::kAlt}, true, false, {}},
      {"a bound key while an edit box has the focus",
       KeyStroke{.layoutCharacter = '1', .editBoxFocused = true},
       true,
       false,
       {}},
      {"a key bound to a disabled control", key('H'), true, true, {}},
      {"an unbound key", key('2'), true, false, {}},
      {"a key without a character", key(0), true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowDef def = Board("Keyed", [&c](WindowDef& d) {
      d.escCloses = c.escCloses;
      d.controls[1].enabled = false;
      d.handlers.push_back({"H", Event::LeftPressed, [](Window&, const EventArgs&) { Note("press H"); }});
      d.keys = {{'1', "A"}, {'H', "H"}};
    });
    Loaded(def);
    EXPECT_EQ(frame::KeyClaimed(Live(def), c.stroke), c.consumed) << "claimed as it is taken";
    EXPECT_EQ(platform_.log, Log{}) << "claiming acts on nothing";
    EXPECT_EQ(frame::KeyInput(Live(def), c.stroke), c.consumed);
    EXPECT_EQ(platform_.log, c.log);
    frame::DestroyAllWindows();
  }
}

// The character a key stands for: the digit row and the keypad's digit keys
// by their place, whatever the layout gives them; letters and Space by the
// layout; a key the platform did not place by its layout's character.
TEST(BindingCharacter, DigitsByPlaceLettersByLayout) {
  using frame::KeyPlace;
  struct Case {
    const char* what;
    KeyPlace place;
    int digit;
    char layout;
    char stands;
  };
  const Case cases[] = {
      {"a US keyboard's 1", KeyPlace::DigitRow, 1, '1', '1'},
      {"a French keyboard's & key", KeyPlace::DigitRow, 1, '&', '1'},
      {"a French keyboard's 0 key (à)", KeyPlace::DigitRow, 0, 0, '0'},
      {"the keypad's 9 with Num Lock", KeyPlace::Keypad, 9, '9', '9'},
      {"the keypad's 1 without Num Lock (End)", KeyPlace::Keypad, 1, 0, '1'},
      {"a letter", KeyPlace::Other, 0, 'Q', 'Q'},
      {"Space", KeyPlace::Other, 0, ' ', ' '},
      {"a digit away from the digit row and the keypad", KeyPlace::Other, 0, '1', 0},
      {"another character", KeyPlace::Other, 0, '&', 0},
      {"a key giving no character", KeyPlace::Other, 0, 0, 0},
      {"an unplaced digit", KeyPlace::Unknown, 0, '7', '7'},
      {"an unplaced letter", KeyPlace::Unknown, 0, 'H', 'H'},
      {"an unplaced other character", KeyPlace::Unknown, 0, '&', 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frame::BindingCharacter({.place = c.place, .digit = c.digit, .layoutCharacter = c.layout}), c.stands)
        << c.what;
}

// A bound key is the frame's even while it raises nothing.
TEST_F(FrameContract, ABoundKeyPressesOnlyAShownControlOfAWindowThatTakesInput) {
  const WindowDef def = Board("Keyed", [](WindowDef& d) { d.keys = {{'1', "A"}}; });
  Loaded(def);
  frame::LoadedWindow& w = Live(def);
  const frame::KeyStroke one{.layoutCharacter = '1'};
  w["A"].SetVisible(false);
  EXPECT_TRUE(frame::KeyInput(w, one));
  w["A"].SetVisible(true);
  Native(def).enabled = false;
  EXPECT_TRUE(frame::KeyInput(w, one)) << "the key is the frame's even while nothing takes it";
  Native(def).enabled = true;
  EXPECT_EQ(platform_.log, Log{});
  EXPECT_TRUE(frame::KeyInput(w, one));
  EXPECT_EQ(platform_.log, (Log{"press Keyed 0,0 0"}));
}

// ---- Fatal errors ----

struct AllocationCase {
  const char* name;
  std::function<void()> fail;
  const char* message;
};

const AllocationCase kAllocationCases[] = {
    {"the program's own", [] { throw frame::AllocationFailure(123456); }, "分配 123456 字节内存失败!"},
    {"any other", [] { throw std::bad_alloc(); }, "分配 0 字节内存失败!"},
};

// The handler's exception is caught and becomes the fatal-error report. The
// report here leaves by an exception of the test's own, so that the test
// goes on in the same process: this runs where death tests cannot (no fork
// in a browser), and the death test below sees the process end.
TEST_F(FrameContract, AFailedAllocationInAHandlerIsCaughtAndReported) {
  struct ReportUp {};
  platform_.whileReportUp = [] { throw ReportUp{}; };
  for (const AllocationCase& c : kAllocationCases) {
    const WindowDef def = Board("Fails", [&c](WindowDef& d) {
      d.handlers.push_back({"H", Event::LeftPressed, [&c](Window&, const EventArgs&) { c.fail(); }});
    });
    Loaded(def);
    EXPECT_THROW(frame::internal::Raise(Live(def), "H", Event::LeftPressed), ReportUp) << c.name;
    EXPECT_EQ(platform_.reports, Log{"运行时出错!\r\n\r\n错误信息：" + std::string(c.message) + "\r\n"}) << c.name;
    EXPECT_EQ(platform_.log, Log{}) << c.name << ": no window goes while the report is up";
    frame::DestroyAllWindows();
    frame::internal::SetDead(false);
    platform_.reports.clear();
    platform_.log.clear();
  }
}

#if GTEST_HAS_DEATH_TEST
using FrameContractDeathTest = FrameContract;

// While the report is up no handler runs and no window closes; once it is
// dismissed every window goes and the process ends with status -1.
TEST_F(FrameContractDeathTest, NothingRunsAfterAFatalError) {
  EXPECT_EXIT(
      {
        Loaded(First());
        platform_.echo = true;
        platform_.whileReportUp = [] {
          frame::internal::Raise(Live(First()), "A", Event::LeftPressed);
          frame::Close(Live(First()));
          Note("report answered");
        };
        frame::FatalError(Gb("出错"), 7);
      },
      ::testing::ExitedWithCode(testutil::kFatalStatus),
      testutil::ReportPattern("出错", 7) + "\n\n\\[report answered\\]\n\n\\[destroy First\\]\n$");
}

TEST_F(FrameContractDeathTest, AFailedAllocationInAHandlerIsFatal) {
  for (const AllocationCase& c : kAllocationCases) {
    const WindowDef def = Board("Fails", [&](WindowDef& d) {
      d.handlers.push_back({"H", Event::LeftPressed, [&c](Window&, const EventArgs&) { c.fail(); }});
    });
    EXPECT_EXIT(
        {
          Loaded(def);
          frame::internal::Raise(Live(def), "H", Event::LeftPressed);
        },
        ::testing::ExitedWithCode(testutil::kFatalStatus), testutil::ReportPattern(c.message, 0))
        << c.name;
  }
}
#endif

}  // namespace
