// What the controls show of themselves, on every implementation: the size
// a label without a stored font starts at, and where an edit box's caret
// and view are. Instantiated with the driver as FrameConformance is
// (frame_conformance.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frame_conformance.h"

namespace conformance {

// The board with a label N that stores no font, and its edit box holding
// forty numbered lines (more than it shows).
inline const WindowDef& Plain() {
  return testutil::Once("Plain", [](WindowDef& d) {
    frame::ControlDef plain = testutil::TestLabel("N", 150, 10, 40, 20);
    plain.font.reset();
    d.controls.push_back(plain);
    std::string lines;
    for (int i = 1; i <= 40; ++i) lines += "第" + std::to_string(i) + "行\r\n";
    for (frame::ControlDef& c : d.controls)
      if (c.name == "E") c.text = Gb(lines);
  });
}

// Plain with handlers bound to its edit box's left button.
inline const WindowDef& PressedBox() {
  return testutil::Once("PressedBox", [](WindowDef& d) {
    d = Plain();
    d.name = "PressedBox";
    d.handlers.push_back({"E", frame::Event::LeftPressed, testutil::Record("PressedBox press E")});
    d.handlers.push_back({"E", frame::Event::LeftReleased, testutil::Record("PressedBox release E")});
  });
}

template <Driver D>
class ControlConformance : public FrameConformance<D> {};

TYPED_TEST_SUITE_P(ControlConformance);

// A label without a stored font starts at the default GUI font's size, as
// the platform gives it, and takes a size as any label does.
TYPED_TEST_P(ControlConformance, ALabelWithoutAStoredFontStartsAtTheGuiFontsSize) {
  Window& w = this->Load(Plain());
  const int gui = this->d.GuiFontPoints();
  EXPECT_GT(gui, 0);
  EXPECT_EQ(w["N"].FontSize(), gui);
  EXPECT_EQ(w["A"].FontSize(), 12) << "a stored 16 pixels";
  w["N"].SetFontSize(14);
  EXPECT_EQ(w["N"].FontSize(), 14);
}

// An edit box shows its content from the start, caret and view, when it is
// first shown and whenever its content is set, shown or not.
TYPED_TEST_P(ControlConformance, AnEditBoxShowsItsContentFromTheStart) {
  if (this->LeftOutHere("an edit box's caret and view")) GTEST_SKIP() << "left out here";
  auto& d = this->d;
  Window& w = this->Load(Plain());
  const frame::GbText text = w["E"].Text();
  EXPECT_EQ(d.Caret(w, "E"), 0) << "first shown";
  EXPECT_EQ(d.TopLine(w, "E"), 0) << "first shown";
  d.CaretToEnd(w, "E");
  ASSERT_GT(d.Caret(w, "E"), 0) << "the player's Ctrl+End";
  ASSERT_GT(d.TopLine(w, "E"), 0) << "the player's Ctrl+End";
  w["E"].SetText(text);
  EXPECT_EQ(d.Caret(w, "E"), 0) << "its content set";
  EXPECT_EQ(d.TopLine(w, "E"), 0) << "its content set";

  d.CaretToEnd(w, "E");
  w["E"].SetVisible(false);
  w["E"].SetText(text);
  w["E"].SetVisible(true);
  d.TakeMessages();
  EXPECT_EQ(d.Caret(w, "E"), 0) << "its content set while hidden";
  EXPECT_EQ(d.TopLine(w, "E"), 0) << "its content set while hidden";

  // One defined hidden, first shown later.
  Window& later = this->Load(testutil::Once("PlainHidden", [](WindowDef& def) {
    def = Plain();
    def.name = "PlainHidden";
    def.handlers = {};
    for (frame::ControlDef& c : def.controls)
      if (c.name == "E") c.visible = false;
  }));
  later["E"].SetVisible(true);
  d.TakeMessages();
  EXPECT_EQ(d.Caret(later, "E"), 0) << "defined hidden, first shown later";
  EXPECT_EQ(d.TopLine(later, "E"), 0) << "defined hidden, first shown later";
}

// A press and a release on an edit box raise its events as on any other
// control (the box then takes the press as its own: the caret, the focus).
TYPED_TEST_P(ControlConformance, AnEditBoxsPressAndReleaseRaiseItsEvents) {
  Window& w = this->Load(PressedBox());
  Log().clear();
  this->Click(w, 20, 70);
  EXPECT_EQ(Log(), (Lines{"PressedBox press E 10,10 0", "PressedBox release E 10,10 0"}));
}

REGISTER_TYPED_TEST_SUITE_P(ControlConformance, ALabelWithoutAStoredFontStartsAtTheGuiFontsSize,
                            AnEditBoxShowsItsContentFromTheStart, AnEditBoxsPressAndReleaseRaiseItsEvents);

}  // namespace conformance
