// The roll, from a press on the roll button to the result on screen: the
// press goes in through the main window's native window as the platform
// delivers it, the frame raises the button's press handler, RollDice reads
// the face list, draws and sets the result label, which repaints before the
// handler returns. Timed per press over 10,000 presses (2,500 for each kind),
// offscreen. The reference is Qt's own floor for the same round trip: a
// press delivered the same way to a plain widget whose handler sets the text
// of a QLabel of the result's size and repaints it.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/qt/start.h"
#include "dice/dice.h"
#include "test_util.h"
#include "ui/main/main_window.h"

namespace names = ui::main_window;

namespace {

constexpr int kPresses = 10000;
// The goal: the roll's median at most this many times the plain label's.
constexpr double kGoalRatio = 2.0;

struct Figures {
  double median = 0, p99 = 0, max = 0;
};

Figures Summarise(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  auto at = [&](double q) {
    return us[std::min(us.size() - 1, static_cast<std::size_t>(q * static_cast<double>(us.size())))];
  };
  return {at(0.5), at(0.99), us.back()};
}

double Microseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// A press target that shows a new text in a label on every press.
class PlainButton : public QWidget {
 public:
  PlainButton(QWidget* parent, QLabel* result) : QWidget(parent), result_(result) {}

 protected:
  void mousePressEvent(QMouseEvent*) override {
    static const char* const kFaces[] = {"亲吻", "嘴唇", "洗碗", "看电影", "男方道歉"};
    result_->setText(QString::fromUtf8(kFaces[n_++ % 5]));
    result_->repaint();
  }

 private:
  QLabel* result_;
  int n_ = 0;
};

std::vector<double> ReferencePresses(int presses) {
  QWidget window;
  window.setFixedSize(371, 324);
  auto* result = new QLabel(&window);
  result->setGeometry(72, 55, 215, 39);
  result->setAlignment(Qt::AlignCenter);
  auto* button = new PlainButton(&window, result);
  button->setGeometry(128, 120, 96, 40);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "reference window not exposed\n");
  QWindow* native = window.windowHandle();
  const QPoint at = button->geometry().center();
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(presses));
  for (int i = 0; i < presses; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    QTest::mousePress(native, Qt::LeftButton, Qt::NoModifier, at);
    us.push_back(Microseconds(std::chrono::steady_clock::now() - t0));
    QTest::mouseRelease(native, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
  }
  return us;
}

struct KindRun {
  const char* name;
  std::string_view marker;
  std::vector<double> us;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  frame::InitialiseToolkit();

  if (!frame::LoadWindow(ui::MainWindowDefinition(), nullptr, false)) return 1;
  frame::Window& w = *frame::FindWindow(ui::MainWindowDefinition());
  if (!QTest::qWaitForWindowExposed(testutil::TopLevelOf(w))) {
    std::fprintf(stderr, "the main window was not exposed\n");
    return 1;
  }
  const QPoint roll = testutil::ControlWidget(w, names::kRollButton)->geometry().center();

  std::vector<KindRun> kinds = {{"intimate (two faces)", names::kIntimateMarker, {}},
                                {"chores", names::kChoresMarker, {}},
                                {"outing", names::kOutingMarker, {}},
                                {"quarrel", names::kQuarrelMarker, {}}};
  // Warm up both paths (glyph caches, iconv's tables) before timing.
  ReferencePresses(200);
  for (KindRun& k : kinds) {
    testutil::Click(w, testutil::ControlWidget(w, k.marker)->geometry().center());
    for (int i = 0; i < 50; ++i) testutil::Click(w, roll);
  }

  std::vector<double> all;
  std::vector<double> reference;
  const int perKind = kPresses / static_cast<int>(kinds.size());
  // Alternate between the game and the reference in blocks, so drift in the
  // machine's speed touches both alike.
  for (KindRun& k : kinds) {
    testutil::Click(w, testutil::ControlWidget(w, k.marker)->geometry().center());
    for (int i = 0; i < perKind; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      testutil::Press(w, roll);
      k.us.push_back(Microseconds(std::chrono::steady_clock::now() - t0));
      testutil::Release(w, roll);
      QCoreApplication::processEvents();
    }
    if (testutil::TopLevelOf(w)->isVisible() == false || (w)[names::kRollButton].FontSize() != 14) {
      std::fprintf(stderr, "the main window is not in the expected state after the presses\n");
      return 1;
    }
    all.insert(all.end(), k.us.begin(), k.us.end());
    const std::vector<double> ref = ReferencePresses(perKind);
    reference.insert(reference.end(), ref.begin(), ref.end());
  }

  std::printf("press on the roll button to the repainted result, offscreen, %d presses\n\n", kPresses);
  std::printf("%-22s %8s %8s %8s  (microseconds)\n", "", "median", "p99", "max");
  for (const KindRun& k : kinds) {
    const Figures f = Summarise(k.us);
    std::printf("%-22s %8.1f %8.1f %8.1f\n", k.name, f.median, f.p99, f.max);
  }
  const Figures game = Summarise(all);
  const Figures ref = Summarise(reference);
  std::printf("%-22s %8.1f %8.1f %8.1f\n", "all kinds", game.median, game.p99, game.max);
  std::printf("%-22s %8.1f %8.1f %8.1f\n", "reference (QLabel)", ref.median, ref.p99, ref.max);
  const double ratio = game.median / ref.median;
  std::printf("\nroll_median_us=%.1f roll_p99_us=%.1f ref_median_us=%.1f ref_p99_us=%.1f "
              "median_ratio=%.2f p99_ratio=%.2f goal_median_ratio_at_most=%.1f %s\n",
              game.median, game.p99, ref.median, ref.p99, ratio, game.p99 / ref.p99, kGoalRatio,
              ratio <= kGoalRatio ? "MET" : "MISSED");
  frame::ShutDown();
  return 0;
}
