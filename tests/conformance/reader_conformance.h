// What a screen reader gets, on every implementation: each control's role,
// name and states in the frame's reading order, and what its activation of
// a control does. Instantiated with the driver as FrameConformance is
// (frame_conformance.h).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frame_conformance.h"
#include "links_conformance.h"

namespace conformance {

inline void PrintTo(const Read& r, std::ostream* os) {
  *os << r.role << " \"" << r.name << "\"" << (r.checked ? " checked" : "") << (r.visited ? " visited" : "");
}

// Controls defined in an order a reader must not follow, over three lines:
// a check box named by the caption beside it, and that caption; a link
// label and a hyperlink box; a push button, a text box and a plain label.
// Beside them what a reader is not given: an empty label, a hidden one, a
// picture nothing names, and a store kept from assistive technology.
inline const WindowDef& Readable() {
  return testutil::Once("Readable", [](WindowDef& d) {
    PlaceAt(d, 40, 30);
    using frame::AccessibleRole;
    using frame::ControlDef;
    ControlDef marker = testutil::TestLabel("Marker", 10, 10, 16, 16);
    marker.text = Gb("□");
    marker.accessibility = {AccessibleRole::CheckBox, "Caption", Gb("■")};
    ControlDef caption = testutil::TestLabel("Caption", 30, 12, 50, 16);
    caption.text = Gb("选项");
    ControlDef go = testutil::TestLabel("Go", 10, 80, 60, 20);
    go.text = Gb("开始");
    go.accessibility.role = AccessibleRole::PushButton;
    ControlDef blog = testutil::TestLabel("Blog", 10, 45, 60, 20);
    blog.text = Gb("博客");
    blog.accessibility.role = AccessibleRole::Link;
    ControlDef hint = testutil::TestLabel("Hint", 140, 82, 50, 16);
    hint.text = Gb("提示");
    ControlDef empty = testutil::TestLabel("Empty", 100, 10, 40, 20);
    empty.text = "";
    ControlDef hidden = testutil::TestLabel("Hidden", 140, 10, 40, 20);
    hidden.visible = false;
    ControlDef store{.name = "Store",
                     .kind = frame::ControlKind::EditBox,
                     .left = 150,
                     .top = 40,
                     .width = 30,
                     .height = 20,
                     .text = Gb("存"),
                     .accessibility = {.role = AccessibleRole::None}};
    ControlDef picture{.name = "Logo",
                       .kind = frame::ControlKind::PictureBox,
                       .left = 100,
                       .top = 40,
                       .width = 20,
                       .height = 10,
                       .picture = ":/pictures/logo.jpg"};
    ControlDef text{.name = "Text",
                    .kind = frame::ControlKind::EditBox,
                    .left = 80,
                    .top = 80,
                    .width = 50,
                    .height = 20};
    ControlDef link = LinkBox("L", 80, "链接", "mibbet.example.com/FeedBack/", frame::Cursor::PointingHand);
    link.top = 40;
    link.height = 30;
    d.controls = {go, hint, store, text, link, picture, hidden, blog, empty, caption, marker};
    d.handlers = {{"Marker", frame::Event::LeftPressed,
                   [](Window& w, const frame::EventArgs&) { w["Marker"].SetText(Gb("■")); }},
                  {"Go", frame::Event::LeftPressed, testutil::Record("Readable press Go")},
                  {"Go", frame::Event::LeftReleased, testutil::Record("Readable release Go")},
                  {"Blog", frame::Event::LeftPressed, testutil::Record("Readable press Blog")}};
  });
}

template <Driver D>
class ReaderConformance : public FrameConformance<D> {};

TYPED_TEST_SUITE_P(ReaderConformance);

// By lines from the top, and from the left within a line; a check box named
// by its caption and checked while it shows its checked caption; an opened
// hyperlink box visited.
TYPED_TEST_P(ReaderConformance, AScreenReaderReadsRolesNamesAndStatesInReadingOrder) {
  auto& d = this->d;
  Window& w = this->Load(Readable());
  std::vector<Read> expected = {
      {"check box", "选项"},   {"label", "选项"}, {"link", "博客"},  {"link", "链接"},
      {"push button", "开始"}, {"text box", ""},  {"label", "提示"},
  };
  EXPECT_EQ(d.ScreenReader(w), expected);

  this->Click(w, 15, 15);  // the marker
  expected[0].checked = true;
  EXPECT_EQ(d.ScreenReader(w), expected);

  if (this->LeftOutHere("the visited state")) return;
  this->Click(w, 100, 50);  // the hyperlink box, its address opened
  expected[3].visited = true;
  EXPECT_EQ(d.ScreenReader(w), expected);
}

// A screen reader's activation of a control that takes presses is a press
// and a release at its middle (a hyperlink box's press opens it); a control
// that takes none, and any control while the window takes no input, does
// nothing.
TYPED_TEST_P(ReaderConformance, AScreenReadersActivationIsAPressAndAReleaseAtTheMiddle) {
  auto& d = this->d;
  Window& w = this->Load(Readable());
  Log().clear();
  d.ActivateForScreenReader(w, "Go");
  EXPECT_EQ(Log(), (Lines{"Readable press Go 30,10 0", "Readable release Go 30,10 0"}));
  d.ActivateForScreenReader(w, "Marker");
  EXPECT_EQ(frame::Utf8(w["Marker"].Text()), "■");
  d.ActivateForScreenReader(w, "L");
  EXPECT_EQ(d.Opened(), std::vector<std::string>{"shell http://mibbet.example.com/FeedBack/"});

  Log().clear();
  d.ActivateForScreenReader(w, "Hint");
  d.WithBoxUp([] { frame::ShowMessageBox(Gb("等一下")); }, [&] { d.ActivateForScreenReader(w, "Go"); });
  d.TakeMessages();
  EXPECT_EQ(Log(), Lines{});
}

REGISTER_TYPED_TEST_SUITE_P(ReaderConformance, AScreenReaderReadsRolesNamesAndStatesInReadingOrder,
                            AScreenReadersActivationIsAPressAndAReleaseAtTheMiddle);

}  // namespace conformance
