// A long session in one process, offscreen: 10,000 rolls through the roll
// button across all four kinds (the kind changes every 25 rolls), and every
// 50 rolls the two information windows opened from the menu and closed again
// (200 times each, closed alternately by Esc and by a close request). Every
// result must be a face of its list and every window must really go.
//
// The resident memory is printed after the first 100 rolls (by then every
// kind has been rolled and both windows opened once, so the toolkit's caches
// are warm) and at the end; the end may exceed the early figure by 2 MiB at
// most. SOAK_ROLLS overrides the number of rolls (the valgrind run in
// scripts/ci-extra.sh uses a short session); the memory limit only applies
// to full-length runs of a build without AddressSanitizer.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "dice/dice.h"
#include "fixtures.h"
#include "ui/info/info_windows.h"
#include "ui/main/main_window.h"

namespace {

constexpr int kFullRolls = 10000;
constexpr int kRollsPerKind = 25;
constexpr int kRollsPerOpening = 50;
constexpr long kAllowedGrowthKiB = 2 * 1024;

// AddressSanitizer holds freed memory back in its quarantine (up to 256 MiB),
// so the resident figure of such a build says nothing about the game.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentMeaningful = false;
#else
constexpr bool kResidentMeaningful = true;
#endif
#else
constexpr bool kResidentMeaningful = true;
#endif

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

int Rolls() {
  const char* n = std::getenv("SOAK_ROLLS");
  return n != nullptr ? std::atoi(n) : kFullRolls;
}

// The stored faces of a box (the boxes are never edited in this session).
const std::set<frame::GbText>& Faces(std::string_view box) {
  static std::map<std::string, std::set<frame::GbText>> lists;
  auto& faces = lists[std::string(box)];
  if (faces.empty())
    for (const std::string& face : testutil::StoredFaces(box)) faces.insert(frame::Gb(face));
  return faces;
}

using testutil::MenuAction;

// Opens an information window from the menu; once it is up it is closed by
// Esc or by a close request. True when it came up and went again (a window
// left up would hang the session: the watchdog closes it and fails the test).
bool OpenAndClose(QAction* item, const frame::WindowDef& def, bool byEsc) {
  bool seen = false;
  const bool ranInside = testutil::WhileModal(
      def, [&] { item->trigger(); },  // returns once the modal window has gone
      [&](frame::Window& info) {
        seen = testutil::TopLevelOf(info)->isVisible();
        if (byEsc) QTest::keyClick(testutil::NativeWindow(info), Qt::Key_Escape);
        else testutil::TopLevelOf(info)->close();
      },
      10000);
  QCoreApplication::processEvents();
  return seen && ranInside && frame::FindWindow(def) == nullptr;
}

TEST(Soak, RollsAndInformationWindowsKeepMemoryFlat) {
  ASSERT_TRUE(frame::LoadWindow(ui::MainWindowDefinition(), nullptr, false));
  frame::Window& w = *frame::FindWindow(ui::MainWindowDefinition());
  QAction* usage = MenuAction(w, "使用说明");
  QAction* notes = MenuAction(w, "更新说明");
  ASSERT_NE(usage, nullptr);
  ASSERT_NE(notes, nullptr);
  const QPoint roll = testutil::ControlWidget(w, ui::main_window::kRollButton)->geometry().center();

  const int rolls = Rolls();
  long early = -1;
  int wrongFaces = 0, failedWindows = 0, openings = 0;
  for (int i = 0; i < rolls; ++i) {
    const dice::Kind& k = dice::Kinds()[static_cast<std::size_t>((i / kRollsPerKind) % 4)];
    if (i % kRollsPerKind == 0) {
      testutil::Click(w, testutil::ControlWidget(w, k.marker)->geometry().center());
      ASSERT_EQ(dice::diceKind, k.value) << "roll " << i;
    }
    testutil::Click(w, roll);
    bool wrong = false;
    for (std::size_t die = 0; die < k.lists.size(); ++die)
      wrong = wrong || Faces(k.lists[die].control).count(w[k.results[die]].Text()) == 0;
    wrongFaces += wrong;
    if (i % kRollsPerOpening == kRollsPerOpening - 1) {
      const bool byEsc = (i / kRollsPerOpening) % 2 == 0;
      failedWindows += !OpenAndClose(usage, ui::UsageWindowDefinition(), byEsc);
      failedWindows += !OpenAndClose(notes, ui::NotesWindowDefinition(), !byEsc);
      openings += 1;
    }
    QCoreApplication::processEvents();
    if (i == 99) {
      early = ResidentKiB();
      std::printf("resident memory after 100 rolls: %ld KiB\n", early);
    }
  }
  const long end = ResidentKiB();
  std::printf("resident memory after %d rolls and %d openings of each information window: %ld KiB "
              "(%+ld KiB)\n",
              rolls, openings, end, early >= 0 ? end - early : 0);
  std::fflush(stdout);

  EXPECT_EQ(wrongFaces, 0);
  EXPECT_EQ(failedWindows, 0);
  EXPECT_NE(frame::FindWindow(ui::MainWindowDefinition()), nullptr);
  if (rolls >= kFullRolls) {
    EXPECT_EQ(openings, kFullRolls / kRollsPerOpening);
    ASSERT_GT(early, 0);
    if (kResidentMeaningful) {
      EXPECT_LE(end - early, kAllowedGrowthKiB) << "the session grew by " << end - early << " KiB";
    }
  }
  testutil::TopLevelOf(w)->close();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(frame::FindWindow(ui::MainWindowDefinition()), nullptr);
  dice::diceKind = dice::None;
}

}  // namespace
