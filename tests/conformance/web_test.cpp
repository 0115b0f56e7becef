// The frame's conformance suite on the browser frame (app/web/), in a test
// page run by headless chromium (tests/web/conformance/). Input goes
// through the page's real input path: the DOM events a player's mouse and
// keyboard bring, dispatched on the elements under the point or with the
// focus (tests/web/conformance/driver.js), so that page.js finds the
// window, queues the input and the frame takes it through its one
// suspending call; menus, close buttons and boxes are clicked on their
// elements. TakeMessages runs the frame's own loop until the page's queue
// is empty. The states are read off the page's elements.
//
// The suite runs in the program's main, so every wait is the frame's own
// loop on one suspended stack, nested modal windows and boxes included.
#include <emscripten/emscripten.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/loaded_window.h"
#include "app/web/platform.h"
#include "app/web/text.h"
#include "app/web/window.h"
#include "frame_conformance.h"
#include "run_tests.h"

namespace conformance {
namespace {

EM_JS(void, drive_press, (const char* window, int x, int y, int down, int held, int clicks),
      { Drive.press(UTF8ToString(window), x, y, down != 0, held, clicks); });
EM_JS(void, drive_key, (int escape, int character, const char* type, int repeat, int held),
      { Drive.key(escape != 0, character, UTF8ToString(type), repeat != 0, held); });
EM_JS(void, drive_focus, (const char* window, const char* control),
      { Drive.focus(UTF8ToString(window), UTF8ToString(control)); });
EM_JS(int, drive_choose_menu_item, (const char* window, const char* top, const char* item),
      { return Drive.chooseMenuItem(UTF8ToString(window), UTF8ToString(top), UTF8ToString(item)) ? 1 : 0; });
EM_JS(int, drive_request_close, (const char* window), { return Drive.requestClose(UTF8ToString(window)) ? 1 : 0; });
EM_JS(int, drive_answer_box, (), { return Drive.answerBox() ? 1 : 0; });
EM_JS(int, drive_shown, (const char* window), { return Drive.shown(UTF8ToString(window)) ? 1 : 0; });
EM_JS(int, drive_enabled, (const char* window), { return Drive.enabled(UTF8ToString(window)) ? 1 : 0; });
// The page's id of the window the keyboard's keys go to (0: none).
EM_JS(int, page_key_window, (), { return Page.keyWindow(); });
EM_JS(int, drive_box_active, (), { return Drive.boxActive() ? 1 : 0; });
EM_JS(int, drive_button_held, (), { return Drive.buttonHeld() ? 1 : 0; });
EM_JS(int, drive_control_shown, (const char* window, const char* control),
      { return Drive.controlShown(UTF8ToString(window), UTF8ToString(control)) ? 1 : 0; });

// The calls waiting for the destruction of each window's element, by the
// page's id of the window.
std::map<int, std::vector<std::function<void()>>>& WhenGoneCalls() {
  static std::map<int, std::vector<std::function<void()>>> calls;
  return calls;
}

class WebDriver {
 public:
  WebDriver() = default;
  WebDriver(const WebDriver&) = delete;
  WebDriver& operator=(const WebDriver&) = delete;

  static constexpr LeftOut kLeftOut[] = {
      {"minimising", "a page has no minimise: its windows are the page and dialogs in it, never minimised"},
      {"activation by the desktop",
       "a page has no taskbar or window list: a player activates a window only by pressing it, which the "
       "press cases cover"},
      {"a window disabled by another program",
       "a page's windows are the program's alone: nothing outside the program enables or disables them"},
      {"a key struck in a blocked window",
       "a key goes to the element with the focus, which a window a modal one blocks cannot hold (it is inert)"},
      {"a close request to a blocked window",
       "the first window is the page itself, whose close button is the browser tab's: it ends the page "
       "without asking the program"},
  };

  // Takes what the page has queued, then what that brought, until a turn
  // finds the queue empty: a call posted behind the queue is taken last.
  void TakeMessages() {
    frame::web::WebPlatform& platform = Platform();
    for (;;) {
      bool reached = false;
      int asked = 0;
      platform.Post([&reached] { reached = true; });
      platform.RunUntil([&] {
        ++asked;
        return reached;
      });
      if (asked <= 2) return;  // the marker was all the queue held
    }
  }
  void Soon(std::function<void()> call) { Platform().Post(std::move(call)); }

  void Press(frame::Window& w, int x, int y, int held) { Button(w, x, y, true, held, 1); }
  void Release(frame::Window& w, int x, int y, int held) { Button(w, x, y, false, held, 1); }
  void DoubleClick(frame::Window& w, int x, int y) {
    drive_press(Name(w), x, y, 1, kNoKey, 1);
    drive_press(Name(w), x, y, 0, kNoKey, 1);
    drive_press(Name(w), x, y, 1, kNoKey, 2);
    drive_press(Name(w), x, y, 0, kNoKey, 2);
    TakeMessages();
  }

