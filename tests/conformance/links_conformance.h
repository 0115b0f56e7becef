// The hyperlink box and opening addresses, on every implementation: how the
// box is drawn in its state's colour, when a press opens it, the pointer's
// shape over each kind of control, and which addresses are opened at all.
// Instantiated with the driver as FrameConformance is (frame_conformance.h).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell.h"
#include "frame_conformance.h"
#include "painted.h"

namespace conformance {

inline constexpr frame::Rgb kLinkBlue{0, 0, 255}, kLinkOver{49, 106, 197}, kLinkOpened{128, 0, 0};

inline frame::ControlDef LinkBox(const char* name, int left, const char* caption, const char* address,
                                 frame::Cursor cursor) {
  return frame::ControlDef{.name = name,
                           .kind = frame::ControlKind::HyperlinkBox,
                           .left = left,
                           .top = 88,
                           .width = 80,
                           .height = 30,
                           .text = Gb(caption),
                           .colour = kLinkBlue,
                           .cursor = cursor,
                           .address = address,
                           .overColour = kLinkOver,
                           .openedColour = kLinkOpened};
}

// The board with two hyperlink boxes below its labels (its edit box hidden,
// out of their way): L, with a web address and the cursor a definition
// gets by default (the arrow); K, with a caption wider than the box, an
// address that is no web address, and the pointing hand. And P, a label
// with the pointing hand.
inline const WindowDef& Linked() {
  return testutil::Once("Linked", [](WindowDef& d) {
    PlaceAt(d, 40, 30);
    for (frame::ControlDef& c : d.controls)
      if (c.name == "E") c.visible = false;
    frame::ControlDef hand = testutil::TestLabel("P", 150, 10, 40, 20);
    hand.cursor = frame::Cursor::PointingHand;
    d.controls.push_back(hand);
    d.controls.push_back(LinkBox("L", 10, "链接", "mibbet.example.com/FeedBack/", frame::Cursor::Arrow));
    d.controls.push_back(LinkBox("K", 100, "一二三四五六七八九十", "javascript:alert(1)", frame::Cursor::PointingHand));
  });
}
// A point over no control of Linked.
inline constexpr int kAwayX = 120, kAwayY = 45;

// How a hyperlink box's picture shows it.
struct LinkSeen {
  bool overFace = false;  // its corners in the face colour
  std::string colour;     // "normal", "over", "opened", or "none" for no clear caption
  bool centred = false;   // the caption's ink centred both ways
  bool oneLine = false;   // its ink no taller than half the box
};

inline LinkSeen Look(const Picture& p, frame::Rgb face) {
  LinkSeen seen;
  if (p.width <= 0 || p.height <= 0) return seen;
  const auto rgb = [](frame::Rgb c) { return painted::Rgb{c.r, c.g, c.b}; };
  seen.overFace = p.At(0, 0) == face && p.At(p.width - 1, p.height - 1) == face;
  std::vector<painted::Rgb> pixels;
  for (const frame::Rgb& c : p.pixels) pixels.push_back(rgb(c));
  const std::vector<painted::Rgb> candidates = {rgb(kLinkBlue), rgb(kLinkOver), rgb(kLinkOpened)};
  const char* names[] = {"normal", "over", "opened"};
  seen.colour = "none";
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (painted::ShowsOnly(pixels, rgb(face), candidates, candidates[i], 2)) seen.colour = names[i];
  // The ink: pixels far enough towards any caption colour.
  int left = p.width, right = -1, top = p.height, bottom = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (painted::Classify(rgb(p.At(x, y)), rgb(face), candidates) >= 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return seen;
  // Centred: the ink's middle within an eighth of the box of the box's.
  seen.centred = std::abs((left + right + 1) - p.width) <= p.width / 4 &&
                 std::abs((top + bottom + 1) - p.height) <= p.height / 4;
  seen.oneLine = (bottom - top + 1) * 2 <= p.height;
  return seen;
}

template <Driver D>
class LinkConformance : public FrameConformance<D> {
 protected:
  LinkSeen Seen(Window& w, const char* name) { return Look(this->d.Drawn(w, name), this->d.FaceColour()); }
  // A click over no control: the pointer leaves every control, and the
  // next press on one is no double click's second.
  void Away(Window& w) { this->Click(w, kAwayX, kAwayY); }
};

TYPED_TEST_SUITE_P(LinkConformance);

// A hyperlink box fills itself with the face colour and draws its caption
// centred on one line, in the colour of its state: the over-colour while
// the pointer is over it, the opened colour after a press the system's
// opener took, the normal colour after one both ways refused.
TYPED_TEST_P(LinkConformance, AHyperlinkBoxShowsItsStateCentredOnOneLineOverTheFaceColour) {
  if (this->LeftOutHere("a control's picture")) GTEST_SKIP() << "left out here";
  auto& d = this->d;
  Window& w = this->Load(Linked());
  const auto expect = [&](const char* when, const char* colour) {
    const LinkSeen seen = this->Seen(w, "L");
    EXPECT_TRUE(seen.overFace) << when;
    EXPECT_EQ(seen.colour, colour) << when;
    EXPECT_TRUE(seen.centred) << when;
  };
  expect("at first", "normal");
  d.Hover(w, 50, 100);
  expect("under the pointer", "over");
  d.Hover(w, kAwayX, kAwayY);
  expect("the pointer gone", "normal");
  this->Click(w, 50, 100);
  this->Away(w);
  expect("opened", "opened");
  d.OpenersSucceed(false, false);
  this->Click(w, 50, 100);
  this->Away(w);
  expect("refused both ways", "normal");

  // A caption wider than the box stays on one line, centred on the box.
  const LinkSeen wide = this->Seen(w, "K");
  EXPECT_EQ(wide.colour, "normal");
  EXPECT_TRUE(wide.oneLine);
  EXPECT_TRUE(wide.centred);
  EXPECT_TRUE(wide.overFace);
}

// The left button going down opens the address (the system's opener
// first, the registered browser when it refuses), once for a double click,
// never on the release alone, and not while the window takes no input; the
// box raises no event of the program.
TYPED_TEST_P(LinkConformance, APressOpensAHyperlinkBoxOnlyWhereTheWindowTakesInput) {
  auto& d = this->d;
  Window& w = this->Load(Linked());
  Log().clear();
  const std::string shell = "shell http://mibbet.example.com/FeedBack/";
  const std::string browser = "browser http://mibbet.example.com/FeedBack/";
  // Where the platform has no registered browser, its opener is all.
  const std::vector<std::string> refused = this->LeftOutHere("the registered browser")
                                               ? std::vector<std::string>{shell}
                                               : std::vector<std::string>{shell, browser};
  std::vector<std::string> opened = {shell};
  d.Press(w, 50, 100, kNoKey);
  EXPECT_EQ(d.Opened(), opened) << "on the press";
  d.Release(w, 50, 100, kNoKey);
  EXPECT_EQ(d.Opened(), opened) << "not again on the release";

  d.Press(w, kAwayX, kAwayY, kNoKey);
  d.Release(w, 50, 100, kNoKey);
  EXPECT_EQ(d.Opened(), opened) << "a release alone";

  d.OpenersSucceed(false, true);
  this->Click(w, 50, 100);
  opened.insert(opened.end(), refused.begin(), refused.end());
  EXPECT_EQ(d.Opened(), opened) << "the registered browser once the opener refused";

  this->Away(w);
  d.DoubleClick(w, 50, 100);
  opened.insert(opened.end(), refused.begin(), refused.end());
  EXPECT_EQ(d.Opened(), opened) << "a double click opens once";

  d.WithBoxUp([] { frame::ShowMessageBox(Gb("等一下")); }, [&] { this->Click(w, 50, 100); });
  EXPECT_EQ(d.Opened(), opened) << "while a task-modal box is up";

  this->Click(w, 140, 100);
  EXPECT_EQ(d.Opened(), opened) << "an address that is no web address";
  EXPECT_EQ(Log(), Lines{}) << "a hyperlink box raises nothing";
}

// The pointer takes the shape the definition gives a control, over a label
// or a hyperlink box alike; over an edit box it is the text cursor.
TYPED_TEST_P(LinkConformance, ThePointerTakesTheShapeTheDefinitionGives) {
  if (this->LeftOutHere("the pointer's shape")) GTEST_SKIP() << "left out here";
  auto& d = this->d;
  Window& w = this->Load(Linked());
  EXPECT_EQ(d.CursorAt(w, 15, 15), frame::PointerShape::Arrow) << "a label";
  EXPECT_EQ(d.CursorAt(w, 155, 15), frame::PointerShape::PointingHand) << "a label with the hand";
  EXPECT_EQ(d.CursorAt(w, 50, 100), frame::PointerShape::Arrow) << "a hyperlink box with the arrow";
  EXPECT_EQ(d.CursorAt(w, 140, 100), frame::PointerShape::PointingHand) << "a hyperlink box with the hand";
  Window& boxed = this->Load(testutil::First());
  EXPECT_EQ(d.CursorAt(boxed, 50, 80), frame::PointerShape::Text) << "an edit box";
}

// Only web addresses reach the system: http and https with a host, mailto,
// and a bare host name as http; anything else is refused, named on stderr,
// and fails at once.
TYPED_TEST_P(LinkConformance, OnlyWebAddressesAreOpened) {
  auto& d = this->d;
  const struct {
    const char* address;
    const char* opened;  // "" for refused
  } cases[] = {
      {"mibbet.example.com", "http://mibbet.example.com"},
      {"https://example.com/a", "https://example.com/a"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"/tmp/a://b", ""},
      {"example.com/a://b", ""},
      {"ftp://example.com", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const std::vector<std::string> before = d.Opened();
    std::vector<bool> outcomes;
    ::testing::internal::CaptureStderr();
    frame::shell::OpenAddress(c.address, [&](bool ok) { outcomes.push_back(ok); });
    d.TakeMessages();
    const std::string said = ::testing::internal::GetCapturedStderr();
    const bool web = *c.opened != '\0';
    std::vector<std::string> expected = before;
    if (web) expected.push_back(std::string("shell ") + c.opened);
    EXPECT_EQ(d.Opened(), expected);
    EXPECT_EQ(outcomes, std::vector<bool>{web});
    if (web) EXPECT_EQ(said, "");
    else
      EXPECT_EQ(said, std::string("dorvessa: not opening \"") + c.address +
                          "\": only http, https and mailto addresses are opened\n");
  }
}

REGISTER_TYPED_TEST_SUITE_P(LinkConformance, AHyperlinkBoxShowsItsStateCentredOnOneLineOverTheFaceColour,
                            APressOpensAHyperlinkBoxOnlyWhereTheWindowTakesInput,
                            ThePointerTakesTheShapeTheDefinitionGives, OnlyWebAddressesAreOpened);

}  // namespace conformance
