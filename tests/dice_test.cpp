// The face lists, the split at CR LF, face access, the random draw and the
// seeding. No toolkit: fatal errors are reported on stderr (fake_platform.h).
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "dice/dice.h"
#include "fake_platform.h"

using frame::Gb;

namespace {

std::vector<std::string> Utf8Faces(const dice::FaceList& list) {
  std::vector<std::string> out;
  for (const auto& f : list.Faces()) out.push_back(frame::Utf8(f));
  return out;
}

// The one place the tests spell out the kinds and the names of the main
// window's controls the dice use; everything else refers to the table.
TEST(Kinds, AreTheGamesFourKinds) {
  struct Row {
    int value;
    std::string caption, marker;
    std::vector<std::pair<std::string, int>> lists;  // box and face count, in draw order
    std::vector<std::string> results;
  };
  const Row expected[] = {
      {1, "情趣骰子", "透明情趣骰子", {{"编辑框1", 9}, {"编辑框2", 9}}, {"透明显示1", "透明显示2"}},
      {2, "家务骰子", "透明家务骰子", {{"编辑框4", 10}}, {"透明显示3"}},
      {3, "就餐游玩骰子", "透明就餐游玩骰子", {{"编辑框3", 10}}, {"透明显示3"}},
      {4, "分歧吵架道歉骰子", "透明分歧吵架道歉骰子", {{"编辑框5", 7}}, {"透明显示3"}},
  };
  ASSERT_EQ(dice::Kinds().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const dice::Kind& kind = dice::Kinds()[i];
    const Row& row = expected[i];
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(kind.value, row.value);
    EXPECT_EQ(kind.caption, row.caption);
    EXPECT_EQ(kind.marker, row.marker);
    std::vector<std::pair<std::string, int>> lists;
    for (const dice::StoredList& list : kind.lists)
      lists.emplace_back(list.control, static_cast<int>(list.faces.size()));
    EXPECT_EQ(lists, row.lists);
    EXPECT_EQ(std::vector<std::string>(kind.results.begin(), kind.results.end()), row.results);
    EXPECT_EQ(dice::KindOf(row.value), &kind);
  }
  for (int none : {0, -1, 5}) EXPECT_EQ(dice::KindOf(none), nullptr) << none;
  EXPECT_EQ(std::vector<std::string>(std::begin(dice::main_window::kResults), std::end(dice::main_window::kResults)),
            (std::vector<std::string>{"透明显示1", "透明显示2", "透明显示3"}));
}

TEST(SplitFaces, StoredListsGiveTheirFacesInOrder) {
  ASSERT_EQ(dice::StoredLists().size(), 5u);
  for (const dice::StoredList& stored : dice::StoredLists()) {
    const dice::FaceList list = dice::SplitFaces(dice::StoredListText(stored.control));
    EXPECT_EQ(Utf8Faces(list), testutil::StoredFaces(stored.control)) << stored.control;
  }
}

TEST(SplitFaces, StoredListTextIsCodePage936JoinedByCrLf) {
  EXPECT_EQ(dice::StoredListText(dice::main_window::kQuarrelList),
            Gb("听男方的\r\n听女方的\r\n再来一次\r\n男方道歉\r\n女方道歉\r\n"
               "男方给女方买礼物并道歉\r\n女方给男方买礼物并道歉"));
  // "舔" is CC F2 in code page 936.
  EXPECT_EQ(dice::StoredListText(dice::main_window::kActionList).substr(0, 4), std::string("\xCC\xF2\r\n", 4));
}

#if GTEST_HAS_DEATH_TEST
TEST(SplitFacesDeathTest, AStoredListThatDoesNotExistIsFatal) {
  EXPECT_EXIT(dice::StoredListText("no such box"), ::testing::ExitedWithCode(testutil::kFatalStatus),
              testutil::ReportPattern("没有名为 no such box 的骰子面表", 0));
}
#endif

// Splits given as raw code-page-936 bytes, so the two-byte rule is visible.
struct SplitCase {
  const char* what;
  std::string text;
  std::vector<std::string> faces;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.what; }

class SplitBytes : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBytes, GivesTheseFaces) {
  const SplitCase& c = GetParam();
  const dice::FaceList list = dice::SplitFaces(c.text);
  EXPECT_EQ(list.Faces(), c.faces);
  EXPECT_EQ(list.Count(), static_cast<std::int32_t>(c.faces.size()));
}