  // To the element with the focus, as the browser sends keys: `w` must
  // have the keyboard. A repeat is a keydown marked as one.
  void Key(frame::Window& w, char key, KeyMove move, int held) {
    EXPECT_TRUE(Active(w)) << "a key for " << w.Definition().name << ", which has not the keyboard";
    const int escape = key == kEsc ? 1 : 0;
    const int character = key == kEsc ? 0 : key;
    switch (move) {
      case KeyMove::Down:
        drive_key(escape, character, "keydown", 0, held);
        break;
      case KeyMove::Repeat:
        drive_key(escape, character, "keydown", 1, held);
        break;
      case KeyMove::Up:
        drive_key(escape, character, "keyup", 0, held);
        break;
      case KeyMove::Tap:
        drive_key(escape, character, "keydown", 0, held);
        drive_key(escape, character, "keyup", 0, held);
        break;
    }
    TakeMessages();
  }
  void Focus(frame::Window& w, std::string_view name) {
    drive_focus(Name(w), std::string(name).c_str());
    TakeMessages();
  }

  // A click on the top item, then on the item, found by their captions.
  // Over a blocked or disabled window the menu does not open, and the item
  // is not there to click: what a player gets.
  void ChooseMenuItem(frame::Window& w, std::string_view name) {
    for (const frame::MenuItemDef& top : w.Definition().menu)
      for (const frame::MenuItemDef& item : top.items)
        if (item.name == name)
          drive_choose_menu_item(Name(w), frame::web::PageText(top.caption).c_str(),
                                 frame::web::PageText(item.caption).c_str());
    TakeMessages();
  }
  void RequestClose(frame::Window& w) {
    EXPECT_TRUE(drive_request_close(Name(w))) << w.Definition().name << " has no close button";
    TakeMessages();
  }
  void Activate(frame::Window&) { ADD_FAILURE() << "left out on the web: activation by the desktop"; }
  void Minimise(frame::Window&) { ADD_FAILURE() << "left out on the web: minimising"; }
  void SetEnabled(frame::Window&, bool) {
    ADD_FAILURE() << "left out on the web: a window disabled by another program";
  }
  // `whileUp` runs from the box's own wait, then OK is clicked.
  void WithBoxUp(const std::function<void()>& show, const std::function<void()>& whileUp) {
    Soon([whileUp] {
      whileUp();
      EXPECT_TRUE(drive_answer_box()) << "no box up";
    });
    show();
  }

  bool Shown(frame::Window& w) { return drive_shown(Name(w)) != 0; }
  bool Enabled(frame::Window& w) { return drive_enabled(Name(w)) != 0; }
  bool Minimised(frame::Window&) { return false; }
  // The window the page gives the keyboard's keys to.
  bool Active(frame::Window& w) {
    const int id = frame::web::IdOfWindow(dynamic_cast<frame::LoadedWindow&>(w));
    return id != 0 && page_key_window() == id;
  }
  bool BoxActive() { return drive_box_active() != 0; }
  bool ControlShown(frame::Window& w, std::string_view name) {
    return drive_control_shown(Name(w), std::string(name).c_str()) != 0;
  }
  void WhenGone(frame::Window& w, std::function<void()> call) {
    const int id = frame::web::IdOfWindow(dynamic_cast<frame::LoadedWindow&>(w));
    ASSERT_NE(id, 0) << w.Definition().name << " has no element";
    WhenGoneCalls()[id].push_back(std::move(call));
  }

  void Finish() { EXPECT_FALSE(drive_button_held()) << "the scenario left the button down"; }

 private:
  static frame::web::WebPlatform& Platform() { return *frame::web::TheWebPlatform(); }
  static const char* Name(frame::Window& w) { return w.Definition().name.c_str(); }

  void Button(frame::Window& w, int x, int y, bool down, int held, int clicks) {
    drive_press(Name(w), x, y, down ? 1 : 0, held, clicks);
    TakeMessages();
  }
};

static_assert(Driver<WebDriver>);

INSTANTIATE_TYPED_TEST_SUITE_P(Web, FrameConformance, ::testing::Types<WebDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Web, PointerConformance, ::testing::Types<WebDriver>);

EM_JS(void, drive_watch_destruction, (), { Drive.watchDestruction(); });
EM_JS(void, drive_finished, (int status, int ran, int failed), { Drive.finished(status, ran, failed); });

}  // namespace
}  // namespace conformance

extern "C" EMSCRIPTEN_KEEPALIVE void conformance_window_gone(int id) {
  const auto it = conformance::WhenGoneCalls().find(id);
  if (it == conformance::WhenGoneCalls().end()) return;
  const std::vector<std::function<void()>> calls = std::move(it->second);
  conformance::WhenGoneCalls().erase(it);
  for (const auto& call : calls) call();
}

bool testutil::WindowShown(frame::Window& w) {
  auto* loaded = dynamic_cast<frame::LoadedWindow*>(&w);
  return loaded != nullptr && loaded->Alive() && conformance::drive_shown(w.Definition().name.c_str()) != 0;
}

// The suite runs on the page's frame; the page is told its end.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  frame::web::WebPlatform platform;
  frame::SetPlatform(&platform);
  conformance::drive_watch_destruction();
  const int status = testutil::RunAllTests();
  frame::SetPlatform(nullptr);
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  conformance::drive_finished(status, unit.test_to_run_count() - unit.skipped_test_count(), unit.failed_test_count());
  return status;
}
