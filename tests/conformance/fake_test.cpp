// The frame's conformance suite over the platform without a toolkit
// (fake_platform.h). The fake has no input path of its own: its driver
// hands the input to app/input.h as an implementation does (the control
// under a point found from the controls' places, the key state and the
// focus kept here), and its desktop is the state the fake keeps (shown,
// minimised, enabled, active).
//
// PointerConformance is left out: which control is under a point, where a
// release goes and how a double click pairs are the toolkit's routing, and
// over the fake they would test this driver alone. So is what the fake
// does not draw (a control's picture, the pointer's shape, a box's
// caption, an edit box's caret); what a screen reader reads is the
// contract's own (accessibility.h), as an implementation hands it on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/accessibility.h"
#include "app/input.h"
#include "app/link.h"
#include "app/loaded_window.h"
#include "boxes_conformance.h"
#include "controls_conformance.h"
#include "fake_platform.h"
#include "frame_conformance.h"
#include "links_conformance.h"
#include "reader_conformance.h"

namespace conformance {
namespace {

class FakeDriver {
 public:
  FakeDriver() = default;
  FakeDriver(const FakeDriver&) = delete;
  FakeDriver& operator=(const FakeDriver&) = delete;

  static constexpr LeftOut kLeftOut[] = {
      {"a control's picture", "the fake platform draws nothing"},
      {"the pointer's shape", "the fake platform has no pointer"},
      {"a box's caption", "the fake platform draws no box"},
      {"an edit box's caret and view", "the fake platform's edit boxes are their text alone"},
  };

  void TakeMessages() { platform_.TakeMessages(); }
  void Soon(std::function<void()> call) { platform_.Post(std::move(call)); }

  // A press on a window brings back what blocks it, as every platform
  // does, then goes to the control under the pointer.
  void Press(frame::Window& w, int x, int y, int held) {
    frame::LoadedWindow& loaded = Loaded(w);
    frame::BringBackModal(loaded);
    Button(loaded, x, y, true, held);
  }
  void Release(frame::Window& w, int x, int y, int held) { Button(Loaded(w), x, y, false, held); }
  // Over a hyperlink box the pointer sets its hover state (the one before
  // it loses it).
  void Hover(frame::Window& w, int x, int y) {
    frame::LinkState* link = nullptr;
    if (const frame::ControlBase* c = ControlAt(Loaded(w), x, y)) link = c->Link();
    if (hovered_ != nullptr && hovered_ != link) hovered_->SetHovered(false);
    if (link != nullptr) link->SetHovered(true);
    hovered_ = link;
  }
  // The second press of a double click delivers nothing.
  void DoubleClick(frame::Window& w, int x, int y) {
    Press(w, x, y, kNoKey);
    Release(w, x, y, kNoKey);
    Release(w, x, y, kNoKey);
  }

  void Key(frame::Window& w, char key, KeyMove move, int held) {
    Strike(w, {.escape = key == kEsc, .layoutCharacter = key == kEsc ? '\0' : key}, move, held);
  }
  // What a platform tells of a key on the French layout: its place and the
  // layout's character.
  void Key(frame::Window& w, FrenchKey key, KeyMove move, int held) {
    struct Placed {
      std::string_view code;
      frame::KeyPlace place;
      int digit;
      char layout, numLockOff;
    };
    static constexpr Placed kKeys[] = {
        {"Digit1", frame::KeyPlace::DigitRow, 1, '&', '&'}, {"Digit2", frame::KeyPlace::DigitRow, 2, 0, 0},
        {"Numpad1", frame::KeyPlace::Keypad, 1, '1', 0},    {"KeyA", frame::KeyPlace::Other, 0, 'Q', 'Q'},
        {"KeyQ", frame::KeyPlace::Other, 0, 'A', 'A'},      {"Space", frame::KeyPlace::Other, 0, ' ', ' '},
    };
    const auto* k = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [&](const Placed& p) { return p.code == key.code; });
    ASSERT_NE(k, std::end(kKeys)) << key.code;
    Strike(w, {.place = k->place, .digit = k->digit, .layoutCharacter = key.numLock ? k->layout : k->numLockOff}, move,
           held);
  }
  void Focus(frame::Window& w, std::string_view name) {
    focusWindow_ = &Loaded(w);
    focusControl_ = name;
  }

