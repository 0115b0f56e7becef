// The main window's behaviour as a player meets it: presses at client-area
// points reach the topmost control there, the markers choose the kind, the
// roll button shrinks, rolls and grows back, the link labels open the blog
// and the forum, a roll draws from what the hidden boxes hold, and the menu
// shows the About box, opens the information windows and exits.
#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/qt/painting.h"
#include "dice/dice.h"
#include "fatal_box.h"
#include "fixtures.h"
#include "main_window_points.h"
#include "ui/info/info_windows.h"
#include "ui/main/main_window.h"
#include "ui/site.h"

namespace {

using frame::Gb;
using frame::GbText;
using testutil::Effect;
using testutil::Launch;
using testutil::MainWindowPoint;

namespace names = ui::main_window;

// The four kind markers in one order, so a Snapshot's captions and the marker check in ChooseKind
// walk them the same way.
constexpr std::string_view kMarkers[] = {names::kIntimateMarker, names::kChoresMarker, names::kOutingMarker,
                                         names::kQuarrelMarker};

// A client-area point over the roll button; other tests press the same button at {170, 140}.
const QPoint kRollButton(176, 140);

// ---- The fixture: a freshly loaded main window per test ----

class MainWindowTest : public testutil::MainWindowTest {
 protected:
  // Lets a test write (*this)[name] for the loaded window's control, the same lookup as W()[name].
  frame::Control& operator[](std::string_view name) { return (*w_)[name]; }
  std::string Caption(std::string_view name) { return frame::Utf8((*w_)[name].Text()); }

  // The menu item with that caption.
  QAction* MenuAction(const char* caption) {
    QAction* a = testutil::MenuAction(*w_, caption);
    // A missing item is recorded as a non-fatal failure and null comes back, so callers follow
    // with ASSERT_NE before they dereference it.
    if (a == nullptr) ADD_FAILURE() << "no menu item " << caption;
    return a;
  }

  // Everything a press could change, to see that it changed nothing.
  struct Snapshot {
    // dice::diceKind at the time of the snapshot, which is global state and not part of the
    // window.
    int kind;
    // Marker captions first, then result captions, in the order Take pushes them, so equality
    // compares slot by slot.
    std::vector<std::string> captions;
    std::vector<bool> visible;
    int rollPoints;
    // Only the number of recorded launches; PressAt overwrites this before it compares, because
    // links are allowed to launch.
    std::size_t launchCount;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() {
    // The aggregate initialiser follows the field order: kind, the two empty vectors, the roll
    // button's point size, then the launch count.
    Snapshot s{dice::diceKind, {}, {}, (*this)[names::kRollButton].FontSize(), launches.size()};
    for (std::string_view m : kMarkers) s.captions.push_back(Caption(m));
    for (std::string_view r : names::kResults) {
      s.captions.push_back(Caption(r));
      s.visible.push_back((*this)[r].Visible());
    }
    return s;
  }

