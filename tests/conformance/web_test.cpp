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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controls.h"
#include "app/loaded_window.h"
#include "app/web/platform.h"
#include "app/web/text.h"
#include "app/web/window.h"
#include "boxes_conformance.h"
#include "controls_conformance.h"
#include "frame_conformance.h"
#include "links_conformance.h"
#include "reader_conformance.h"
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
EM_JS(void, drive_hover, (const char* window, int x, int y), { Drive.hover(UTF8ToString(window), x, y); });
EM_JS(void, drive_key_at, (const char* code, const char* key, const char* type, int repeat, int held),
      { Drive.keyAt(UTF8ToString(code), UTF8ToString(key), UTF8ToString(type), repeat != 0, held); });
EM_JS(void, drive_caret_to_end, (const char* window, const char* control),
      { Drive.caretToEnd(UTF8ToString(window), UTF8ToString(control)); });
EM_JS(int, drive_caret, (const char* window, const char* control),
      { return Drive.caret(UTF8ToString(window), UTF8ToString(control)); });
EM_JS(int, drive_top_line, (const char* window, const char* control),
      { return Drive.topLine(UTF8ToString(window), UTF8ToString(control)); });
EM_JS(void, drive_activate, (const char* window, const char* control),
      { Drive.activate(UTF8ToString(window), UTF8ToString(control)); });
EM_JS(void, drive_opens_succeed, (int on), { Drive.opensSucceed(on != 0); });
EM_JS(int, drive_cursor_at, (const char* window, int x, int y), { return Drive.cursorAt(UTF8ToString(window), x, y); });
EM_JS(double, drive_gui_font_pixels, (), { return Drive.guiFontPixels(); });
EM_JS(void, drive_face_colour, (int* rgb), {
  const c = Drive.faceColour();
  for (let i = 0; i < 3; ++i) HEAP32[(rgb >> 2) + i] = c[i];
});
EM_JS(int, drive_box_title_whole, (), { return Drive.boxTitleWhole() ? 1 : 0; });
// Strings the page gives, in memory of the program's (freed by the caller).
EM_JS(char*, drive_string, (int which), {
  const s = which == 0 ? Drive.opened() : Drive.boxUp();
  const size = lengthBytesUTF8(s) + 1;
  const bytes = _malloc(size);
  stringToUTF8(s, bytes, size);
  return bytes;
});
EM_ASYNC_JS(int, drive_answer, (const char* answer), { return (await Drive.answer(UTF8ToString(answer))) ? 1 : 0; });
EM_ASYNC_JS(char*, drive_reader, (const char* window), {
  const s = await Drive.reader(UTF8ToString(window));
  const size = lengthBytesUTF8(s) + 1;
  const bytes = _malloc(size);
  stringToUTF8(s, bytes, size);
  return bytes;
});
// The picture's size into size[0], size[1] and its RGBA pixels into `out`,
// as many as `capacity` bytes hold.
EM_ASYNC_JS(void, drive_picture, (const char* window, const char* control, unsigned char* out, int capacity, int* size),
            {
              const p = await Drive.picture(UTF8ToString(window), UTF8ToString(control));
              HEAP32[size >> 2] = p.width;
              HEAP32[(size >> 2) + 1] = p.height;
              HEAPU8.set(p.data.subarray(0, Math.min(capacity, p.data.length)), out);
            });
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

// A string the page made in the program's memory, taken and freed.
std::string Taken(char* text) {
  std::string s = text != nullptr ? text : "";
  std::free(text);
  return s;
}

std::vector<std::string> Split(const std::string& s, char at) {
  std::vector<std::string> parts;
  if (s.empty()) return parts;
  std::size_t from = 0;
  for (std::size_t to; (to = s.find(at, from)) != std::string::npos; from = to + 1)
    parts.push_back(s.substr(from, to - from));
  parts.push_back(s.substr(from));
  return parts;
}

EM_JS(void, drive_fresh_opener, (), { Drive.freshOpener(); });
// Runs the test `filter` in a page of its own up to the `index`th statement
// that ends the program: its exit status and output, apart by \x1f.
EM_ASYNC_JS(char*, drive_run_child, (const char* filter, int index), {
  const s = await conformanceChild(UTF8ToString(filter), index);
  const size = lengthBytesUTF8(s) + 1;
  const bytes = _malloc(size);
  stringToUTF8(s, bytes, size);
  return bytes;
});

