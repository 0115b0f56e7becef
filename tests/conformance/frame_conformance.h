// The frame's behaviour on screen, written once for every implementation:
// loading, destruction, modal windows and their waits, message boxes that
// block, and the user's input (the pointer, the key state, Esc, the keys
// bound to controls), each scenario driven through a driver (driver.h) and
// judged by the same expected logs and states on every platform.
//
// A test program includes this file and instantiates the suites with its
// driver:
//   INSTANTIATE_TYPED_TEST_SUITE_P(Qt, FrameConformance, ::testing::Types<QtDriver>);
//   INSTANTIATE_TYPED_TEST_SUITE_P(Qt, PointerConformance, ::testing::Types<QtDriver>);
// PointerConformance holds what the toolkit's own routing of the pointer
// decides (which control is under a point, where a release goes, how a
// double click pairs): a platform without such routing leaves it out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame.h"
#include "app/loaded_window.h"
#include "driver.h"
#include "engine_support.h"
#include "test_windows.h"

namespace conformance {

using frame::Gb;
using frame::Window;
using frame::WindowDef;
using testutil::Log;
using Lines = std::vector<std::string>;

// ---- The windows of the scenarios beyond test_windows.h's ----

// Windows placed apart from each other and from the middle of the screen,
// where the centred windows and the message boxes come up, so that the
// pointer reaches each (the system routes a press to the window on top).
inline void PlaceAt(WindowDef& d, int left, int top) {
  d.centred = false;
  d.left = left;
  d.top = top;
}
// A window that opens modal windows: at the top left.
inline const WindowDef& Owner() {
  return testutil::Once("Owner", [](WindowDef& d) { PlaceAt(d, 40, 30); });
}
// Loaded modally over Owner: to its right.
inline const WindowDef& OuterModal() {
  return testutil::Once("OuterModal", [](WindowDef& d) { PlaceAt(d, 500, 30); });
}
// Loaded modally over OuterModal: in the middle.
inline const WindowDef& InnerModal() { return testutil::Once("InnerModal"); }
// A window a message box blocks: at the top left, with a menu (文件 /
// 打开), '1' bound to A, and its edit box hidden (so nothing takes the
// typing).
inline const WindowDef& Boxed() {
  return testutil::Once("Boxed", [](WindowDef& d) {
    PlaceAt(d, 40, 30);
    d.menu = {{"文件", Gb("文件"), {{"打开", Gb("打开"), {}}}}};
    d.handlers.push_back({"打开", frame::Event::Selected, testutil::Record("selected 打开", false)});
    d.keys = {{'1', "A"}};
    for (frame::ControlDef& c : d.controls)
      if (c.name == "E") c.visible = false;
  });
}

template <Driver D>
class FrameConformance : public ::testing::Test {
 protected:
  void SetUp() override { Log().clear(); }
  void TearDown() override {
    DestroyAll();
    d.Finish();
  }

  // Loads `def` without owner, not modal, and returns its window once the
  // messages the loading brought have been taken.
  Window& Load(const WindowDef& def) {
    EXPECT_TRUE(frame::LoadWindow(def, nullptr, false)) << def.name;
    d.TakeMessages();
    Window* w = frame::FindWindow(def);
    if (w == nullptr) throw std::runtime_error("not loaded: " + def.name);
    return *w;
  }

  // Every live window goes; the log starts afresh.
  void DestroyAll() {
    const auto live = frame::LiveWindows();
    for (const auto& w : live) frame::RequestDestroy(*w);
    d.TakeMessages();
    for (const auto& w : frame::LiveWindows()) ADD_FAILURE() << w->Definition().name << " is still loaded";
    Log().clear();
  }

  // A flag that turns true as the native window of `w` is destroyed.
  std::shared_ptr<bool> Watch(Window& w) {
    auto gone = std::make_shared<bool>(false);
    d.WhenGone(w, [gone] { *gone = true; });
    return gone;
  }

  // Loads Keyed with no control focused: its edit box, which takes the
  // focus whenever the window does on some platforms, hidden.
  Window& LoadKeyed() {
    Window& w = Load(testutil::Keyed());
    w["E"].SetVisible(false);
    d.Focus(w, "");
    Log().clear();
    return w;
  }

  void Click(Window& w, int x, int y, int held = kNoKey) {
    d.Press(w, x, y, held);
    d.Release(w, x, y, held);
  }
  void Tap(Window& w, char key, int held = kNoKey) { d.Key(w, key, KeyMove::Tap, held); }

  // Whether the driver leaves out the case `name` (driver.h); says so, and
  // why, in the test's output.
  static bool LeftOutHere(const std::string& name) {
    if constexpr (requires { D::kLeftOut; }) {
      for (const LeftOut& l : D::kLeftOut) {
        if (l.scenarioCase != name) continue;
        std::cout << "[ LEFT OUT ] " << name << ": " << l.reason << std::endl;
        ::testing::Test::RecordProperty("left_out", name + ": " + std::string(l.reason));
        return true;
      }
    }
    return false;
  }

