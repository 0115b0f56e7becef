// Points of the main window's client area and what a left click there does:
// the one table the tests of stacking, of choosing the kind and of what a
// press reaches share, on every platform (no toolkit types).
#pragma once

#include <ostream>
#include <string_view>

#include "app/geometry.h"
#include "app/loaded_window.h"
#include "dice/dice.h"
#include "ui/main/main_window.h"

namespace testutil {

namespace names = ui::main_window;

enum class Effect { Kind, Roll, Blog, Forum, Nothing };

struct MainWindowPoint {
  const char* what;
  frame::Point at;  // in the definition's pixels
  // The control that takes the press: the topmost one there. Empty where it
  // is the client area itself, or a result label whose visibility depends
  // on the kind chosen.
  std::string_view topmost;
  Effect effect;
  int kind = dice::None;  // for Effect::Kind
};
inline void PrintTo(const MainWindowPoint& p, std::ostream* os) { *os << p.what; }

inline const MainWindowPoint kMainWindowPoints[] = {
    // The markers, and the captions that overlap them.
    {"IntimateMarker", {0, 8}, names::kIntimateMarker, Effect::Kind, dice::Intimate},
    {"IntimateMarkerLeft", {5, 20}, names::kIntimateMarker, Effect::Kind, dice::Intimate},
    {"IntimateMarkerMiddle", {10, 20}, names::kIntimateMarker, Effect::Kind, dice::Intimate},
    {"IntimateMarkerBelowItsCaption", {26, 30}, names::kIntimateMarker, Effect::Kind, dice::Intimate},
    {"IntimateCaptionOverItsMarker", {24, 12}, names::kIntimateCaption, Effect::Nothing},
    {"IntimateCaptionOverItsMarkerMiddle", {26, 20}, names::kIntimateCaption, Effect::Nothing},
    {"IntimateCaptionOverItsMarkerEnd", {28, 27}, names::kIntimateCaption, Effect::Nothing},
    {"IntimateCaption", {50, 20}, names::kIntimateCaption, Effect::Nothing},
    {"ChoresMarker", {97, 27}, names::kChoresMarker, Effect::Kind, dice::Chores},
    {"ChoresMarkerMiddle", {90, 20}, names::kChoresMarker, Effect::Kind, dice::Chores},
    {"ChoresCaption", {120, 20}, names::kChoresCaption, Effect::Nothing},
    {"OutingMarker", {153, 9}, names::kOutingMarker, Effect::Kind, dice::Outing},
    {"OutingMarkerMiddle", {160, 20}, names::kOutingMarker, Effect::Kind, dice::Outing},
    {"OutingCaptionOverItsMarker", {166, 12}, names::kOutingCaption, Effect::Nothing},
    {"OutingCaptionOverItsMarkerMiddle", {169, 15}, names::kOutingCaption, Effect::Nothing},
    {"OutingCaptionOverItsMarkerEnd", {171, 27}, names::kOutingCaption, Effect::Nothing},
    {"OutingCaption", {200, 20}, names::kOutingCaption, Effect::Nothing},
    // The strip of 就餐游玩骰子's caption under the Quarrel marker.
    {"QuarrelMarkerTopLeftCorner", {250, 8}, names::kQuarrelMarker, Effect::Kind, dice::Quarrel},
    {"QuarrelMarkerOverOutingCaption", {251, 20}, names::kQuarrelMarker, Effect::Kind, dice::Quarrel},
    {"QuarrelMarkerOverOutingCaptionHigh", {252, 15}, names::kQuarrelMarker, Effect::Kind, dice::Quarrel},
    {"QuarrelMarkerBottom", {252, 31}, names::kQuarrelMarker, Effect::Kind, dice::Quarrel},
    {"QuarrelMarkerMiddle", {258, 20}, names::kQuarrelMarker, Effect::Kind, dice::Quarrel},
    {"QuarrelMarker", {265, 31}, names::kQuarrelMarker, Effect::Kind, dice::Quarrel},
    {"QuarrelCaption", {300, 20}, names::kQuarrelCaption, Effect::Nothing},
    // The roll button and the result labels.
    {"RollButton", {176, 140}, names::kRollButton, Effect::Roll},
    {"RollButtonCorner", {128, 120}, names::kRollButton, Effect::Roll},
    {"OneDieSlot", {100, 60}, {}, Effect::Nothing},
    {"ResultSlots", {140, 75}, {}, Effect::Nothing},
    {"SecondIntimateSlotEnd", {300, 75}, {}, Effect::Nothing},
    {"Background", {60, 200}, {}, Effect::Nothing},
    // The links, the logo and the hint.
    {"BlogLink", {20, 265}, names::kBlogLink, Effect::Blog},
    {"ForumLink", {200, 260}, names::kForumLink, Effect::Forum},
    {"ForumLinkTopLeftCorner", {137, 244}, names::kForumLink, Effect::Forum},
    {"ForumLinkBottomRightCorner", {287, 290}, names::kForumLink, Effect::Forum},
    {"ForumLinkOverTheBlogLink", {140, 265}, names::kForumLink, Effect::Forum},
    {"ForumLinkOverTheLogo", {270, 260}, names::kForumLink, Effect::Forum},
    {"ForumLinkOverTheLogoTop", {280, 250}, names::kForumLink, Effect::Forum},
    {"ForumLinkOverTheHint", {200, 285}, names::kForumLink, Effect::Forum},
    {"Logo", {320, 265}, names::kLogo, Effect::Nothing},
    {"LogoBesideTheForumLink", {300, 260}, names::kLogo, Effect::Nothing},
    {"Hint", {50, 290}, names::kHint, Effect::Nothing},
    {"HintOverTheLogo", {300, 280}, names::kHint, Effect::Nothing},
};

}  // namespace testutil