  // A reference to the shared launch record, so launches made by any handler show up here without
  // being fetched again.
  std::vector<Launch>& launches = Launches();
};

int PixelSize(frame::Window& w, std::string_view label) {
  // The cast assumes the roll button's widget is a LabelWidget; PixelSize is the font size
  // actually applied, unlike FontSize on the control.
  return dynamic_cast<frame::LabelWidget*>(testutil::ControlWidget(w, label))->PixelSize();
}

int PixelsFor(int points) {
  // Converts points to pixels at the screen's vertical logical DPI, rounded to the nearest pixel:
  // at 96 DPI, 12 pt gives 12*96/72 = 16 and 14 pt gives 18.67, which rounds to 19.
  return static_cast<int>(std::lround(points * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72.0));
}

bool Contains(const std::vector<std::string>& faces, const std::string& face) {
  return std::find(faces.begin(), faces.end(), face) != faces.end();
}

// ---- Names ----

// The one place the tests spell out the main window's control and menu item
// names (those the dice use are spelled out with the kinds in dice_test);
// everything else refers to ui::main_window.
TEST(MainWindowNames, TheDefinitionNamesItsControlsInStackingOrderAndItsMenuItems) {
  // The definition's control order is the stacking order that decides which control a press at an
  // overlapping point reaches.
  const frame::WindowDef& def = ui::MainWindowDefinition();
  std::vector<std::string> controls;
  for (const frame::ControlDef& c : def.controls) controls.push_back(c.name);
  EXPECT_EQ(controls, (std::vector<std::string>{"透明标签6",    "透明标签5",        "透明标签3",
                                                "透明按钮",     "透明显示3",        "透明显示2",
                                                "透明显示1",    "透明标签4",        "透明分歧吵架道歉骰子",
                                                "透明标签2",    "透明就餐游玩骰子", "透明",
                                                "透明家务骰子", "透明标签1",        "透明情趣骰子",
                                                "编辑框5",      "图片框1",          "编辑框4",
                                                "编辑框3",      "编辑框2",          "编辑框1"}));
  std::vector<std::string> items;
  for (const frame::MenuItemDef& menu : def.menu)
    for (const frame::MenuItemDef& item : menu.items) items.push_back(menu.name + "/" + item.name);
  EXPECT_EQ(items, (std::vector<std::string>{"菜单/关于", "菜单/分隔线", "菜单/退出", "程序说明/更新说明",
                                             "程序说明/使用说明"}));
}

// ---- The created handler ----

TEST_F(MainWindowTest, CreatedHidesTheOneDieSlotAndSeedsTheGenerator) {
  EXPECT_FALSE((*this)[names::kOneDieResult].Visible());
  EXPECT_TRUE((*this)[names::kActionResult].Visible());
  EXPECT_TRUE((*this)[names::kBodyPartResult].Visible());
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 18);
  // 18 points at the 96 DPI that the roll-button test asserts is 18*96/72 = 24 pixels.
  EXPECT_EQ(PixelSize(*w_, names::kRollButton), 24);

