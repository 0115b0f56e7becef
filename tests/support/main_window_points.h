// Points of the main window's client area and what a left click there does:
// the one table the tests of stacking, of choosing the kind and of what a
// press reaches share.
#pragma once

#include <QPoint>

#include <ostream>

#include "dice/dice.h"

namespace testutil {

enum class Effect { Kind, Roll, Blog, Forum, Nothing };

struct MainWindowPoint {
  const char* what;
  QPoint at;
  // The control that takes the press: the topmost one there. Null where it
  // is the client area itself, or a result label whose visibility depends
  // on the kind chosen.
  const char* topmost;
  Effect effect;
  int kind = dice::None;  // for Effect::Kind
};
inline void PrintTo(const MainWindowPoint& p, std::ostream* os) { *os << p.what; }

inline const MainWindowPoint kMainWindowPoints[] = {
    // The markers, and the captions that overlap them.
    {"IntimateMarker", {0, 8}, "透明情趣骰子", Effect::Kind, dice::Intimate},
    {"IntimateMarkerLeft", {5, 20}, "透明情趣骰子", Effect::Kind, dice::Intimate},
    {"IntimateMarkerMiddle", {10, 20}, "透明情趣骰子", Effect::Kind, dice::Intimate},
    {"IntimateMarkerBelowItsCaption", {26, 30}, "透明情趣骰子", Effect::Kind, dice::Intimate},
    {"IntimateCaptionOverItsMarker", {24, 12}, "透明标签1", Effect::Nothing},
    {"IntimateCaptionOverItsMarkerMiddle", {26, 20}, "透明标签1", Effect::Nothing},
    {"IntimateCaptionOverItsMarkerEnd", {28, 27}, "透明标签1", Effect::Nothing},
    {"IntimateCaption", {50, 20}, "透明标签1", Effect::Nothing},
    {"ChoresMarker", {97, 27}, "透明家务骰子", Effect::Kind, dice::Chores},
    {"ChoresMarkerMiddle", {90, 20}, "透明家务骰子", Effect::Kind, dice::Chores},
    {"ChoresCaption", {120, 20}, "透明", Effect::Nothing},
    {"OutingMarker", {153, 9}, "透明就餐游玩骰子", Effect::Kind, dice::Outing},
    {"OutingMarkerMiddle", {160, 20}, "透明就餐游玩骰子", Effect::Kind, dice::Outing},
    {"OutingCaptionOverItsMarker", {166, 12}, "透明标签2", Effect::Nothing},
    {"OutingCaptionOverItsMarkerMiddle", {169, 15}, "透明标签2", Effect::Nothing},
    {"OutingCaptionOverItsMarkerEnd", {171, 27}, "透明标签2", Effect::Nothing},
    {"OutingCaption", {200, 20}, "透明标签2", Effect::Nothing},
    // The strip of 就餐游玩骰子's caption under the Quarrel marker.
    {"QuarrelMarkerTopLeftCorner", {250, 8}, "透明分歧吵架道歉骰子", Effect::Kind, dice::Quarrel},
    {"QuarrelMarkerOverOutingCaption", {251, 20}, "透明分歧吵架道歉骰子", Effect::Kind, dice::Quarrel},
    {"QuarrelMarkerOverOutingCaptionHigh", {252, 15}, "透明分歧吵架道歉骰子", Effect::Kind, dice::Quarrel},
    {"QuarrelMarkerBottom", {252, 31}, "透明分歧吵架道歉骰子", Effect::Kind, dice::Quarrel},
    {"QuarrelMarkerMiddle", {258, 20}, "透明分歧吵架道歉骰子", Effect::Kind, dice::Quarrel},
    {"QuarrelMarker", {265, 31}, "透明分歧吵架道歉骰子", Effect::Kind, dice::Quarrel},
    {"QuarrelCaption", {300, 20}, "透明标签4", Effect::Nothing},
    // The roll button and the result labels.
    {"RollButton", {176, 140}, "透明按钮", Effect::Roll},
    {"RollButtonCorner", {128, 120}, "透明按钮", Effect::Roll},
    {"OneDieSlot", {100, 60}, nullptr, Effect::Nothing},
    {"ResultSlots", {140, 75}, nullptr, Effect::Nothing},
    {"SecondIntimateSlotEnd", {300, 75}, nullptr, Effect::Nothing},
    {"Background", {60, 200}, nullptr, Effect::Nothing},
    // The links, the logo and the hint.
    {"BlogLink", {20, 265}, "透明标签3", Effect::Blog},
    {"ForumLink", {200, 260}, "透明标签6", Effect::Forum},
    {"ForumLinkTopLeftCorner", {137, 244}, "透明标签6", Effect::Forum},
    {"ForumLinkBottomRightCorner", {287, 290}, "透明标签6", Effect::Forum},
    {"ForumLinkOverTheBlogLink", {140, 265}, "透明标签6", Effect::Forum},
    {"ForumLinkOverTheLogo", {270, 260}, "透明标签6", Effect::Forum},
    {"ForumLinkOverTheLogoTop", {280, 250}, "透明标签6", Effect::Forum},
    {"ForumLinkOverTheHint", {200, 285}, "透明标签6", Effect::Forum},
    {"Logo", {320, 265}, "图片框1", Effect::Nothing},
    {"LogoBesideTheForumLink", {300, 260}, "图片框1", Effect::Nothing},
    {"Hint", {50, 290}, "透明标签5", Effect::Nothing},
    {"HintOverTheLogo", {300, 280}, "透明标签5", Effect::Nothing},
};

}  // namespace testutil