const std::string kTian = "\xCC\xF2";  // 舔
const std::string kYao = "\xD2\xA7";   // 咬
const std::string kLead = "\xB0";      // a lead byte with no trail byte

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitBytes,
    ::testing::Values(
        SplitCase{"empty text", "", {}}, SplitCase{"one byte", "a", {"a"}},
        SplitCase{"no separator", "ab" + kTian, {"ab" + kTian}},
        SplitCase{"two faces", kTian + "\r\n" + kYao, {kTian, kYao}},
        SplitCase{"trailing CR LF gives no empty last face", kTian + "\r\n", {kTian}},
        SplitCase{"two trailing CR LF give one empty face", "a\r\n\r\n", {"a", ""}},
        SplitCase{"CR LF twice gives an empty face between", "a\r\n\r\nb", {"a", "", "b"}},
        SplitCase{"leading CR LF gives an empty first face", "\r\na", {"", "a"}},
        SplitCase{"CR LF alone is one empty face", "\r\n", {""}},
        SplitCase{"a lone CR or LF does not split", "a\rb\nc", {"a\rb\nc"}},
        SplitCase{"LF CR does not split", "a\n\rb", {"a\n\rb"}},
        // The byte after a lead byte is its trail, even a CR: the CR LF that
        // follows a lead byte directly is not a separator.
        SplitCase{"CR as a trail byte", kLead + "\r\nx", {kLead + "\r\nx"}},
        SplitCase{"separator found after a CR eaten as a trail byte", kLead + "\r\n\r\nx", {kLead + "\r\n", "x"}},
        SplitCase{"odd offset after one single-byte character", "a" + kTian + "\r\n" + kYao, {"a" + kTian, kYao}},
        SplitCase{"text ending after a lead byte keeps it in the last face", "ab\r\n" + kLead, {"ab", kLead}},
        SplitCase{"lead byte right before the end with CR LF before it", kTian + "\r\na" + kLead, {kTian, "a" + kLead}},
        SplitCase{"lone CR at the end", "a\r\nb\r", {"a", "b\r"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) {
      std::string name;
      for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(FaceList, FacesAreNumberedFromOne) {
  const dice::FaceList list = dice::SplitFaces(Gb("甲\r\n乙\r\n丙"));
  EXPECT_EQ(frame::Utf8(list.Face(1)), "甲");
  EXPECT_EQ(frame::Utf8(list.Face(2)), "乙");
  EXPECT_EQ(frame::Utf8(list.Face(3)), "丙");
}

#if GTEST_HAS_DEATH_TEST
struct BadNumber {
  std::int32_t number;
  int code;
  const char* message;
};

TEST(FaceListDeathTest, NumberOutsideTheListIsFatal) {
  const dice::FaceList list = dice::SplitFaces(Gb("甲\r\n乙\r\n丙"));
  const dice::FaceList empty;
  const BadNumber cases[] = {
      {0, 4, "数组成员引用下标必须大于等于1"},         {-1, 4, "数组成员引用下标必须大于等于1"},
      {INT32_MIN, 4, "数组成员引用下标必须大于等于1"}, {4, 1, "数组成员引用下标超出定义范围"},
      {INT32_MAX, 1, "数组成员引用下标超出定义范围"},
  };
  for (const BadNumber& c : cases) {
    EXPECT_EXIT(list.Face(c.number), ::testing::ExitedWithCode(testutil::kFatalStatus),
                testutil::ReportPattern(c.message, c.code))
        << c.number;
  }
  // An empty list has no face 1.
  EXPECT_EXIT(empty.Face(1), ::testing::ExitedWithCode(testutil::kFatalStatus),
              testutil::ReportPattern("数组成员引用下标超出定义范围", 1));
}
#endif

// ---- The draw ----

// What DrawNumber(lower, upper) must give for the generator's next value r:
// lowest + r mod span, or `lowest` without drawing when span is 0.
struct DrawCase {
  std::int32_t lower, upper;
  std::int64_t lowest;
  std::int64_t span;  // 0: nothing is drawn
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << "DrawNumber(" << c.lower << ", " << c.upper << ")"; }

class Draw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(Draw, TakesTheNextGeneratorValueIntoRange) {
  const DrawCase& c = GetParam();
  for (unsigned seed : {1u, 7u, 12345u, 4000000000u}) {
    dice::Srand(seed);
    const std::int64_t r = dice::Rand();
    const std::int64_t next = dice::Rand();
    dice::Srand(seed);
    const std::int32_t got = dice::DrawNumber(c.lower, c.upper);
    if (c.span == 0) {
      EXPECT_EQ(got, c.lowest);
      EXPECT_EQ(dice::Rand(), r) << "equal bounds must not draw";
    } else {
      EXPECT_EQ(got, c.lowest + r % c.span) << "seed " << seed;
      EXPECT_EQ(dice::Rand(), next) << "exactly one value drawn";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Draw,
    ::testing::Values(DrawCase{1, 9, 1, 9}, DrawCase{1, 10, 1, 10}, DrawCase{1, 7, 1, 7},
                      DrawCase{9, 1, 1, 9},                         // swapped bounds
                      DrawCase{-5, 3, 0, 4},                        // a bound below 0 counts as 0
                      DrawCase{3, -5, 0, 4}, DrawCase{1, 0, 0, 2},  // the draw an emptied list makes
                      DrawCase{0, 1, 0, 2}, DrawCase{5, 5, 5, 0},   // equal bounds
                      DrawCase{-3, -7, 0, 0},                       // both count as 0
                      DrawCase{0, INT32_MAX, 0, 2147483647},        // span capped at 2^31 - 1
                      DrawCase{INT32_MAX, 1, 1, 2147483647}, DrawCase{INT32_MAX - 1, INT32_MAX, INT32_MAX - 1, 2}));

TEST(Draw, EveryFaceOfASmallListComesUp) {
  dice::Srand(99);
  std::vector<int> seen(8, 0);
  for (int k = 0; k < 2000; ++k) {
    const std::int32_t n = dice::DrawNumber(1, 7);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 7);
    ++seen[static_cast<std::size_t>(n)];
  }
  for (int face = 1; face <= 7; ++face) EXPECT_GT(seen[static_cast<std::size_t>(face)], 0) << face;
}

// The generator is the classic 15-bit one of the C library, whose first
// values from seed 1 are well known; any platform draws the same faces from
// the same seed.
TEST(Generator, FollowsTheClassicFifteenBitSequence) {
  dice::Srand(1);
  std::vector<int> first;
  for (int k = 0; k < 10; ++k) first.push_back(dice::Rand());
  EXPECT_EQ(first, (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
  dice::Srand(0x12345678u);  // the seed's high half counts too
  const int fromHigh = dice::Rand();
  dice::Srand(0x5678u);
  EXPECT_NE(dice::Rand(), fromHigh);
  for (int k = 0; k < 100000; ++k) {
    const int r = dice::Rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, dice::kRandMax);
  }
}

TEST(SeedGenerator, SeedsTheGeneratorWithTheSeedItReturns) {
  const std::uint32_t seed = dice::SeedGenerator();
  const int first = dice::Rand();
  const int second = dice::Rand();
  dice::Srand(seed);
  EXPECT_EQ(dice::Rand(), first);
  EXPECT_EQ(dice::Rand(), second);
}

TEST(SeedGenerator, IsTheTickCountPlusACounterThatMovesOnEachSeeding) {
  // s = tick + counter, then counter += (s & 0xFF) + 100. So between two
  // seedings the seed moves by the ticks that passed plus that step, and two
  // seedings within one tick always differ.
  for (int round = 0; round < 50; ++round) {
    const std::uint32_t before = frame::TickCount();
    const std::uint32_t s1 = dice::SeedGenerator();
    const std::uint32_t s2 = dice::SeedGenerator();
    const std::uint32_t after = frame::TickCount();
    const std::uint32_t ticksBetween = s2 - s1 - ((s1 & 0xFFu) + 100u);
    EXPECT_LE(ticksBetween, after - before) << "round " << round;
    EXPECT_NE(s1, s2);
  }
}

}  // namespace