  void ChooseMenuItem(frame::Window& w, std::string_view name) {
    frame::SelectMenuItem(Loaded(w), name);
    TakeMessages();
  }
  void RequestClose(frame::Window& w) {
    frame::Close(Loaded(w));
    TakeMessages();
  }
  void Activate(frame::Window& w) {
    platform_.active = w.Definition().name;
    frame::BringBackModal(Loaded(w));
    TakeMessages();
  }
  void Minimise(frame::Window& w) {
    Native(w).minimised = true;
    if (platform_.active == w.Definition().name) platform_.active.clear();
  }
  // As another program would: the frame is not told.
  void SetEnabled(frame::Window& w, bool on) { Native(w).enabled = on; }
  void CaretToEnd(frame::Window&, std::string_view) { ADD_FAILURE() << "left out here: an edit box's caret"; }
  // The box, or the fatal-error report, answered OK, or with no button.
  void WithBoxUp(const std::function<void()>& show, const std::function<void()>& whileUp, Answer answer = Answer::Ok) {
    platform_.whileBoxUp = platform_.whileReportUp = whileUp;
    platform_.answer = answer == Answer::None ? frame::kNoButton : frame::kOkButton;
    show();
    platform_.whileBoxUp = platform_.whileReportUp = nullptr;
    platform_.answer = frame::kOkButton;
  }
  // The platform hands the activation to the frame, as every
  // implementation's accessibility bridge does.
  void ActivateForScreenReader(frame::Window& w, std::string_view name) {
    frame::Activate(Loaded(w), name);
    TakeMessages();
  }

  void OpenersSucceed(bool shell, bool browser) {
    platform_.shellOpens = shell;
    platform_.browserOpens = browser;
  }
  std::vector<std::string> Opened() { return platform_.openings; }

  bool Shown(frame::Window& w) { return Native(w).shown; }
  bool Enabled(frame::Window& w) { return Native(w).enabled; }
  bool Minimised(frame::Window& w) { return Native(w).minimised; }
  bool Active(frame::Window& w) { return platform_.active == w.Definition().name; }
  bool BoxActive() { return platform_.active == testutil::FakePlatform::kBox; }
  SeenBox BoxUp() {
    if (!platform_.boxUp) return {};
    const testutil::RecordedBox& b = *platform_.boxUp;
    std::string text = b.text;
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    return {b.title, text, (b.style & frame::kIconError) != 0, 1, (b.style & frame::kSystemModal) != 0};
  }
  bool BoxTitleWhole() { return false; }
  bool ControlShown(frame::Window& w, std::string_view name) {
    const frame::ControlBase* c = Loaded(w).Find(name);
    return c != nullptr && c->Visible();
  }
  void WhenGone(frame::Window& w, std::function<void()> call) { Native(w).whenGone.push_back(std::move(call)); }
  Picture Drawn(frame::Window&, std::string_view) { return {}; }
  frame::Rgb FaceColour() { return {}; }
  frame::PointerShape CursorAt(frame::Window&, int, int) { return frame::PointerShape::Arrow; }
  int GuiFontPoints() { return frame::PointsOfHeight(platform_.GuiFontHeight()); }
  int Caret(frame::Window&, std::string_view) { return -1; }
  int TopLine(frame::Window&, std::string_view) { return -1; }
  // What the contract gives an implementation to hand a screen reader.
  std::vector<Read> ScreenReader(frame::Window& w) {
    const frame::LoadedWindow& loaded = Loaded(w);
    std::vector<Read> read;
    for (const std::size_t i : frame::ReadingOrder(loaded.Definition())) {
      const frame::ControlBase& c = *loaded.Controls()[i];
      const frame::ControlDef& def = c.Definition();
      const std::string name = frame::Utf8(frame::AccessibleName(loaded, c));
      const char* role = RoleWord(def);
      if (!c.Visible() || role == nullptr || (std::string_view(role) == "label" && name.empty())) continue;
      read.push_back({role, name, frame::CheckedWith(def, c.Text()), frame::Visited(c)});
    }
    return read;
  }

  void Finish() { EXPECT_EQ(platform_.Posted(), 0u) << "posted calls left untaken"; }

