/*
 * Loads the main window without a fixture, picks Chores at a marker point, and checks the roll
 * button's press and release: the press shrinks it to 12 points and fills the one-die slot, and
 * the release grows it to 14. With the kind cleared, a press brings up exactly one choose-a-kind
 * box.
 */
#include <gtest/gtest.h>

#include "dice/dice.h"
#include "test_util.h"
#include "ui/main/main_window.h"

namespace names = ui::main_window;

TEST(Smoke, PressMarkerThenRoll) {
  ASSERT_TRUE(frame::LoadWindow(ui::MainWindowDefinition(), nullptr, false));
  frame::Window* w = frame::FindWindow(ui::MainWindowDefinition());
  ASSERT_NE(w, nullptr);
  testutil::Click(*w, {90, 20});
  EXPECT_EQ(dice::diceKind, dice::Chores);
  testutil::Press(*w, {170, 140});
  EXPECT_EQ((*w)[names::kRollButton].FontSize(), 12);
  EXPECT_FALSE((*w)[names::kOneDieResult].Text().empty());
  testutil::Release(*w, {170, 140});
  EXPECT_EQ((*w)[names::kRollButton].FontSize(), 14);
  dice::diceKind = 0;
  auto boxes = testutil::AnswerBoxes([&] { testutil::Press(*w, {170, 140}); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "请选择骰子的种类");
  EXPECT_EQ(boxes[0].title, "请选择");
}
