#include <vector>

#include "dice/dice.h"

namespace dice {

void RollDice(frame::Window& w) {
  for (std::string_view result : main_window::kResults) w[result].SetText({});
  if (diceKind == None) {
    frame::ShowMessageBox(frame::Gb("请选择骰子的种类"), frame::kOk, frame::Gb("请选择"));
    return;
  }
  const Kind* kind = KindOf(diceKind);
  if (kind == nullptr) return;
  // Every list is read and every die drawn before any result is shown.
  std::vector<FaceList> lists;
  for (const StoredList& list : kind->lists) lists.push_back(ReadFaceList(w, list.control));
  std::vector<std::int32_t> drawn;
  for (const FaceList& faces : lists) drawn.push_back(DrawNumber(1, faces.Count()));
  for (std::size_t die = 0; die < lists.size(); ++die) w[kind->results[die]].SetText(lists[die].Face(drawn[die]));
}

}  // namespace dice