  // A fresh load seeds again: the draws no longer follow a known seed.
  frame::RequestDestroy(*w_);
  QCoreApplication::sendPostedEvents();
  dice::Srand(1);
  std::vector<int> fromOne;
  // These are the four draws that a generator seeded with 1 gives. Reseeding with 1 just before
  // the load would repeat them unless the created handler seeds again.
  for (int i = 0; i < 4; ++i) fromOne.push_back(dice::Rand());
  dice::Srand(1);
  LoadMain();
  std::vector<int> afterLoad;
  for (int i = 0; i < 4; ++i) afterLoad.push_back(dice::Rand());
  EXPECT_NE(afterLoad, fromOne);
}

// ---- Choosing the kind ----

std::vector<MainWindowPoint> PointsWith(bool (*keep)(const MainWindowPoint&)) {
  std::vector<MainWindowPoint> points;
  for (const MainWindowPoint& p : testutil::kMainWindowPoints)
    if (keep(p)) points.push_back(p);
  return points;
}

std::string PointName(const testing::TestParamInfo<MainWindowPoint>& info) { return info.param.what; }

class ChooseKind : public MainWindowTest, public testing::WithParamInterface<MainWindowPoint> {};

TEST_P(ChooseKind, MarksTheKindAndShowsItsSlots) {
  // Each point comes from the shared table and carries the kind it selects and the name of the
  // marker that is topmost there.
  const MainWindowPoint& c = GetParam();
  // Start from another kind so every marker and slot has to change.
  ui::SelectKind(*w_, c.kind == dice::Chores ? dice::Intimate : dice::Chores);
  testutil::Click(*w_, testutil::At(c.at));
  EXPECT_EQ(dice::diceKind, c.kind);
  // Only the marker that is topmost at the point shows the filled mark; every other marker shows
  // the hollow one.
  for (std::string_view m : kMarkers) EXPECT_EQ(Caption(m), m == c.topmost ? "■" : "□") << m;
  // Only Intimate uses the two slots for action and body part; each other kind shows the single
  // one-die slot instead.
  const bool intimate = c.kind == dice::Intimate;
  EXPECT_EQ((*this)[names::kActionResult].Visible(), intimate);
  EXPECT_EQ((*this)[names::kBodyPartResult].Visible(), intimate);
  EXPECT_EQ((*this)[names::kOneDieResult].Visible(), !intimate);
}

// Every point over a marker.
INSTANTIATE_TEST_SUITE_P(
    Markers, ChooseKind,
    testing::ValuesIn(PointsWith([](const MainWindowPoint& p) { return p.effect == Effect::Kind; })), PointName);

// ---- What a press reaches ----

class PressAt : public MainWindowTest, public testing::WithParamInterface<MainWindowPoint> {};

// From a known state (Chores chosen, a sentinel in the one-die slot), a
// click at a point has exactly the effect of the topmost control there.
TEST_P(PressAt, ReachesTheTopmostControl) {
  const MainWindowPoint& c = GetParam();
  // Chores is chosen so that a roll fills the one-die slot, and the sentinel text shows whether
  // that slot changed.
  ui::SelectKind(*w_, dice::Chores);
  (*this)[names::kOneDieResult].SetText(Gb("标记"));
  // Taken after the setup, so only the click's own effects can make a later snapshot differ.
  const Snapshot before = Take();
  testutil::Click(*w_, testutil::At(c.at));
  switch (c.effect) {
    case Effect::Kind:
      EXPECT_EQ(dice::diceKind, c.kind);
      EXPECT_EQ(launches.size(), 0u);
      break;
    case Effect::Roll:
      EXPECT_EQ(dice::diceKind, dice::Chores);
      EXPECT_TRUE(Contains(testutil::StoredFaces(names::kChoresList), Caption(names::kOneDieResult)))
          << Caption(names::kOneDieResult);
      // After a click the button sits at 14 points: the press shrank it to 12 and the release grew
      // it to 14, not back to 18.
      EXPECT_EQ((*this)[names::kRollButton].FontSize(), 14);
      EXPECT_EQ(launches.size(), 0u);
      break;
    case Effect::Blog:
      EXPECT_EQ(launches, (std::vector<Launch>{{"xdg-open", {"http://mibbet.example.com"}}}));
      break;
    case Effect::Forum:
      EXPECT_EQ(launches, (std::vector<Launch>{{"xdg-open", {"http://52dozo.example.com"}}}));
      break;
    case Effect::Nothing:
      break;
  }
  // The links and empty spots must leave every captured field alone; links may add launches, so
  // the launch count is copied over before the comparison.
  if (c.effect == Effect::Blog || c.effect == Effect::Forum || c.effect == Effect::Nothing) {
    Snapshot after = Take();
    // Without this, a correct link click would fail the comparison just because one launch was
    // added.
    after.launchCount = before.launchCount;
    EXPECT_TRUE(after == before) << "the state changed";
    if (c.effect == Effect::Nothing) {
      EXPECT_EQ(launches.size(), 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Points, PressAt, testing::ValuesIn(testutil::kMainWindowPoints), PointName);

// ---- Double clicks ----

TEST_F(MainWindowTest, DoubleClickOnTheRollButtonRollsOnce) {
  // Both a two-draw kind and a one-draw kind are tried, so an extra roll can't hide behind a kind
  // that draws less.
  for (int kind : {dice::Chores, dice::Intimate}) {
    ui::SelectKind(*w_, kind);
    // An Intimate roll draws twice, once for the action and once for the body part; every other
    // kind draws once.
    const int drawsPerRoll = kind == dice::Intimate ? 2 : 1;
    dice::Srand(4242);
    for (int i = 0; i < drawsPerRoll; ++i) dice::Rand();
    // With seed 4242, this is the draw that comes right after exactly one roll.
    const int next = dice::Rand();
    dice::Srand(4242);
    testutil::DoubleClick(*w_, kRollButton);
    // If the double click rolled twice, the generator would be a whole roll further on and this
    // draw would not match.
    EXPECT_EQ(dice::Rand(), next) << "kind " << kind << ": the generator moved on more than one roll";
    EXPECT_EQ((*this)[names::kRollButton].FontSize(), 14);
  }
}

TEST_F(MainWindowTest, DoubleClickOnAMarkerOrALink) {
  // Over the Quarrel marker; the double click must still select the kind.
  testutil::DoubleClick(*w_, {258, 20});
  EXPECT_EQ(dice::diceKind, dice::Quarrel);
  EXPECT_EQ(Caption(names::kQuarrelMarker), "■");
  // The blog link, then the forum link. Each double click must launch just once, and the expected
  // list checks both the count and the order.
  testutil::DoubleClick(*w_, {20, 265});
  testutil::DoubleClick(*w_, {200, 260});
  EXPECT_EQ(launches, (std::vector<Launch>{{"xdg-open", {"http://mibbet.example.com"}},
                                           {"xdg-open", {"http://52dozo.example.com"}}}));
}

// ---- The roll button ----

TEST_F(MainWindowTest, RollButtonShrinksOnThePressAndGrowsOnTheRelease) {
  ui::SelectKind(*w_, dice::Outing);
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 18);
  // The pixel expectations below hold only at 96 DPI: 12 pt gives 16 pixels and 14 pt gives 19.
  EXPECT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96);
  testutil::Press(*w_, kRollButton);
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 12);
  EXPECT_EQ(PixelSize(*w_, names::kRollButton), PixelsFor(12));
  EXPECT_EQ(PixelSize(*w_, names::kRollButton), 16);
  // The press itself rolled.
  EXPECT_TRUE(Contains(testutil::StoredFaces(names::kOutingList), Caption(names::kOneDieResult)))
      << Caption(names::kOneDieResult);
  testutil::Release(*w_, kRollButton);
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 14);
  EXPECT_EQ(PixelSize(*w_, names::kRollButton), PixelsFor(14));
  EXPECT_EQ(PixelSize(*w_, names::kRollButton), 19);
}

