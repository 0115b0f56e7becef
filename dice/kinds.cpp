/*
 * Stores each kind's default faces as constant UTF-8 lists and builds the kinds table from them.
 * Each list is paired with the hidden box that holds it, and each kind carries its caption,
 * marker, lists and result labels. Kinds returns the whole table, and KindOf finds one row.
 */
#include "dice/kinds.h"

namespace dice {
namespace {

using namespace main_window;

constexpr std::string_view kActions[] = {"舔", "揉", "亲吻", "捏", "咬", "发痒", "打", "吹", "吸"};
constexpr std::string_view kBodyParts[] = {"嘴唇", "耳朵", "颈部", "脚趾", "咪咪", "大腿", "屁屁", "肚脐", "任人宰割"};
constexpr std::string_view kChores[] = {"捏肩膀", "揉脚丫", "呆着",   "做饭",           "擦地板",
                                        "买菜",   "洗碗",   "洗衣服", "男方听女方指挥", "女方听男方指挥"};
constexpr std::string_view kOutings[] = {"女决定", "男决定", "吃西餐", "呆在家", "逛逛街",
                                         "看电影", "吃中餐", "逛公园", "游乐场", "动物园"};
constexpr std::string_view kQuarrels[] = {
    "听男方的", "听女方的", "再来一次", "男方道歉", "女方道歉", "男方给女方买礼物并道歉", "女方给男方买礼物并道歉"};

// The action list comes before the body-part list, which matches the order of kTwoDice's labels,
// so each die shows its face in its own label.
constexpr StoredList kIntimateLists[] = {{kActionList, kActions}, {kBodyPartList, kBodyParts}};
constexpr StoredList kChoresLists[] = {{kChoresList, kChores}};
constexpr StoredList kOutingLists[] = {{kOutingList, kOutings}};
constexpr StoredList kQuarrelLists[] = {{kQuarrelList, kQuarrels}};

constexpr std::string_view kTwoDice[] = {kActionResult, kBodyPartResult};
constexpr std::string_view kOneDie[] = {kOneDieResult};

constexpr Kind kKinds[] = {
    {Intimate, "情趣骰子", kIntimateMarker, kIntimateLists, kTwoDice},
    {Chores, "家务骰子", kChoresMarker, kChoresLists, kOneDie},
    {Outing, "就餐游玩骰子", kOutingMarker, kOutingLists, kOneDie},
    {Quarrel, "分歧吵架道歉骰子", kQuarrelMarker, kQuarrelLists, kOneDie},
};

}  // namespace

std::span<const Kind> Kinds() { return kKinds; }

// Searches the table in order and returns null for None or any value not in it, and RollDice then
// shows nothing.
const Kind* KindOf(std::int32_t kind) {
  for (const Kind& k : kKinds)
    if (k.value == kind) return &k;
  return nullptr;
}

}  // namespace dice
