// The four kinds of dice, as one constant table: each kind's value, the
// caption beside its marker, its marker, its face lists in draw order (the
// hidden boxes of the main window and the faces stored in them) and the
// result label each die shows in. The faces, the roll and the choice of a
// kind all read this table; the main window's definition places the
// controls it names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace dice {

enum DiceKind : std::int32_t { None = 0, Intimate = 1, Chores = 2, Outing = 3, Quarrel = 4 };

// The main window's controls the dice read and write (the rest of its
// controls are named in ui/main/main_window.h).
namespace main_window {
// The hidden face-list boxes. Their numbers do not follow the kinds':
// Chores uses 编辑框4 and Outing 编辑框3.
inline constexpr std::string_view kActionList = "编辑框1";
inline constexpr std::string_view kBodyPartList = "编辑框2";
inline constexpr std::string_view kOutingList = "编辑框3";
inline constexpr std::string_view kChoresList = "编辑框4";
inline constexpr std::string_view kQuarrelList = "编辑框5";
// The result labels, and all three in the order a roll empties them.
inline constexpr std::string_view kActionResult = "透明显示1";
inline constexpr std::string_view kBodyPartResult = "透明显示2";
inline constexpr std::string_view kOneDieResult = "透明显示3";
inline constexpr std::string_view kResults[] = {kActionResult, kBodyPartResult, kOneDieResult};
// The kind markers.
inline constexpr std::string_view kIntimateMarker = "透明情趣骰子";
inline constexpr std::string_view kChoresMarker = "透明家务骰子";
inline constexpr std::string_view kOutingMarker = "透明就餐游玩骰子";
inline constexpr std::string_view kQuarrelMarker = "透明分歧吵架道歉骰子";
}  // namespace main_window

// A face list as stored: the box that holds it and its faces (UTF-8), in
// stored order.
struct StoredList {
  std::string_view control;
  std::span<const std::string_view> faces;
};

struct Kind {
  DiceKind value;
  std::string_view caption;  // UTF-8
  std::string_view marker;
  std::span<const StoredList> lists;          // one per die, in draw order
  std::span<const std::string_view> results;  // the label of each die
};

// The four kinds, in value order.
std::span<const Kind> Kinds();

// The row of a kind, or null for None and any other value.
const Kind* KindOf(std::int32_t kind);

}  // namespace dice