TEST_F(MainWindowTest, ReleaseElsewhereLeavesTheButtonSmall) {
  ui::SelectKind(*w_, dice::Chores);
  testutil::Press(*w_, kRollButton);
  // A release away from the button leaves it at the shrunk 12 points.
  testutil::Release(*w_, {60, 200});
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 12);
  testutil::Press(*w_, {90, 20});  // a marker: the button stays as it is
  testutil::Release(*w_, {90, 20});
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 12);
  // A release over the button, whatever was pressed, grows it.
  testutil::Press(*w_, {60, 200});
  testutil::Release(*w_, kRollButton);
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 14);
}

TEST_F(MainWindowTest, RollWithoutAKindAsksForOneAndStaysSmall) {
  for (std::string_view r : names::kResults) (*this)[r].SetText(Gb("旧"));
  std::optional<int> pointsWhileUp;
  // The press brings up the choose-a-kind box. The whileUp step records the font size and releases
  // over the button while the box is still showing, before the box is answered.
  const auto boxes = testutil::AnswerBoxes([&] { testutil::Press(*w_, kRollButton); },
                                           [&] {
                                             pointsWhileUp = (*this)[names::kRollButton].FontSize();
                                             // The release made while the box is up raises nothing.
                                             testutil::Release(*w_, kRollButton);
                                           });
  ASSERT_EQ(boxes.size(), 1u);
  testutil::ExpectPlainBox(boxes[0], "请选择", "请选择骰子的种类");
  // The press shrank the button to 12 before the box came up.
  EXPECT_EQ(pointsWhileUp, 12);
  QCoreApplication::processEvents();
  // Once queued events are processed, the button is still 12, so the release made during the box
  // did not grow it.
  EXPECT_EQ((*this)[names::kRollButton].FontSize(), 12);
  EXPECT_EQ(dice::diceKind, dice::None);
  // The stale text set first is gone, so a roll without a kind still empties every result slot.
  for (std::string_view r : names::kResults) EXPECT_EQ(Caption(r), "") << r;
}

TEST_F(MainWindowTest, ResultsStayWhenTheKindChanges) {
  // Over the Chores marker; the roll that follows fills the one-die slot.
  testutil::Click(*w_, {90, 20});
  testutil::Click(*w_, kRollButton);
  const std::string chore = Caption(names::kOneDieResult);
  ASSERT_TRUE(Contains(testutil::StoredFaces(names::kChoresList), chore)) << chore;

  testutil::Click(*w_, {160, 20});  // Outing shares the one-die slot
  EXPECT_EQ(dice::diceKind, dice::Outing);
  EXPECT_TRUE((*this)[names::kOneDieResult].Visible());
  EXPECT_EQ(Caption(names::kOneDieResult), chore);

  // The Chores roll cleared the Intimate slots, and switching kinds only changes which slots are
  // visible, not their text.
  testutil::Click(*w_, {5, 20});  // Intimate: its slots were emptied by the roll
  EXPECT_TRUE((*this)[names::kActionResult].Visible());
  EXPECT_TRUE((*this)[names::kBodyPartResult].Visible());
  EXPECT_FALSE((*this)[names::kOneDieResult].Visible());
  EXPECT_EQ(Caption(names::kActionResult), "");
  EXPECT_EQ(Caption(names::kBodyPartResult), "");

  testutil::Click(*w_, kRollButton);
  EXPECT_TRUE(Contains(testutil::StoredFaces(names::kActionList), Caption(names::kActionResult)))
      << Caption(names::kActionResult);
  EXPECT_TRUE(Contains(testutil::StoredFaces(names::kBodyPartList), Caption(names::kBodyPartResult)))
      << Caption(names::kBodyPartResult);
  // The Intimate roll empties the one-die slot, so the chore drawn earlier does not survive it.
  EXPECT_EQ(Caption(names::kOneDieResult), "");
}

