// The frame's conformance suite on Qt's offscreen platform: input as QTest
// events on the native windows (so the frame's dispatcher examines it, the
// toolkit routes it to the widgets and pairs double clicks), the desktop's
// requests through the widgets and windows, and the states read off them.
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "app/loaded_window.h"
#include "frame_conformance.h"
#include "test_util.h"

namespace conformance {
namespace {

// A scenario runs well within this; past it the watchdog fails it and
// closes what it left open, so that no wait hangs (a ceiling, not a pace).
constexpr int kCeilingMs = 60000;

class QtDriver {
 public:
  QtDriver() {
    watchdog_.setSingleShot(true);
    QObject::connect(&watchdog_, &QTimer::timeout, [] {
      ADD_FAILURE() << "the scenario still ran after " << kCeilingMs << " ms: its boxes and windows are closed";
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) box->done(0);
      for (const auto& w : frame::LiveWindows()) frame::RequestDestroy(*w);
    });
    watchdog_.start(kCeilingMs);
  }

  void TakeMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  void Soon(std::function<void()> call) { QTimer::singleShot(0, std::move(call)); }

  void Press(frame::Window& w, int x, int y, int held) {
    QTest::mousePress(testutil::NativeWindow(w), Qt::LeftButton, Modifiers(held), testutil::InWindow(w, {x, y}));
    TakeMessages();
  }
  void Release(frame::Window& w, int x, int y, int held) {
    QTest::mouseRelease(testutil::NativeWindow(w), Qt::LeftButton, Modifiers(held), testutil::InWindow(w, {x, y}));
    TakeMessages();
  }
  void DoubleClick(frame::Window& w, int x, int y) {
    QTest::mouseDClick(testutil::NativeWindow(w), Qt::LeftButton, Qt::NoModifier, testutil::InWindow(w, {x, y}));
    TakeMessages();
  }

  // Qt marks a repeat as a release and a press of the key, both auto-repeats.
  void Key(frame::Window& w, char key, KeyMove move, int held) {
    QWindow* native = testutil::NativeWindow(w);
    const Qt::Key k = key == kEsc ? Qt::Key_Escape : static_cast<Qt::Key>(key);
    switch (move) {
      case KeyMove::Down:
        QTest::keyPress(native, k, Modifiers(held));
        break;
      case KeyMove::Up:
        QTest::keyRelease(native, k, Modifiers(held));
        break;
      case KeyMove::Tap:
        QTest::keyClick(native, k, Modifiers(held));
        break;
      case KeyMove::Repeat:
        for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
          QKeyEvent repeat(type, k, Modifiers(held), key == kEsc ? QString() : QString(QChar(key).toLower()), true);
          QCoreApplication::sendEvent(native, &repeat);
        }
        break;
    }
    TakeMessages();
  }
  void Focus(frame::Window& w, std::string_view name) {
    frame::TopLevel* top = testutil::TopLevelOf(w);
    QWidget* target = name.empty() ? nullptr : testutil::ControlWidget(w, name);
    if (target != nullptr) {
      target->setFocus();
    } else if (QWidget* focused = top->focusWidget()) {
      focused->clearFocus();
    }
    TakeMessages();
    EXPECT_EQ(top->focusWidget(), target) << "the focus on " << (name.empty() ? "the window" : name);
  }

  // The item's action, found by its caption.
  void ChooseMenuItem(frame::Window& w, std::string_view name) {
    QAction* action = nullptr;
    for (const frame::MenuItemDef& top : w.Definition().menu)
      for (const frame::MenuItemDef& item : top.items)
        if (item.name == name) action = testutil::MenuAction(w, frame::Utf8(item.caption));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
    TakeMessages();
  }
  void RequestClose(frame::Window& w) {
    testutil::TopLevelOf(w)->close();
    TakeMessages();
  }
  void Activate(frame::Window& w) {
    testutil::NativeWindow(w)->requestActivate();
    TakeMessages();
  }
  // Once the activations a loading brings are through (an activation
  // restores a minimised window).
  void Minimise(frame::Window& w) {
    TakeMessages();
    testutil::TopLevelOf(w)->showMinimized();
    TakeMessages();
  }
  void SetEnabled(frame::Window& w, bool on) { testutil::TopLevelOf(w)->setEnabled(on); }
  void WithBoxUp(const std::function<void()>& show, const std::function<void()>& whileUp) {
    testutil::AnswerBoxes(show, whileUp);
  }

  bool Shown(frame::Window& w) { return testutil::TopLevelOf(w) != nullptr && testutil::TopLevelOf(w)->isVisible(); }
  bool Enabled(frame::Window& w) { return testutil::TopLevelOf(w)->isEnabled(); }
  bool Minimised(frame::Window& w) { return testutil::TopLevelOf(w)->isMinimized(); }
  bool Active(frame::Window& w) { return QGuiApplication::focusWindow() == testutil::NativeWindow(w); }
  bool BoxActive() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible())
        return QGuiApplication::focusWindow() == box->windowHandle();
    return false;
  }
  bool ControlShown(frame::Window& w, std::string_view name) {
    QWidget* widget = testutil::ControlWidget(w, name);
    return widget != nullptr && widget->isVisible();
  }
  void WhenGone(frame::Window& w, std::function<void()> call) {
    QObject::connect(testutil::TopLevelOf(w), &QObject::destroyed, std::move(call));
  }

  void Finish() { EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "the scenario left the button down"; }

 private:
  static Qt::KeyboardModifiers Modifiers(int held) {
    Qt::KeyboardModifiers m;
    if (held & kCtrlHeld) m |= Qt::ControlModifier;
    if (held & kShiftHeld) m |= Qt::ShiftModifier;
    if (held & kAltHeld) m |= Qt::AltModifier;
    if (held & kLogoHeld) m |= Qt::MetaModifier;
    return m;
  }

  QTimer watchdog_;
};

static_assert(Driver<QtDriver>);

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, FrameConformance, ::testing::Types<QtDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, PointerConformance, ::testing::Types<QtDriver>);

}  // namespace
}  // namespace conformance

bool testutil::WindowShown(frame::Window& w) {
  return testutil::TopLevelOf(w) != nullptr && testutil::TopLevelOf(w)->isVisible();
}