  // Runs `statement`, which is to end the program with the fatal status,
  // where that ends no test: in a death test (a process of its own), or in
  // the driver's own way (a page of its own); `pattern` is to match what the
  // program wrote.
  void ExpectFatalExit(const std::function<void()>& statement, const std::string& pattern) {
    if constexpr (requires { d.ExpectFatalExit(statement, pattern); }) {
      d.ExpectFatalExit(statement, pattern);
    } else {
#if GTEST_HAS_DEATH_TEST
      EXPECT_EXIT(statement(), ::testing::ExitedWithCode(testutil::kFatalStatus), pattern);
#else
      ADD_FAILURE() << "no way here to run a statement that ends the program";
#endif
    }
  }
  // Whether this build has no way to run such a statement (the toolkit-free
  // code's tests under Node.js: no death tests without a second process);
  // says so, and why.
  static bool FatalExitLeftOut() {
#if !GTEST_HAS_DEATH_TEST
    if constexpr (!requires(D driver, const std::function<void()>& s, const std::string& p) {
                    driver.ExpectFatalExit(s, p);
                  }) {
      std::cout << "[ LEFT OUT ] a fatal error's end: GoogleTest has no death tests in this build (no second "
                   "process to end)"
                << std::endl;
      return true;
    }
#endif
    return false;
  }

  static int Count(const std::string& entry) { return static_cast<int>(std::count(Log().begin(), Log().end(), entry)); }
  // The content of an edit box, in UTF-8.
  static std::string Content(Window& w, const char* box) { return frame::Utf8(w[box].Text()); }