// ---- The roll against the main window's own boxes ----

using testutil::SeedWithParity;
using testutil::ValuesAfter;

TEST_F(MainWindowTest, TheRollButtonDrawsFromWhatTheHiddenBoxesHoldNow) {
  ui::SelectKind(W(), dice::Outing);
  // Three faces separated by CRLF. The roll reads the box at the time of the press, not any list
  // loaded at start-up.
  W()[names::kOutingList].SetText(Gb("甲\r\n乙\r\n丙"));
  EXPECT_EQ(W()[names::kOutingList].Text(), Gb("甲\r\n乙\r\n丙"));
  for (unsigned seed : {10u, 11u, 12u, 13u}) {
    // The first draw after seeding with this seed; r % 3 picks among the three faces, so four
    // seeds exercise more than one index.
    const int r = ValuesAfter(seed, 1)[0];
    dice::Srand(seed);
    testutil::Click(W(), {170, 140});
    EXPECT_EQ(frame::Utf8(W()[names::kOneDieResult].Text()), (std::vector<std::string>{"甲", "乙", "丙"}[r % 3]));
    EXPECT_TRUE(W()[names::kActionResult].Text().empty());
    EXPECT_TRUE(W()[names::kBodyPartResult].Text().empty());
  }
}

TEST_F(MainWindowTest, IntimateShowsActionAndPartAndEmptiesTheThirdResult) {
  ui::SelectKind(W(), dice::Chores);
  testutil::Click(W(), {170, 140});
  ASSERT_FALSE(W()[names::kOneDieResult].Text().empty());
  ui::SelectKind(W(), dice::Intimate);
  // The two draws the roll will make from seed 21: r[0] % 9 picks the action and r[1] % 9 picks
  // the body part, so each stored list holds nine faces.
  const std::vector<int> r = ValuesAfter(21, 2);
  dice::Srand(21);
  testutil::Click(W(), {170, 140});
  EXPECT_EQ(frame::Utf8(W()[names::kActionResult].Text()),
            testutil::StoredFaces(names::kActionList)[static_cast<std::size_t>(r[0] % 9)]);
  EXPECT_EQ(frame::Utf8(W()[names::kBodyPartResult].Text()),
            testutil::StoredFaces(names::kBodyPartList)[static_cast<std::size_t>(r[1] % 9)]);
  EXPECT_TRUE(W()[names::kOneDieResult].Text().empty());
}

using MainWindowRollDeathTest = MainWindowTest;

constexpr const char* kAboveCount = "数组成员引用下标超出定义范围";

// Emptying the box through the window's own control, then pressing the roll
// button: the fatal box comes up over the window and the process ends.
TEST_F(MainWindowRollDeathTest, EmptiedQuarrelBoxEndsTheGame) {
  // The seed is chosen with SeedWithParity(1, 1); the same seed feeds the generator inside the
  // death-test block.
  const unsigned odd = SeedWithParity(1, 1);
  // The block runs in a child process; the test passes only if that child exits with code 255 and
  // its output matches the fatal box pattern.
  EXPECT_EXIT(
      {
        ui::SelectKind(W(), dice::Quarrel);
        W()[names::kQuarrelList].SetText({});
        dice::Srand(odd);
        testutil::AnswerFatalBox([&] { testutil::Press(W(), {170, 140}); });
      },
      ::testing::ExitedWithCode(255), testutil::FatalBoxPattern(kAboveCount, 1));
}

// ---- The menu ----