// In a page run for one statement that ends the program (a child), which
// one, counting from 1; 0 in the suite's own page.
int& ChildStatement() {
  static int index = 0;
  return index;
}

class WebDriver {
 public:
  WebDriver() { drive_fresh_opener(); }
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
      {"the registered browser",
       "a page has no registry of browsers: a tab it may open is all it has, and the second way fails at once"},
      {"the visited state",
       "ARIA has no visited state: the browser marks visited only real links whose address is in its history"},
      {"a box taken away without an answer", "a page's box goes only when the player answers it"},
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

  // The code and the key the browser gives a key on the French layout.
  void Key(frame::Window& w, FrenchKey key, KeyMove move, int held) {
    EXPECT_TRUE(Active(w)) << "a key for " << w.Definition().name << ", which has not the keyboard";
    struct Placed {
      std::string_view code;
      const char* key;
      const char* numLockOff;
    };
    static constexpr Placed kKeys[] = {
        {"Digit1", "&", "&"},    {"Digit2", "\u00e9", "\u00e9"},
        {"Numpad1", "1", "End"}, {"KeyA", "q", "q"},
        {"KeyQ", "a", "a"},      {"Space", " ", " "},
    };
    const auto* k = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [&](const Placed& p) { return p.code == key.code; });
    ASSERT_NE(k, std::end(kKeys)) << key.code;
    const std::string code(key.code);
    const char* value = key.numLock ? k->key : k->numLockOff;
    if (move != KeyMove::Up) drive_key_at(code.c_str(), value, "keydown", move == KeyMove::Repeat, held);
    if (move == KeyMove::Up || move == KeyMove::Tap) drive_key_at(code.c_str(), value, "keyup", 0, held);
    TakeMessages();
  }
  void CaretToEnd(frame::Window& w, std::string_view name) {
    drive_caret_to_end(Name(w), std::string(name).c_str());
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
  void Hover(frame::Window& w, int x, int y) {
    drive_hover(Name(w), x, y);
    TakeMessages();
  }
  void Activate(frame::Window&) { ADD_FAILURE() << "left out on the web: activation by the desktop"; }
  void Minimise(frame::Window&) { ADD_FAILURE() << "left out on the web: minimising"; }
  void SetEnabled(frame::Window&, bool) {
    ADD_FAILURE() << "left out on the web: a window disabled by another program";
  }
  // `whileUp` runs from the box's own wait, once the box is up (the input
  // taken before it may be what brings it), then the box is answered: its
  // OK or close button clicked, Enter or Esc struck.
  void WithBoxUp(const std::function<void()>& show, const std::function<void()>& whileUp, Answer answer = Answer::Ok) {
    const char* given = answer == Answer::Enter         ? "Enter"
                        : answer == Answer::Esc         ? "Escape"
                        : answer == Answer::CloseButton ? "close"
                                                        : "ok";
    ASSERT_NE(answer, Answer::None) << "left out on the web: a box taken away without an answer";
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, weak = std::weak_ptr<std::function<void()>>(step), whileUp, given] {
      if (BoxUp().title.empty()) {
        if (const auto again = weak.lock()) Soon(*again);
        return;
      }
      whileUp();
      EXPECT_TRUE(drive_answer(given)) << "no box up";
    };
    Soon(*step);
    show();
  }
  void ActivateForScreenReader(frame::Window& w, std::string_view name) {
    drive_activate(Name(w), std::string(name).c_str());
    TakeMessages();
  }

  // The page has one way: a new tab.
  void OpenersSucceed(bool shell, bool) { drive_opens_succeed(shell ? 1 : 0); }
  std::vector<std::string> Opened() {
    std::vector<std::string> opened;
    for (const std::string& address : Split(Taken(drive_string(0)), '\n')) opened.push_back("shell " + address);
    return opened;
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
  SeenBox BoxUp() {
    const std::vector<std::string> f = Split(Taken(drive_string(1)), '\x1f');
    if (f.size() != 5) return {};
    return {f[0], f[1], f[2] == "1", std::atoi(f[3].c_str()), f[4] == "1"};
  }
  bool BoxTitleWhole() { return drive_box_title_whole() != 0; }
  bool ControlShown(frame::Window& w, std::string_view name) {
    return drive_control_shown(Name(w), std::string(name).c_str()) != 0;
  }
  void WhenGone(frame::Window& w, std::function<void()> call) {
    const int id = frame::web::IdOfWindow(dynamic_cast<frame::LoadedWindow&>(w));
    ASSERT_NE(id, 0) << w.Definition().name << " has no element";
    WhenGoneCalls()[id].push_back(std::move(call));
  }

  Picture Drawn(frame::Window& w, std::string_view name) {
    constexpr int kCapacity = 4 * 400 * 200;
    std::vector<unsigned char> rgba(kCapacity);
    int size[2] = {0, 0};
    drive_picture(Name(w), std::string(name).c_str(), rgba.data(), kCapacity, size);
    Picture p{size[0], size[1], {}};
    for (int i = 0; i < size[0] * size[1] && 4 * i + 2 < kCapacity; ++i)
      p.pixels.push_back({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]});
    return p;
  }
  frame::Rgb FaceColour() {
    int rgb[3] = {0, 0, 0};
    drive_face_colour(rgb);
    return {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]), static_cast<std::uint8_t>(rgb[2])};
  }
  frame::PointerShape CursorAt(frame::Window& w, int x, int y) {
    switch (drive_cursor_at(Name(w), x, y)) {
      case 1:
        return frame::PointerShape::PointingHand;
      case 2:
        return frame::PointerShape::Text;
      default:
        return frame::PointerShape::Arrow;
    }
  }
  // The page's GUI font, in CSS pixels (a 96th of an inch).
  int GuiFontPoints() { return frame::PointsOfHeight(static_cast<int>(drive_gui_font_pixels())); }
  int Caret(frame::Window& w, std::string_view name) { return drive_caret(Name(w), std::string(name).c_str()); }
  int TopLine(frame::Window& w, std::string_view name) { return drive_top_line(Name(w), std::string(name).c_str()); }
  std::vector<Read> ScreenReader(frame::Window& w) {
    std::vector<Read> read;
    for (const std::string& line : Split(Taken(drive_reader(Name(w))), '\n')) {
      const std::vector<std::string> f = Split(line, '\x1f');
      if (f.size() == 4 && !(f[0] == "label" && f[1].empty())) read.push_back({f[0], f[1], f[2] == "1", f[3] == "1"});
    }
    return read;
  }

  // A death test of the page's own: the test runs again in a page of its
  // own, where the statement is to end the program with status -1; what it
  // wrote is to match `pattern`.
  void ExpectFatalExit(const std::function<void()>& statement, const std::string& pattern) {
    const int index = ++statements_;
    if (ChildStatement() != 0) {
      if (index != ChildStatement()) return;
      statement();
      std::fprintf(stderr, "[the statement returned]\n");
      std::exit(1);
    }
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test.test_suite_name()) + "." + test.name();
    const std::vector<std::string> run = Split(Taken(drive_run_child(filter.c_str(), index)), '\x1f');
    ASSERT_EQ(run.size(), 2u) << "no run";
    EXPECT_EQ(run[0], "-1") << run[1];
    EXPECT_TRUE(::testing::internal::RE::PartialMatch(run[1], ::testing::internal::RE(pattern)))
        << "Expected: " << pattern << "\nActual:\n"
        << run[1];
  }

  void Finish() { EXPECT_FALSE(drive_button_held()) << "the scenario left the button down"; }

 private:
  int statements_ = 0;  // ExpectFatalExit's, in this scenario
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
INSTANTIATE_TYPED_TEST_SUITE_P(Web, LinkConformance, ::testing::Types<WebDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Web, ControlConformance, ::testing::Types<WebDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Web, ReaderConformance, ::testing::Types<WebDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Web, BoxConformance, ::testing::Types<WebDriver>);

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
  for (int i = 1; i < argc; ++i)
    if (std::string_view arg = argv[i]; arg.starts_with("--conformance_child="))
      conformance::ChildStatement() = std::atoi(argv[i] + arg.find('=') + 1);
  frame::web::WebPlatform platform;
  frame::SetPlatform(&platform);
  conformance::drive_watch_destruction();
  const int status = testutil::RunAllTests();
  frame::SetPlatform(nullptr);
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  conformance::drive_finished(status, unit.test_to_run_count() - unit.skipped_test_count(), unit.failed_test_count());
  return status;
}
