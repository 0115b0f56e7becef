// The roll over a stand-in window: which boxes it reads, which draws it
// makes, what it shows, and what an emptied face-list box does. No toolkit:
// the message box is recorded and fatal errors are reported on stderr
// (fake_platform.h). The roll against the real main window is tested in
// main_window_test.cpp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "dice/dice.h"
#include "fake_platform.h"

using frame::Gb;
using frame::GbText;
namespace names = dice::main_window;

namespace {

// A stand-in for the main window that records, in order, every read of a
// control's text and every caption set.
class RecordingWindow final : public frame::Window {
 public:
  class Box final : public frame::Control {
   public:
    Box(RecordingWindow& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    GbText Text() const override {
      owner_.log.push_back("read " + name_);
      return text;
    }
    void SetText(const GbText& t) override {
      owner_.log.push_back("set " + name_ + "=" + frame::Utf8(t));
      text = t;
    }
    bool Visible() const override { return true; }
    void SetVisible(bool) override { owner_.log.push_back("visibility " + name_); }
    int Width() const override { return 0; }
    void SetWidth(int) override {}
    int Height() const override { return 0; }
    void SetHeight(int) override {}
    int FontSize() const override { return 0; }
    void SetFontSize(int) override {}
    GbText text;

   private:
    RecordingWindow& owner_;
    std::string name_;
  };

  RecordingWindow() {
    for (std::string_view name : names::kResults) Add(std::string(name), Gb("旧结果"));
    for (const dice::StoredList& list : dice::StoredLists())
      Add(std::string(list.control), dice::StoredListText(list.control));
  }
  const frame::WindowDef& Definition() const override { return def_; }
  frame::Control& operator[](std::string_view name) override {
    auto it = boxes_.find(std::string(name));
    if (it == boxes_.end()) {
      ADD_FAILURE() << "no control " << name;
      it = boxes_.find(std::string(names::kActionResult));
    }
    return *it->second;
  }
  int Width() const override { return 0; }
  int Height() const override { return 0; }

  Box& At(std::string_view name) { return *boxes_.at(std::string(name)); }
  std::vector<std::string> log;