 private:
  static frame::LoadedWindow& Loaded(frame::Window& w) { return dynamic_cast<frame::LoadedWindow&>(w); }
  // The reader's word for a control's role, or null for none.
  static const char* RoleWord(const frame::ControlDef& def) {
    switch (frame::RoleOf(def)) {
      case frame::AccessibleRole::Label:
        return "label";
      case frame::AccessibleRole::CheckBox:
        return "check box";
      case frame::AccessibleRole::Link:
        return "link";
      case frame::AccessibleRole::PushButton:
        return "push button";
      case frame::AccessibleRole::None:
        return nullptr;
      case frame::AccessibleRole::ByKind:
        break;
    }
    return def.kind == frame::ControlKind::EditBox ? "text box" : "image";
  }
  static testutil::FakePlatform::Window& Native(frame::Window& w) {
    return dynamic_cast<testutil::FakePlatform::Window&>(*Loaded(w).Native());
  }

  // The shown control on top at (x, y), or null.
  static frame::ControlBase* ControlAt(const frame::LoadedWindow& w, int x, int y) {
    for (const auto& c : w.Controls()) {
      const frame::ControlDef& def = c->Definition();
      if (c->Visible() && x >= def.left && y >= def.top && x < def.left + c->Width() && y < def.top + c->Height())
        return c.get();
    }
    return nullptr;
  }

  // The button at (x, y), the pointer there: to the control on top there,
  // in its own coordinates.
  void Button(frame::LoadedWindow& w, int x, int y, bool down, int held) {
    Hover(w, x, y);
    if (const frame::ControlBase* c = ControlAt(w, x, y)) {
      const frame::ControlDef& def = c->Definition();
      frame::MouseButton(w, def.name, down, x - def.left, y - def.top,
                         held & (frame::kCtrl | frame::kShift | frame::kAlt));
    }
    TakeMessages();
  }

  // The edit box of `w` with the focus, shown, or null.
  testutil::FakePlatform::Control* FocusedEditBox(frame::LoadedWindow& w) const {
    if (focusWindow_ != &w || focusControl_.empty()) return nullptr;
    auto* c = dynamic_cast<testutil::FakePlatform::Control*>(w.Find(focusControl_));
    if (c == nullptr || c->Definition().kind != frame::ControlKind::EditBox || !c->visible) return nullptr;
    return c;
  }

  // The key `stroke` names moved as `move` says, with the keys `held`, as
  // the frame hears it (its edit box focused or not as the window is).
  void Strike(frame::Window& w, frame::KeyStroke stroke, KeyMove move, int held) {
    frame::LoadedWindow& loaded = Loaded(w);
    stroke.down = move != KeyMove::Up;
    stroke.repeat = move == KeyMove::Repeat;
    stroke.keys = held & (frame::kCtrl | frame::kShift | frame::kAlt);
    stroke.editBoxFocused = FocusedEditBox(loaded) != nullptr;
    Stroke(loaded, stroke);
    if (move == KeyMove::Tap) {
      stroke.down = false;
      Stroke(loaded, stroke);
    }
    TakeMessages();
  }
  // A key the frame does not take goes to the edit box with the focus,
  // which types its character (a letter as its small letter).
  void Stroke(frame::LoadedWindow& w, const frame::KeyStroke& stroke) {
    if (frame::KeyInput(w, stroke) || !stroke.down || stroke.layoutCharacter == 0) return;
    if (auto* box = FocusedEditBox(w))
      box->text += static_cast<char>(std::tolower(static_cast<unsigned char>(stroke.layoutCharacter)));
  }

  testutil::FakePlatform platform_;
  frame::LinkState* hovered_ = nullptr;
  const frame::LoadedWindow* focusWindow_ = nullptr;
  std::string focusControl_;
};

static_assert(Driver<FakeDriver>);

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, FrameConformance, ::testing::Types<FakeDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, LinkConformance, ::testing::Types<FakeDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, ControlConformance, ::testing::Types<FakeDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, ReaderConformance, ::testing::Types<FakeDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, BoxConformance, ::testing::Types<FakeDriver>);
// Left out, as the top of this file says.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PointerConformance);

}  // namespace
}  // namespace conformance

bool testutil::WindowShown(frame::Window& w) {
  auto* loaded = dynamic_cast<frame::LoadedWindow*>(&w);
  return loaded != nullptr && loaded->Alive() && dynamic_cast<testutil::FakePlatform::Window&>(*loaded->Native()).shown;
}