  D d;
};

TYPED_TEST_SUITE_P(FrameConformance);

// ---- Loading ----

TYPED_TEST_P(FrameConformance, LoadingShowsAndActivatesTheWindowAndRaisesCreatedOnce) {
  Window& w = this->Load(testutil::First());
  EXPECT_EQ(Log(), Lines{"created First"});
  EXPECT_TRUE(this->d.Shown(w));
  EXPECT_TRUE(this->d.Active(w));
  EXPECT_TRUE(this->d.Enabled(w));
  EXPECT_EQ(frame::Utf8(w["A"].Text()), "A");
  EXPECT_EQ(w["E"].Text(), Gb("第一行\r\n第二行"));
  EXPECT_EQ(w.Width(), 200);
  EXPECT_EQ(w.Height(), 150);
}

TYPED_TEST_P(FrameConformance, CreatedRunsBeforeTheFirstShow) {
  Window& w = this->Load(testutil::HidesInCreated());
  EXPECT_EQ(Log(), Lines{"created, window visible no"});
  EXPECT_TRUE(this->d.Shown(w));
  EXPECT_FALSE(w["H"].Visible());
  EXPECT_FALSE(this->d.ControlShown(w, "H"));
  EXPECT_TRUE(w["A"].Visible());
  EXPECT_TRUE(this->d.ControlShown(w, "A"));
}

TYPED_TEST_P(FrameConformance, LoadingALoadedWindowActivatesOrRestoresItAndMakesNoSecond) {
  auto& d = this->d;
  Window& first = this->Load(testutil::First());
  Window& second = this->Load(testutil::Second());
  EXPECT_TRUE(d.Active(second));

  // Asked modally, it neither waits nor disables anything.
  bool waited = true;
  d.Soon([&] { waited = false; });
  EXPECT_TRUE(frame::LoadWindow(testutil::First(), nullptr, true));
  EXPECT_TRUE(waited) << "a second load must not wait";
  d.TakeMessages();
  EXPECT_TRUE(d.Active(first));
  EXPECT_TRUE(d.Enabled(second));

  if (!this->LeftOutHere("activation by the desktop")) d.Activate(second);
  EXPECT_TRUE(frame::LoadWindow(testutil::First(), nullptr, false));
  d.TakeMessages();
  EXPECT_TRUE(d.Active(first));

  if (!this->LeftOutHere("minimising")) {
    d.Minimise(first);
    ASSERT_TRUE(d.Minimised(first));
    EXPECT_TRUE(frame::LoadWindow(testutil::First(), nullptr, false));
    d.TakeMessages();
    EXPECT_FALSE(d.Minimised(first));
    EXPECT_TRUE(d.Shown(first));
    EXPECT_TRUE(d.Active(first));
  }

  EXPECT_EQ(frame::FindWindow(testutil::First()), &first);
  EXPECT_EQ(this->Count("created First"), 1);
}

// A stand-in that is a Window but was never loaded.
class NotLoaded final : public Window {
 public:
  const WindowDef& Definition() const override { return testutil::First(); }
  frame::Control& operator[](std::string_view) override { std::abort(); }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
};

TYPED_TEST_P(FrameConformance, AnOwnerThatIsNotALiveWindowLoadsNothing) {
  Window& gone = this->Load(testutil::First());
  frame::RequestDestroy(gone);
  this->d.TakeMessages();
  ASSERT_EQ(frame::FindWindow(testutil::First()), nullptr);
  NotLoaded stranger;
  for (Window* owner : {&gone, static_cast<Window*>(&stranger)}) {
    for (bool modal : {false, true}) {
      EXPECT_FALSE(frame::LoadWindow(testutil::Second(), owner, modal));
      EXPECT_EQ(frame::FindWindow(testutil::Second()), nullptr);
    }
  }
  EXPECT_EQ(this->Count("created Second"), 0);

  Window& owner = this->Load(testutil::First());
  EXPECT_TRUE(frame::LoadWindow(testutil::Second(), &owner, false));
  this->d.TakeMessages();
  Window* owned = frame::FindWindow(testutil::Second());
  ASSERT_NE(owned, nullptr);
  EXPECT_TRUE(this->d.Shown(*owned));
}

// A live window keeps its own copy of its definition and is known by the
// definition's name.
TYPED_TEST_P(FrameConformance, AWindowIsKnownByItsDefinitionsNameAndKeepsItsOwnCopy) {
  Window& w = this->Load(testutil::First());
  const WindowDef sameName = testutil::First();
  EXPECT_EQ(frame::FindWindow(sameName), &w);
  EXPECT_EQ(frame::FindWindow("First"), &w);
  EXPECT_TRUE(frame::LoadWindow(sameName, nullptr, false));
  EXPECT_EQ(this->Count("created First"), 1) << "a second window for the same name";

  {
    const WindowDef passing = testutil::Board("Passing");
    EXPECT_TRUE(frame::LoadWindow(passing, nullptr, false));
  }
  this->d.TakeMessages();
  Window* passing = frame::FindWindow("Passing");
  ASSERT_NE(passing, nullptr);
  EXPECT_EQ(passing->Definition().name, "Passing");
  EXPECT_EQ(frame::Utf8((*passing)["C"].Text()), "C");
  this->Click(*passing, 110, 15);
  EXPECT_EQ(Log(), (Lines{"created First", "created Passing", "Passing press C 10,5 0", "Passing release C 10,5 0"}));
}

// ---- Controls ----

TYPED_TEST_P(FrameConformance, EachKindHasItsOwnProperties) {
  Window& w = this->Load(testutil::AllKinds());
  // Every kind: visible, width and height.
  for (const char* name : {"A", "E", "P", "L"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(w[name].Visible());
    EXPECT_TRUE(this->d.ControlShown(w, name));
    w[name].SetWidth(33);
    w[name].SetHeight(0);
    EXPECT_EQ(w[name].Width(), 33);
    EXPECT_EQ(w[name].Height(), 0);
    w[name].SetVisible(false);
    EXPECT_FALSE(w[name].Visible());
    EXPECT_FALSE(this->d.ControlShown(w, name));
  }
  // A label: caption and font size (its stored 16 pixels are 12 points);
  // an edit box: content; a link: caption.
  w["A"].SetText(Gb("新"));
  EXPECT_EQ(w["A"].Text(), Gb("新"));
  EXPECT_EQ(w["A"].FontSize(), 12);
  w["A"].SetFontSize(14);
  EXPECT_EQ(w["A"].FontSize(), 14);
  w["E"].SetText(Gb("甲\r\n乙"));
  EXPECT_EQ(w["E"].Text(), Gb("甲\r\n乙"));
  EXPECT_EQ(w["L"].Text(), Gb("链接"));
  w["L"].SetText(Gb("另一个"));
  EXPECT_EQ(w["L"].Text(), Gb("另一个"));
}

// ---- Destruction ----

TYPED_TEST_P(FrameConformance, RequestDestroyReturnsAtOnceAndTheWindowGoesWithItsMessage) {
  auto& d = this->d;
  Window& other = this->Load(testutil::Second());
  Window& w = this->Load(testutil::DestroysItself());  // on top of the other
  const auto gone = this->Watch(w);
  Log().clear();
  // The press's handler asks; the loop takes the message after it.
  d.Press(w, 15, 15, kNoKey);
  EXPECT_EQ(Log(), Lines{"after request: loaded, shown"});
  EXPECT_TRUE(*gone);
  EXPECT_EQ(frame::FindWindow(testutil::DestroysItself()), nullptr);
  // The button comes up over the window that is left.
  d.Release(other, 190, 5, kNoKey);

  Window& again = this->Load(testutil::First());
  const auto goneAgain = this->Watch(again);
  frame::RequestDestroy(again);
  EXPECT_EQ(frame::FindWindow(testutil::First()), &again);
  EXPECT_TRUE(d.Shown(again));
  EXPECT_FALSE(*goneAgain);
  d.TakeMessages();
  EXPECT_TRUE(*goneAgain);
  EXPECT_EQ(frame::FindWindow(testutil::First()), nullptr);
}

TYPED_TEST_P(FrameConformance, APendingDestructionIsCarriedOutBeforeAFreshLoad) {
  Window& w = this->Load(testutil::First());
  this->d.WhenGone(w, [] { Log().push_back("the old window gone"); });
  w["A"].SetText(Gb("改过"));
  frame::RequestDestroy(w);
  EXPECT_TRUE(frame::LoadWindow(testutil::First(), nullptr, false));
  EXPECT_EQ(Log(), (Lines{"created First", "the old window gone", "created First"}));
  Window* fresh = frame::FindWindow(testutil::First());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(frame::Utf8((*fresh)["A"].Text()), "A") << "built afresh from its definition";
  // The request's message, taken later, leaves the fresh window alone.
  this->d.TakeMessages();
  EXPECT_EQ(frame::FindWindow(testutil::First()), fresh);
  EXPECT_TRUE(this->d.Shown(*fresh));
}

// ---- Modal windows ----

// A modal load disables the other windows (one disabled already stays so),
// waits while the modal window takes input and they take none, and gives
// them back their state before the window goes, whichever way it closes.
TYPED_TEST_P(FrameConformance, AModalLoadDisablesTheOthersUntilTheWindowHasGone) {
  auto& d = this->d;
  struct Way {
    const char* name;
    std::function<void(Window&)> close;
    bool enabledAtOnce;  // the others are enabled again when `close` returns
  };
  const Way ways[] = {
      {"the close button", [&](Window& m) { d.RequestClose(m); }, true},
      {"Esc", [&](Window& m) { this->Tap(m, kEsc); }, true},
      {"Esc in the edit box",
       [&](Window& m) {
         d.Focus(m, "E");
         this->Tap(m, kEsc);
       },
       true},
      // The request keeps the window, and the others disabled, until its
      // message is taken.
      {"RequestDestroy", [](Window& m) { frame::RequestDestroy(m); }, false},
  };
  // Off: disabled by another program beforehand, where one can.
  const bool offBefore = !this->LeftOutHere("a window disabled by another program");
  const bool keyToBlocked = !this->LeftOutHere("a key struck in a blocked window");
  const bool closeBlocked = !this->LeftOutHere("a close request to a blocked window");
  const char* offAfter = offBefore ? "off disabled" : "off enabled";
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Window& main = this->Load(testutil::First());
    Window& off = this->Load(testutil::Second());
    if (offBefore) d.SetEnabled(off, false);
    bool returned = false, ranInside = false;
    Lines atDestruction;
    d.Soon([&] {
      ranInside = !returned;
      Window* m = frame::FindWindow(testutil::Modal1());
      if (m == nullptr) {
        ADD_FAILURE() << "Modal1 is not loaded during its wait";
        return;
      }
      EXPECT_TRUE(d.Shown(*m));
      EXPECT_TRUE(d.Enabled(*m));
      EXPECT_FALSE(d.Enabled(main));
      EXPECT_FALSE(d.Enabled(off));
      // The windows it blocks take no input; it does.
      if (keyToBlocked) this->Tap(main, kEsc);
      if (closeBlocked) d.RequestClose(main);
      EXPECT_NE(frame::FindWindow(testutil::First()), nullptr);
      this->Click(*m, 110, 15);
      d.WhenGone(*m, [&] {
        atDestruction.push_back(std::string("main ") + (d.Enabled(main) ? "enabled" : "disabled"));
        atDestruction.push_back(std::string("off ") + (d.Enabled(off) ? "enabled" : "disabled"));
      });
      way.close(*m);
      EXPECT_EQ(d.Enabled(main), way.enabledAtOnce);
      EXPECT_EQ(d.Enabled(off), !offBefore && way.enabledAtOnce);
    });
    EXPECT_TRUE(frame::LoadWindow(testutil::Modal1(), &main, true));
    returned = true;
    EXPECT_TRUE(ranInside);
    EXPECT_EQ(atDestruction, (Lines{"main enabled", offAfter})) << "returns only after the window has gone";
    EXPECT_EQ(frame::FindWindow(testutil::Modal1()), nullptr);
    EXPECT_TRUE(d.Enabled(main));
    EXPECT_EQ(d.Enabled(off), !offBefore);
    EXPECT_EQ(Log(), (Lines{"created First", "created Second", "created Modal1", "Modal1 press C 10,5 0",
                            "Modal1 release C 10,5 0"}));
    this->DestroyAll();
  }
}

TYPED_TEST_P(FrameConformance, NestedModalWindowsGiveBackWhatEachDisabled) {
  auto& d = this->d;
  Window& main = this->Load(testutil::First());
  Lines seen;
  auto state = [&](const char* when) {
    std::string s = when;
    for (const WindowDef* def : {&testutil::First(), &testutil::Modal1(), &testutil::Modal2()}) {
      Window* w = frame::FindWindow(*def);
      s += " " + def->name + (w == nullptr ? ":gone" : d.Enabled(*w) ? ":on" : ":off");
    }
    seen.push_back(s);
  };
  d.Soon([&] {
    state("in Modal1");
    d.Soon([&] {
      state("in Modal2");
      if (Window* m2 = frame::FindWindow(testutil::Modal2())) d.RequestClose(*m2);
    });
    EXPECT_TRUE(frame::LoadWindow(testutil::Modal2(), frame::FindWindow(testutil::Modal1()), true));
    state("after Modal2");
    if (Window* m1 = frame::FindWindow(testutil::Modal1())) d.RequestClose(*m1);
  });
  EXPECT_TRUE(frame::LoadWindow(testutil::Modal1(), &main, true));
  state("after Modal1");
  EXPECT_EQ(seen, (Lines{
                      "in Modal1 First:off Modal1:on Modal2:gone",
                      "in Modal2 First:off Modal1:off Modal2:on",
                      "after Modal2 First:off Modal1:on Modal2:gone",
                      "after Modal1 First:on Modal1:gone Modal2:gone",
                  }));
}

// A modal window that was minimised comes back, shown and active, when a
// window it blocks is pressed or activated: the innermost one of nested
// modal windows, whichever blocked window it was.
TYPED_TEST_P(FrameConformance, APressOnOrActivationOfABlockedWindowBringsBackTheInnermostModalWindow) {
  auto& d = this->d;
  Window& owner = this->Load(Owner());
  Log().clear();
  Lines seen;
  // Where the platform can, minimises `modal`; does `act`, and notes how
  // `modal` is then.
  const bool minimising = !this->LeftOutHere("minimising");
  const bool activating = !this->LeftOutHere("activation by the desktop");
  auto bringBack = [&](Window& modal, const std::string& what, const std::function<void()>& act) {
    if (minimising) {
      d.Minimise(modal);
      EXPECT_TRUE(d.Minimised(modal)) << what;
    }
    act();
    seen.push_back(modal.Definition().name + " after " + what + ": " + (d.Minimised(modal) ? "minimised" : "shown") +
                   (d.Active(modal) ? ", active" : ", inactive"));
  };
  d.Soon([&] {  // in OuterModal's wait
    Window* outer = frame::FindWindow(OuterModal());
    if (outer == nullptr) {
      ADD_FAILURE() << "OuterModal is not loaded during its wait";
      return;
    }
    d.Soon([&] {  // in InnerModal's wait
      if (Window* inner = frame::FindWindow(InnerModal())) {
        bringBack(*inner, "a press on Owner", [&] { this->Click(owner, 15, 15); });
        bringBack(*inner, "a press on OuterModal", [&] { this->Click(*outer, 15, 15); });
        if (activating) bringBack(*inner, "Owner activated", [&] { d.Activate(owner); });
        d.RequestClose(*inner);
      } else {
        ADD_FAILURE() << "InnerModal is not loaded during its wait";
      }
    });
    EXPECT_TRUE(frame::LoadWindow(InnerModal(), outer, true));
    bringBack(*outer, "a press on Owner", [&] { this->Click(owner, 15, 15); });
    if (activating) bringBack(*outer, "Owner activated", [&] { d.Activate(owner); });
    d.RequestClose(*outer);
  });
  EXPECT_TRUE(frame::LoadWindow(OuterModal(), &owner, true));
  Lines expected = {"InnerModal after a press on Owner: shown, active",
                    "InnerModal after a press on OuterModal: shown, active",
                    "InnerModal after Owner activated: shown, active",
                    "OuterModal after a press on Owner: shown, active",
                    "OuterModal after Owner activated: shown, active"};
  if (!activating) std::erase_if(expected, [](const std::string& s) { return s.find("activated") != s.npos; });
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Log(), (Lines{"created OuterModal", "created InnerModal"})) << "a blocked window ran a handler";

