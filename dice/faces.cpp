/*
 * Keeps the chosen dice kind and turns face-list text into faces. SplitFaces cuts code-page-936
 * text at each CR LF that starts on a character boundary, and ReadFaceList feeds it a window
 * control's content. FaceList hands faces out by 1-based number, which DrawNumber picks using the
 * shared Rand sequence that SeedGenerator restarts. StoredListText joins a kind's stored faces
 * back into CR LF text for a control.
 */
#include "dice/dice.h"

namespace dice {

// RollDice only prompts for a kind while this stays None.
std::int32_t diceKind = None;

namespace {
constexpr std::string_view kSeparator = "\r\n";

// Copies `text` into a new face, reporting a failed allocation with its size.
frame::GbText MakeFace(std::string_view text) {
  try {
    return frame::GbText(text);
  } catch (const std::bad_alloc&) {
    throw frame::AllocationFailure(text.size() + 1);
  }
}
}  // namespace

const frame::GbText& FaceList::Face(std::int32_t number) const {
  // Numbers are 1-based: zero or less is fatal with code 4, past Count with code 1.
  if (number < 1) frame::FatalError(frame::Gb("数组成员引用下标必须大于等于1"), 4);
  if (number > Count()) frame::FatalError(frame::Gb("数组成员引用下标超出定义范围"), 1);
  return faces_[static_cast<std::size_t>(number - 1)];
}

FaceList SplitFaces(std::string_view text) {
  std::vector<frame::GbText> faces;
  const std::size_t n = text.size();
  std::size_t start = 0;
  std::size_t pos = 0;
  auto push = [&](std::string_view face) {
    try {
      faces.push_back(MakeFace(face));
    } catch (const frame::AllocationFailure&) {
      throw;
    } catch (const std::bad_alloc&) {
      // A growth failure reports the vector's size after the push.
      throw frame::AllocationFailure((faces.size() + 1) * sizeof(frame::GbText));
    }
  };
  // Loops while a whole separator still fits. For "a\r\nb", pos 1 matches, "a" is pushed and start
  // becomes 3; at pos 3 only one byte remains, so the loop ends and "b" is pushed below.
  while (n - pos >= kSeparator.size()) {
    if (text.substr(pos, kSeparator.size()) == kSeparator) {
      push(text.substr(start, pos - start));
      pos += kSeparator.size();
      start = pos;
    } else if (static_cast<unsigned char>(text[pos]) >= 0x80) {
      // Skipping the trail byte keeps a trail byte equal to '\r' from starting a separator; the
      // loop test guarantees pos + 2 ≤ n here.
      pos += 2;  // a two-byte character: never split inside it
    } else {
      ++pos;
    }
  }
  // Text ending in a CR LF adds no empty last face, and empty text gives no faces.
  if (start < n) push(text.substr(start));
  return FaceList(std::move(faces));
}

FaceList ReadFaceList(frame::Window& window, std::string_view control) {
  const frame::GbText content = window[control].Text();
  return SplitFaces(content);
}

std::int32_t DrawNumber(std::int32_t lower, std::int32_t upper) {
  // Negative bounds clamp to 0 and reversed bounds swap. For (1, 6), width is 5 and r % 6 yields 1
  // to 6.
  std::int64_t a = lower < 0 ? 0 : lower;
  std::int64_t b = upper < 0 ? 0 : upper;
  if (a > b) std::swap(a, b);
  if (a == b) return static_cast<std::int32_t>(a);
  std::int64_t width = b - a;
  if (width > 2147483646) width = 2147483646;
  std::int64_t r = Rand();
  return static_cast<std::int32_t>(a + r % (width + 1));
}

std::uint32_t SeedGenerator() {
  static std::int32_t counter = 0;
  const std::uint32_t seed = frame::TickCount() + static_cast<std::uint32_t>(counter);
  // Adding the seed's low byte plus 100 makes two calls within one tick seed differently.
  counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + (seed & 0xFF) + 100);
  Srand(seed);
  return seed;
}

const std::vector<StoredList>& StoredLists() {
  // Built once, on the first call, with the lists in kind order.
  static const std::vector<StoredList> lists = [] {
    std::vector<StoredList> all;
    for (const Kind& kind : Kinds()) all.insert(all.end(), kind.lists.begin(), kind.lists.end());
    return all;
  }();
  return lists;
}

frame::GbText StoredListText(std::string_view control) {
  for (const StoredList& list : StoredLists()) {
    if (list.control != control) continue;
    std::string joined;
    for (std::size_t i = 0; i < list.faces.size(); ++i) {
      if (i > 0) joined += kSeparator;
      joined += list.faces[i];
    }
    return frame::Gb(joined);
  }
  // An unknown control is fatal with code 0.
  frame::FatalError(frame::Gb("没有名为 " + std::string(control) + " 的骰子面表"), 0);
}

}  // namespace dice