 private:
  void Add(const std::string& name, GbText text) {
    boxes_[name] = std::make_unique<Box>(*this, name);
    boxes_[name]->text = std::move(text);
  }
  frame::WindowDef def_;
  std::map<std::string, std::unique_ptr<Box>> boxes_;
};

using testutil::SeedWithParity;
using testutil::ValuesAfter;

// The lines RecordingWindow logs.
std::string Read(std::string_view box) { return "read " + std::string(box); }
std::string Set(std::string_view label, const std::string& text) { return "set " + std::string(label) + "=" + text; }

const std::vector<std::string> kClears = {Set(names::kActionResult, ""), Set(names::kBodyPartResult, ""),
                                          Set(names::kOneDieResult, "")};

std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

class Roll : public ::testing::Test {
 protected:
  void TearDown() override { dice::diceKind = dice::None; }
};

TEST_F(Roll, WithoutAKindEmptiesTheResultsAndAsksForOne) {
  RecordingWindow w;
  dice::diceKind = dice::None;
  const int before = ValuesAfter(5, 1)[0];
  dice::Srand(5);
  testutil::FakePlatform recorder;
  dice::RollDice(w);
  // One plain box (a single OK button, no icon, task-modal) with this title.
  EXPECT_EQ(recorder.boxes, (std::vector<testutil::RecordedBox>{{"请选择骰子的种类", "请选择", frame::kOk}}));
  EXPECT_EQ(w.log, kClears) << "no list is read";
  EXPECT_EQ(dice::Rand(), before) << "nothing is drawn";
}

struct OneDie {
  dice::DiceKind kind;
  std::string_view box;
};
void PrintTo(const OneDie& c, std::ostream* os) { *os << "kind " << c.kind << " from " << c.box; }

class RollOneDie : public Roll, public ::testing::WithParamInterface<OneDie> {};

TEST_P(RollOneDie, DrawsAFaceOfItsBoxIntoTheThirdResult) {
  const OneDie& c = GetParam();
  const std::vector<std::string> faces = testutil::StoredFaces(c.box);
  ASSERT_FALSE(faces.empty());
  dice::diceKind = c.kind;
  for (unsigned seed : {1u, 2u, 3u, 77u, 31337u}) {
    RecordingWindow w;
    const int r = ValuesAfter(seed, 1)[0];
    dice::Srand(seed);
    dice::RollDice(w);
    const std::string face = faces[static_cast<std::size_t>(r) % faces.size()];
    EXPECT_EQ(w.log, Then(kClears, {Read(c.box), Set(names::kOneDieResult, face)})) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RollOneDie,
                         ::testing::Values(OneDie{dice::Chores, names::kChoresList},
                                           OneDie{dice::Outing, names::kOutingList},
                                           OneDie{dice::Quarrel, names::kQuarrelList}));

TEST_F(Roll, IntimateReadsBothListsDrawsActionThenPartThenShowsBoth) {
  const std::vector<std::string> actions = testutil::StoredFaces(names::kActionList);
  const std::vector<std::string> parts = testutil::StoredFaces(names::kBodyPartList);
  dice::diceKind = dice::Intimate;
  int checked = 0;
  for (unsigned seed = 1; checked < 5; ++seed) {
    const std::vector<int> r = ValuesAfter(seed, 2);
    // Only seeds whose two draws differ show which draw went where.
    if (r[0] % 9 == r[1] % 9) continue;
    ++checked;
    RecordingWindow w;
    dice::Srand(seed);
    dice::RollDice(w);
    EXPECT_EQ(w.log, Then(kClears, {Read(names::kActionList), Read(names::kBodyPartList),
                                    Set(names::kActionResult, actions[static_cast<std::size_t>(r[0] % 9)]),
                                    Set(names::kBodyPartResult, parts[static_cast<std::size_t>(r[1] % 9)])}))
        << "seed " << seed;
  }
}

TEST_F(Roll, ReadsTheBoxAsItIsNow) {
  RecordingWindow w;
  dice::diceKind = dice::Chores;
  w.At(names::kChoresList).text = Gb("只此一面");
  const int untouched = ValuesAfter(8, 1)[0];
  dice::Srand(8);
  dice::RollDice(w);
  EXPECT_EQ(frame::Utf8(w.At(names::kOneDieResult).text), "只此一面");
  EXPECT_EQ(dice::Rand(), untouched) << "a one-face list needs no draw";

  // A trailing CR LF adds no face; an empty line in the middle is a face.
  w.At(names::kChoresList).text = Gb("甲\r\n\r\n丙\r\n");
  const std::string expected[] = {"甲", "", "丙"};
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    const int r = ValuesAfter(seed, 1)[0];
    dice::Srand(seed);
    dice::RollDice(w);
    EXPECT_EQ(frame::Utf8(w.At(names::kOneDieResult).text), expected[r % 3]) << "seed " << seed;
  }
}

// ---- An emptied box ----

#if GTEST_HAS_DEATH_TEST
struct Emptied {
  dice::DiceKind kind;
  std::string_view box;
  int nth;     // which draw of the roll uses the emptied box
  int parity;  // of that draw's generator value
  int code;
  const char* message;
};
void PrintTo(const Emptied& c, std::ostream* os) {
  *os << "kind " << c.kind << ", " << c.box << " empty, draw " << c.nth << (c.parity ? " odd" : " even");
}

constexpr const char* kBelowOne = "数组成员引用下标必须大于等于1";
constexpr const char* kAboveCount = "数组成员引用下标超出定义范围";

class EmptiedBoxDeathTest : public Roll, public ::testing::WithParamInterface<Emptied> {};

// The draw from 1 to 0 becomes a draw from 0 to 1: an even value gives face
// 0, an odd one face 1 of a list that has none.
TEST_P(EmptiedBoxDeathTest, IsFatal) {
  const Emptied& c = GetParam();
  const unsigned seed = SeedWithParity(c.nth, c.parity);
  EXPECT_EXIT(
      {
        RecordingWindow w;
        w.At(c.box).text.clear();
        dice::diceKind = c.kind;
        dice::Srand(seed);
        dice::RollDice(w);
      },
      ::testing::ExitedWithCode(testutil::kFatalStatus), testutil::ReportPattern(c.message, c.code));
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptiedBoxDeathTest,
                         ::testing::Values(Emptied{dice::Chores, names::kChoresList, 1, 0, 4, kBelowOne},
                                           Emptied{dice::Chores, names::kChoresList, 1, 1, 1, kAboveCount},
                                           Emptied{dice::Outing, names::kOutingList, 1, 0, 4, kBelowOne},
                                           Emptied{dice::Quarrel, names::kQuarrelList, 1, 1, 1, kAboveCount},
                                           Emptied{dice::Intimate, names::kActionList, 1, 0, 4, kBelowOne},
                                           Emptied{dice::Intimate, names::kActionList, 1, 1, 1, kAboveCount},
                                           Emptied{dice::Intimate, names::kBodyPartList, 2, 0, 4, kBelowOne},
                                           Emptied{dice::Intimate, names::kBodyPartList, 2, 1, 1, kAboveCount}));
#endif

}  // namespace