  // Once the modal windows have gone, a press is the window's own again.
  Log().clear();
  this->Click(owner, 15, 15);
  EXPECT_EQ(Log(), (Lines{"Owner press A 5,5 0", "Owner release A 5,5 0"}));
}

// ---- Message boxes ----

// While a task-modal box is up no window of the program raises an event or
// closes, and a press on or the activation of one brings the box back.
TYPED_TEST_P(FrameConformance, ATaskModalBoxBlocksEveryWindowWhileUp) {
  auto& d = this->d;
  Window& second = this->Load(testutil::Second());
  Window& boxed = this->Load(Boxed());
  d.Focus(boxed, "");
  Log().clear();
  const bool keyToBlocked = !this->LeftOutHere("a key struck in a blocked window");
  const bool closeBlocked = !this->LeftOutHere("a close request to a blocked window");
  const bool activating = !this->LeftOutHere("activation by the desktop");
  int result = frame::kNoButton;
  Lines seen;
  d.WithBoxUp([&] { result = frame::ShowMessageBox(Gb("第一行\r\n第二行")); },
              [&] {
                this->Click(boxed, 15, 15);
                seen.push_back(std::string("after a press: ") + (d.BoxActive() ? "box active" : "box inactive"));
                d.ChooseMenuItem(boxed, "打开");
                if (keyToBlocked) {
                  this->Tap(boxed, '1');
                  this->Tap(boxed, kEsc);
                }
                if (closeBlocked) d.RequestClose(boxed);
                if (keyToBlocked) this->Tap(second, kEsc);
                if (closeBlocked) d.RequestClose(second);
                if (activating) {
                  d.Activate(boxed);
                  seen.push_back(std::string("after an activation: ") +
                                 (d.BoxActive() ? "box active" : "box inactive"));
                }
              });
  EXPECT_EQ(result, frame::kOkButton);
  Lines expected = {"after a press: box active"};
  if (activating) expected.push_back("after an activation: box active");
  EXPECT_EQ(seen, expected);
  d.TakeMessages();
  EXPECT_EQ(Log(), Lines{}) << "a handler ran while the box was up";
  EXPECT_EQ(frame::FindWindow(Boxed()), &boxed);
  EXPECT_EQ(frame::FindWindow(testutil::Second()), &second);

  // Once it has gone, the windows take input again.
  this->Click(boxed, 15, 15);
  d.ChooseMenuItem(boxed, "打开");
  EXPECT_EQ(Log(), (Lines{"Boxed press A 5,5 0", "Boxed release A 5,5 0", "selected 打开"}));
}