TEST_F(MainWindowTest, AboutBoxBlocksTheMainWindow) {
  // Built with CRLF breaks, as the program's own text is encoded.
  const std::string expected = std::string(ui::kAuthorStatement) + "\r\n" + "\r\n" +
                               " 因使用本软件造成一切后果，作者不负任何责任！\r\n" + "\r\n" + "如有问题请联系：" +
                               ui::kAuthorEmail + "，\r\n" + "\r\n" + "或登陆 " + ui::kBlogAddress + "  提交留言  ";
  // The expected text is encoded with Gb so that the comparison happens in the program's encoding.
  EXPECT_TRUE(ui::AboutText() == Gb(expected)) << frame::Utf8(ui::AboutText());

  QAction* about = MenuAction("关于");
  ASSERT_NE(about, nullptr);
  const Snapshot before = Take();
  bool handlerReturned = false;
  const auto boxes = testutil::AnswerBoxes(
      [&] {
        about->trigger();
        handlerReturned = true;
      },
      [&] {
        // The handler has not returned while the box is up, so trigger is blocked inside the box.
        // The clicks made here must not reach the main window.
        EXPECT_FALSE(handlerReturned);
        testutil::Click(*w_, {90, 20});
        testutil::Click(*w_, kRollButton);
        testutil::Click(*w_, {20, 265});
      });
  ASSERT_EQ(boxes.size(), 1u);
  std::string shown = expected;
  // SeenBox holds line breaks as "\n", so every CRLF is turned into a single "\n" before the
  // comparison.
  for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.replace(at, 2, "\n");
  testutil::ExpectPlainBox(boxes[0], "注意", shown);
  // Any events queued by the clicks are delivered before the state is compared.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Take() == before) << "a click reached the main window while the box was up";
}

TEST_F(MainWindowTest, ExitDestroysTheWindowOnceTheHandlerHasReturned) {
  QAction* exit = MenuAction("退出");
  ASSERT_NE(exit, nullptr);
  exit->trigger();
  // Right after the handler returns, the window is still registered and visible, because
  // destruction is only posted.
  EXPECT_EQ(frame::FindWindow(ui::MainWindowDefinition()), w_);
  EXPECT_TRUE(testutil::TopLevelOf(*w_)->isVisible());
  // Flushing the posted events carries out the destruction, and the lookup then finds nothing.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(frame::FindWindow(ui::MainWindowDefinition()), nullptr);
}

struct InfoMenuCase {
  const char* item;
  // A function pointer rather than a reference, because the definition is fetched each time it is
  // needed.
  const frame::WindowDef& (*def)();
};

// Lets gtest print a case by its menu caption in failure messages.
void PrintTo(const InfoMenuCase& c, std::ostream* os) { *os << c.item; }

class InfoMenu : public MainWindowTest, public testing::WithParamInterface<InfoMenuCase> {};

TEST_P(InfoMenu, OpensTheWindowModallyAndWaitsForIt) {
  const InfoMenuCase& c = GetParam();
  QAction* item = MenuAction(c.item);
  ASSERT_NE(item, nullptr);
  const Snapshot before = Take();
  // WhileModal runs the trigger, hands the opened info window to the check while the window is
  // modal, and reports whether the check ran.
  const bool checkedInside = testutil::WhileModal(
      c.def(), [&] { item->trigger(); },
      [&](frame::Window& info) {
        EXPECT_FALSE(testutil::TopLevelOf(*w_)->isEnabled());
        // The disabled main window takes no clicks and no menu choices.
        testutil::Click(*w_, {90, 20});
        testutil::Click(*w_, kRollButton);
        testutil::Click(*w_, {200, 260});
        // A menu choice on the disabled window must be refused; the check after the modal loop
        // confirms the window still exists.
        MenuAction("退出")->trigger();
        // Closing the info window ends the modal wait, so trigger can return.
        testutil::TopLevelOf(info)->close();
      });
  EXPECT_TRUE(checkedInside);
  EXPECT_EQ(frame::FindWindow(c.def()), nullptr);
  EXPECT_TRUE(testutil::TopLevelOf(*w_)->isEnabled());
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  // Posted events are flushed first, so a queued exit would already have destroyed the window.
  EXPECT_EQ(frame::FindWindow(ui::MainWindowDefinition()), w_) << "the refused 退出 came through";
  EXPECT_TRUE(Take() == before) << "a click reached the main window while it was disabled";
}

INSTANTIATE_TEST_SUITE_P(Items, InfoMenu,
                         testing::Values(InfoMenuCase{"更新说明", ui::NotesWindowDefinition},
                                         InfoMenuCase{"使用说明", ui::UsageWindowDefinition}),
                         [](const testing::TestParamInfo<InfoMenuCase>& info) {
                           // Each instance is named after the definition of the window it opens.
                           return std::string(info.param.def().name);
                         });

}  // namespace
