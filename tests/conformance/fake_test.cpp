// The frame's conformance suite over the platform without a toolkit
// (fake_platform.h). The fake has no input path of its own: its driver
// hands the input to app/input.h as an implementation does (the control
// under a point found from the controls' places, the key state and the
// focus kept here), and its desktop is the state the fake keeps (shown,
// minimised, enabled, active).
//
// PointerConformance is left out: which control is under a point, where a
// release goes and how a double click pairs are the toolkit's routing, and
// over the fake they would test this driver alone.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/input.h"
#include "app/loaded_window.h"
#include "fake_platform.h"
#include "frame_conformance.h"

namespace conformance {
namespace {

class FakeDriver {
 public:
  FakeDriver() = default;
  FakeDriver(const FakeDriver&) = delete;
  FakeDriver& operator=(const FakeDriver&) = delete;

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
  // The second press of a double click delivers nothing.
  void DoubleClick(frame::Window& w, int x, int y) {
    Press(w, x, y, kNoKey);
    Release(w, x, y, kNoKey);
    Release(w, x, y, kNoKey);
  }

  void Key(frame::Window& w, char key, KeyMove move, int held) {
    frame::LoadedWindow& loaded = Loaded(w);
    const frame::KeyStroke stroke{.escape = key == kEsc,
                                  .character = key == kEsc ? '\0' : key,
                                  .down = move != KeyMove::Up,
                                  .repeat = move == KeyMove::Repeat,
                                  .keys = held & (frame::kCtrl | frame::kShift | frame::kAlt),
                                  .editBoxFocused = FocusedEditBox(loaded) != nullptr};
    Stroke(loaded, stroke);
    if (move == KeyMove::Tap) {
      frame::KeyStroke up = stroke;
      up.down = false;
      Stroke(loaded, up);
    }
    TakeMessages();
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
  void WithBoxUp(const std::function<void()>& show, const std::function<void()>& whileUp) {
    platform_.whileBoxUp = whileUp;
    show();
    platform_.whileBoxUp = nullptr;
  }

  bool Shown(frame::Window& w) { return Native(w).shown; }
  bool Enabled(frame::Window& w) { return Native(w).enabled; }
  bool Minimised(frame::Window& w) { return Native(w).minimised; }
  bool Active(frame::Window& w) { return platform_.active == w.Definition().name; }
  bool BoxActive() { return platform_.active == testutil::FakePlatform::kBox; }
  bool ControlShown(frame::Window& w, std::string_view name) {
    const frame::ControlBase* c = Loaded(w).Find(name);
    return c != nullptr && c->Visible();
  }
  void WhenGone(frame::Window& w, std::function<void()> call) { Native(w).whenGone.push_back(std::move(call)); }

  void Finish() { EXPECT_EQ(platform_.Posted(), 0u) << "posted calls left untaken"; }

 private:
  static frame::LoadedWindow& Loaded(frame::Window& w) { return dynamic_cast<frame::LoadedWindow&>(w); }
  static testutil::FakePlatform::Window& Native(frame::Window& w) {
    return dynamic_cast<testutil::FakePlatform::Window&>(*Loaded(w).Native());
  }

  // The button at (x, y): to the shown control on top there, in its own
  // coordinates.
  void Button(frame::LoadedWindow& w, int x, int y, bool down, int held) {
    for (const auto& c : w.Controls()) {
      const frame::ControlDef& def = c->Definition();
      if (!c->Visible() || x < def.left || y < def.top || x >= def.left + c->Width() || y >= def.top + c->Height())
        continue;
      frame::MouseButton(w, def.name, down, x - def.left, y - def.top,
                         held & (frame::kCtrl | frame::kShift | frame::kAlt));
      break;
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

  // A key the frame does not take goes to the edit box with the focus,
  // which types its character (a letter as its small letter).
  void Stroke(frame::LoadedWindow& w, const frame::KeyStroke& stroke) {
    if (frame::KeyInput(w, stroke) || !stroke.down || stroke.character == 0) return;
    if (auto* box = FocusedEditBox(w))
      box->text += static_cast<char>(std::tolower(static_cast<unsigned char>(stroke.character)));
  }

  testutil::FakePlatform platform_;
  const frame::LoadedWindow* focusWindow_ = nullptr;
  std::string focusControl_;
};

static_assert(Driver<FakeDriver>);

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, FrameConformance, ::testing::Types<FakeDriver>);
// Left out, as the top of this file says.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PointerConformance);

}  // namespace
}  // namespace conformance

bool testutil::WindowShown(frame::Window& w) {
  auto* loaded = dynamic_cast<frame::LoadedWindow*>(&w);
  return loaded != nullptr && loaded->Alive() && dynamic_cast<testutil::FakePlatform::Window&>(*loaded->Native()).shown;
}