// A box shown from inside a modal window's wait (a wait inside a wait)
// blocks the modal window too; once it has gone the modal window takes
// input again, and its own wait goes on to its end.
TYPED_TEST_P(FrameConformance, ABoxFromAModalWindowBlocksItUntilItHasGone) {
  auto& d = this->d;
  Window& owner = this->Load(Owner());
  Log().clear();
  int result = frame::kNoButton;
  Lines seen;
  d.Soon([&] {  // in OuterModal's wait
    Window* modal = frame::FindWindow(OuterModal());
    if (modal == nullptr) {
      ADD_FAILURE() << "OuterModal is not loaded during its wait";
      return;
    }
    d.WithBoxUp([&] { result = frame::ShowMessageBox(Gb("来自模态窗口")); },
                [&] {
                  this->Click(*modal, 15, 15);
                  seen.push_back(std::string("after a press on the modal window: ") +
                                 (d.BoxActive() ? "box active" : "box inactive"));
                  this->Click(owner, 15, 15);
                  seen.push_back(std::string("after a press on its owner: ") +
                                 (d.BoxActive() ? "box active" : "box inactive"));
                });
    seen.push_back(std::string("the box answered, OuterModal ") + (d.Enabled(*modal) ? "enabled" : "disabled"));
    this->Click(*modal, 15, 15);
    d.RequestClose(*modal);
  });
  EXPECT_TRUE(frame::LoadWindow(OuterModal(), &owner, true));
  EXPECT_EQ(result, frame::kOkButton);
  EXPECT_EQ(seen, (Lines{"after a press on the modal window: box active", "after a press on its owner: box active",
                         "the box answered, OuterModal enabled"}));
  EXPECT_EQ(Log(), (Lines{"created OuterModal", "OuterModal press A 5,5 0", "OuterModal release A 5,5 0"}));
  EXPECT_EQ(frame::FindWindow(OuterModal()), nullptr);
  EXPECT_TRUE(d.Enabled(owner));
}

// While a system-modal box is up the window takes input: a press, and once
// the press has made it the active window, its keys.
TYPED_TEST_P(FrameConformance, ASystemModalBoxBlocksNoWindow) {
  auto& d = this->d;
  Window& w = this->Load(Boxed());
  Log().clear();
  int result = frame::kNoButton;
  d.WithBoxUp([&] { result = frame::ShowMessageBox(Gb("注意"), frame::kSystemModal, Gb("系统")); },
              [&] {
                this->Click(w, 15, 15);
                this->Tap(w, '1');
                d.ChooseMenuItem(w, "打开");
              });
  EXPECT_EQ(result, frame::kOkButton);
  EXPECT_EQ(Log(), (Lines{"Boxed press A 5,5 0", "Boxed release A 5,5 0", "Boxed press A 0,0 0",
                          "Boxed release A 0,0 0", "selected 打开"}))
      << "the window takes input while the box is up";
}

// ---- Input ----

// A press and a release carry the point in the control and the key state
// held: Ctrl, Shift and Alt, not the logo key. Each case has a window of
// its own: a second press there soon after would be a double click's.
TYPED_TEST_P(FrameConformance, APressAndAReleaseCarryThePointInTheControlAndTheKeysHeld) {
  struct Case {
    const char* held;
    int keys;
    int state;
  };
  const Case cases[] = {
      {"no key", kNoKey, 0},
      {"Ctrl", kCtrlHeld, 1},
      {"Shift", kShiftHeld, 2},
      {"Alt", kAltHeld, 4},
      {"Ctrl+Shift", kCtrlHeld | kShiftHeld, 3},
      {"Ctrl+Shift+Alt", kCtrlHeld | kShiftHeld | kAltHeld, 7},
      {"the logo key", kLogoHeld, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    if (this->LeftOutHere(std::string("the key state with ") + c.held)) continue;
    Window& w = this->Load(testutil::First());
    Log().clear();
    this->d.Press(w, 103, 12, c.keys);
    this->d.Release(w, 139, 29, c.keys);
    const std::string k = std::to_string(c.state);
    EXPECT_EQ(Log(), (Lines{"First press C 3,2 " + k, "First release C 39,19 " + k}));
    this->DestroyAll();
  }
}

TYPED_TEST_P(FrameConformance, ADisabledWindowRaisesNothing) {
  if (this->LeftOutHere("a window disabled by another program")) GTEST_SKIP() << "left out here";
  auto& d = this->d;
  Window& w = this->Load(testutil::WithMenu());
  Log().clear();
  d.SetEnabled(w, false);
  this->Click(w, 15, 15);
  d.Press(w, 15, 15, kNoKey);
  d.Release(w, 105, 15, kNoKey);
  d.ChooseMenuItem(w, "打开");
  this->Tap(w, kEsc);
  d.RequestClose(w);
  d.TakeMessages();
  EXPECT_EQ(Log(), Lines{});
  EXPECT_EQ(frame::FindWindow(testutil::WithMenu()), &w);
  EXPECT_TRUE(d.Shown(w));

  d.SetEnabled(w, true);
  this->Click(w, 15, 15);
  d.ChooseMenuItem(w, "打开");
  EXPECT_EQ(Log(), (Lines{"WithMenu press A 5,5 0", "WithMenu release A 5,5 0", "selected 打开"}));
}

// Esc going down (a repeat too) closes a window whose Esc setting is on,
// without Ctrl, Shift or Alt, whether or not its edit box has the focus;
// the box takes the other keys.
TYPED_TEST_P(FrameConformance, EscClosesOnlyWithoutModifiersAndWhereTheWindowSaysSo) {
  auto& d = this->d;
  struct Case {
    const char* what;
    const WindowDef* (*def)();
    KeyMove move;
    int held;
    bool inEditBox;
    bool closes;
  };
  const auto first = [] { return &testutil::First(); };
  const auto noEsc = [] { return &testutil::NoEsc(); };
  const Case cases[] = {
      {"Esc", first, KeyMove::Tap, kNoKey, false, true},
      {"Esc in the edit box", first, KeyMove::Tap, kNoKey, true, true},
      {"Esc's repeat", first, KeyMove::Repeat, kNoKey, false, true},
      {"Ctrl+Esc", first, KeyMove::Tap, kCtrlHeld, false, false},
      {"Shift+Esc in the edit box", first, KeyMove::Tap, kShiftHeld, true, false},
      {"Alt+Esc", first, KeyMove::Tap, kAltHeld, false, false},
      {"Esc going up", first, KeyMove::Up, kNoKey, false, false},
      {"Esc where the window says no", noEsc, KeyMove::Tap, kNoKey, false, false},
      {"Esc in the edit box where the window says no", noEsc, KeyMove::Tap, kNoKey, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window& w = this->Load(*c.def());
    const auto gone = this->Watch(w);
    if (c.inEditBox) {
      d.Focus(w, "E");
      this->Tap(w, 'X');
      EXPECT_NE(this->Content(w, "E").find('x'), std::string::npos) << "the box takes the other keys";
    } else {
      w["E"].SetVisible(false);
      d.Focus(w, "");
    }
    d.Key(w, kEsc, c.move, c.held);
    d.TakeMessages();
    EXPECT_EQ(*gone, c.closes);
    EXPECT_EQ(frame::FindWindow(*c.def()) == nullptr, c.closes);
    this->DestroyAll();
  }
}

// ---- Keys bound to controls ----

TYPED_TEST_P(FrameConformance, ABoundKeyIsAPressAndAReleaseAndItsRepeatsRaiseNothing) {
  auto& d = this->d;
  Window& w = this->LoadKeyed();
  d.Key(w, '1', KeyMove::Down, kNoKey);
  d.Key(w, '1', KeyMove::Up, kNoKey);
  d.Key(w, ' ', KeyMove::Down, kNoKey);
  d.Key(w, ' ', KeyMove::Repeat, kNoKey);
  d.Key(w, ' ', KeyMove::Repeat, kNoKey);
  d.Key(w, ' ', KeyMove::Up, kNoKey);
  this->Tap(w, 'H');
  this->Tap(w, '2');  // bound to nothing
  EXPECT_EQ(Log(), (Lines{"Keyed press A 0,0 0", "Keyed release A 0,0 0", "Keyed press C 0,0 0",
                          "Keyed release C 0,0 0", "Keyed press H 0,0 0", "Keyed release H 0,0 0"}));
  EXPECT_EQ(frame::FindWindow(testutil::Keyed()), &w);
}

TYPED_TEST_P(FrameConformance, ABoundKeyReachesOnlyAShownEnabledControlOfAWindowThatTakesInput) {
  auto& d = this->d;
  Window& w = this->LoadKeyed();
  this->Tap(w, 'D');  // D is disabled
  w["H"].SetVisible(false);
  this->Tap(w, 'H');
  this->Tap(w, '1', kCtrlHeld);
  this->Tap(w, '1', kAltHeld);
  this->Tap(w, '1', kShiftHeld);
  if (!this->LeftOutHere("a window disabled by another program")) {
    d.SetEnabled(w, false);
    this->Tap(w, '1');
    d.SetEnabled(w, true);
  }
  EXPECT_EQ(Log(), Lines{});

  // An edit box with the focus takes the typing, the bound keys too.
  w["E"].SetVisible(true);
  d.Focus(w, "E");
  this->Tap(w, '1');
  this->Tap(w, '9');
  EXPECT_NE(this->Content(w, "E").find("19"), std::string::npos) << this->Content(w, "E");
  EXPECT_EQ(Log(), Lines{});
}

// On a French keyboard the digit row and the keypad's digit keys stand for
// their digits by their place, whatever the layout prints on them (the "&"
// key is 1, the keypad's 1 is 1 with Num Lock off too), and a letter for
// the letter the layout gives it (the key a US keyboard calls A is Q).
TYPED_TEST_P(FrameConformance, OnAFrenchKeyboardDigitsGoByTheirPlaceAndLettersByTheLayout) {
  auto& d = this->d;
  Window& w = this->LoadKeyed();
  struct Case {
    const char* what;
    FrenchKey key;
    Lines raised;
  };
  const Lines a = {"Keyed press A 0,0 0", "Keyed release A 0,0 0"};
  const Case cases[] = {
      {"the digit row's first key (&)", {"Digit1"}, a},
      {"the digit row's second key (é), bound to nothing", {"Digit2"}, {}},
      {"the keypad's 1", {"Numpad1"}, a},
      {"the keypad's 1 without Num Lock (End)", {"Numpad1", false}, a},
      {"the key a US keyboard calls A (Q here)", {"KeyA"}, {"Keyed press B 0,0 0", "Keyed release B 0,0 0"}},
      {"the key a US keyboard calls Q (A here), bound to nothing", {"KeyQ"}, {}},
      {"Space", {"Space"}, {"Keyed press C 0,0 0", "Keyed release C 0,0 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log().clear();
    d.Key(w, c.key, KeyMove::Tap, kNoKey);
    EXPECT_EQ(Log(), c.raised);
  }
}

REGISTER_TYPED_TEST_SUITE_P(
    FrameConformance, LoadingShowsAndActivatesTheWindowAndRaisesCreatedOnce, CreatedRunsBeforeTheFirstShow,
    LoadingALoadedWindowActivatesOrRestoresItAndMakesNoSecond, AnOwnerThatIsNotALiveWindowLoadsNothing,
    AWindowIsKnownByItsDefinitionsNameAndKeepsItsOwnCopy, EachKindHasItsOwnProperties,
    RequestDestroyReturnsAtOnceAndTheWindowGoesWithItsMessage, APendingDestructionIsCarriedOutBeforeAFreshLoad,
    AModalLoadDisablesTheOthersUntilTheWindowHasGone, NestedModalWindowsGiveBackWhatEachDisabled,
    APressOnOrActivationOfABlockedWindowBringsBackTheInnermostModalWindow, ATaskModalBoxBlocksEveryWindowWhileUp,
    ABoxFromAModalWindowBlocksItUntilItHasGone, ASystemModalBoxBlocksNoWindow,
    APressAndAReleaseCarryThePointInTheControlAndTheKeysHeld, ADisabledWindowRaisesNothing,
    EscClosesOnlyWithoutModifiersAndWhereTheWindowSaysSo, ABoundKeyIsAPressAndAReleaseAndItsRepeatsRaiseNothing,
    ABoundKeyReachesOnlyAShownEnabledControlOfAWindowThatTakesInput,
    OnAFrenchKeyboardDigitsGoByTheirPlaceAndLettersByTheLayout);

// ---- The toolkit's routing of the pointer ----

template <Driver D>
class PointerConformance : public FrameConformance<D> {};

TYPED_TEST_SUITE_P(PointerConformance);

TYPED_TEST_P(PointerConformance, ThePressInAnOverlapReachesTheEarlierControl) {
  Window& w = this->Load(testutil::First());
  Log().clear();
  this->Click(w, 35, 20);  // inside A and B
  this->Click(w, 60, 30);  // inside B only
  EXPECT_EQ(Log(), (Lines{"First press A 25,10 0", "First release A 25,10 0", "First press B 30,15 0",
                          "First release B 30,15 0"}));
}

TYPED_TEST_P(PointerConformance, TheReleaseGoesToTheControlUnderThePointer) {
  auto& d = this->d;
  Window& w = this->Load(testutil::First());
  Log().clear();
  d.Press(w, 15, 15, kNoKey);
  d.Release(w, 105, 25, kNoKey);  // over C
  d.Press(w, 105, 25, kNoKey);
  d.Release(w, 190, 5, kNoKey);  // over no control
  d.Press(w, 155, 65, kNoKey);
  d.Release(w, 60, 80, kNoKey);  // over the edit box, which binds nothing
  EXPECT_EQ(Log(),
            (Lines{"First press A 5,5 0", "First release C 5,15 0", "First press C 5,15 0", "First press H 5,5 0"}));
}

// The second press of a double click is no press; both releases are.
TYPED_TEST_P(PointerConformance, ADoubleClickRaisesOnePressAndTwoReleases) {
  Window& w = this->Load(testutil::First());
  Log().clear();
  this->d.DoubleClick(w, 110, 15);
  EXPECT_EQ(Log(), (Lines{"First press C 10,5 0", "First release C 10,5 0", "First release C 10,5 0"}));
}

REGISTER_TYPED_TEST_SUITE_P(PointerConformance, ThePressInAnOverlapReachesTheEarlierControl,
                            TheReleaseGoesToTheControlUnderThePointer, ADoubleClickRaisesOnePressAndTwoReleases);

}  // namespace conformance
