// The frame's conformance suite on Qt's offscreen platform: input as QTest
// events on the native windows (so the frame's dispatcher examines it, the
// toolkit routes it to the widgets and pairs double clicks; keys carry the
// X key codes a keyboard's places have), the desktop's requests through the
// widgets and windows, screen readers through the toolkit's accessibility
// interfaces, and the states read off the widgets and their pictures.
#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/loaded_window.h"
#include "boxes_conformance.h"
#include "controls_conformance.h"
#include "fixtures.h"
#include "frame_conformance.h"
#include "links_conformance.h"
#include "reader_conformance.h"
#include "test_util.h"

namespace conformance {
namespace {

// A scenario runs well within this; past it the watchdog fails it and
// closes what it left open, so that no wait hangs (a ceiling, not a pace).
constexpr int kCeilingMs = 60000;

// Drives the frame under Qt's offscreen platform for the conformance suites. Each input method
// sends QTest events or hand-built QKeyEvents and then calls TakeMessages, so the event has been
// handled before the method returns and the next check reads settled state. Launches go to
// testutil::FakeLauncher and are read back through Opened.
class QtDriver {
 public:
  // Each entry pairs a feature's name with the reason this platform leaves it out.
  static constexpr LeftOut kLeftOut[] = {
      {"a box's caption",
       "the offscreen platform has no window manager, which draws a box's caption: tests/e2e/wm_test.py checks "
       "the boxes' titles under Openbox"},
  };

  QtDriver() {
    // Every launch recorded, each way succeeding as OpenersSucceed says;
    // the registered browser is x-www-browser alone.
    qunsetenv("BROWSER");
    testutil::FakeLauncher::Get().Reset();
    OpenersSucceed(true, true);
    watchdog_.setSingleShot(true);
    // The watchdog is single-shot, so it fires at most once per driver. It first ends any visible
    // message box with done(0), so a modal loop waiting on that box returns, and then asks every
    // live window to be destroyed.
    QObject::connect(&watchdog_, &QTimer::timeout, [] {
      ADD_FAILURE() << "the scenario still ran after " << kCeilingMs << " ms: its boxes and windows are closed";
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) box->done(0);
      for (const auto& w : frame::LiveWindows()) frame::RequestDestroy(*w);
    });
    watchdog_.start(kCeilingMs);
  }

  // Runs the queues once without waiting. Posted events are delivered first, then pending ones, so
  // work that only falls due later stays pending.
  void TakeMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // A zero-interval single shot runs the call at a later turn of the event loop, such as the next
  // TakeMessages or a modal box's loop, never inside Soon itself.
  void Soon(std::function<void()> call) { QTimer::singleShot(0, std::move(call)); }

  // Only the left button. held is a mask of the k…Held bits, turned into Qt modifiers by
  // Modifiers.
  void Press(frame::Window& w, int x, int y, int held) {
    QTest::mousePress(testutil::NativeWindow(w), Qt::LeftButton, Modifiers(held), testutil::InWindow(w, {x, y}));
    TakeMessages();
  }
  void Release(frame::Window& w, int x, int y, int held) {
    QTest::mouseRelease(testutil::NativeWindow(w), Qt::LeftButton, Modifiers(held), testutil::InWindow(w, {x, y}));
    TakeMessages();
  }
  // One call stands for both clicks; the link suite expects it to open an address only once.
  void DoubleClick(frame::Window& w, int x, int y) {
    QTest::mouseDClick(testutil::NativeWindow(w), Qt::LeftButton, Qt::NoModifier, testutil::InWindow(w, {x, y}));
    TakeMessages();
  }
  void Hover(frame::Window& w, int x, int y) {
    // The move goes to the top level rather than the native window. With no button down this is
    // pointer motion alone, which is what turns a hyperlink box to its over-colour in
    // LinkConformance.
    QTest::mouseMove(testutil::TopLevelOf(w), testutil::InWindow(w, {x, y}));
    TakeMessages();
  }

  // Qt marks a repeat as a release and a press of the key, both auto-repeats.
  void Key(frame::Window& w, char key, KeyMove move, int held) {
    QWindow* native = testutil::NativeWindow(w);
    // kEsc becomes Key_Escape; any other char is used directly as its Qt::Key value.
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
        // The pair goes straight to the native window, without QTest. Both events are marked
        // auto-repeat and carry the key's lower-case character as text, or no text for Escape.
        for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
          QKeyEvent repeat(type, k, Modifiers(held), key == kEsc ? QString() : QString(QChar(key).toLower()), true);
          QCoreApplication::sendEvent(native, &repeat);
        }
        break;
    }
    TakeMessages();
  }
  // As the X server sends it with the French layout: the key's X key code,
  // and the key code and text the layout gives it.
  void Key(frame::Window& w, FrenchKey key, KeyMove move, int held) {
    // code names the key's place; keycode is its X key code; key and text are what the layout
    // gives with NumLock on; numLockOff is the key given with NumLock off.
    struct Placed {
      std::string_view code;
      quint32 keycode;
      Qt::Key key;
      const char* text;
      Qt::Key numLockOff;
    };
    // With this layout the places KeyA and KeyQ give q and a, and the unshifted digit row gives &
    // and é.
    static const Placed kKeys[] = {
        {"Digit1", 10, Qt::Key_Ampersand, "&", Qt::Key_Ampersand},
        {"Digit2", 11, Qt::Key_Eacute, "\u00e9", Qt::Key_Eacute},
        {"Numpad1", 87, Qt::Key_1, "1", Qt::Key_End},
        {"KeyA", 38, Qt::Key_Q, "q", Qt::Key_Q},
        {"KeyQ", 24, Qt::Key_A, "a", Qt::Key_A},
        {"Space", 65, Qt::Key_Space, " ", Qt::Key_Space},
    };
    const auto* k = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [&](const Placed& p) { return p.code == key.code; });
    // An unknown place fails the test and returns from Key before any event is sent.
    ASSERT_NE(k, std::end(kKeys)) << key.code;
    const bool keypad = key.code.starts_with("Numpad");
    const Qt::Key qtKey = key.numLock ? k->key : k->numLockOff;
    // A keypad key with NumLock off sends numLockOff and no text: Numpad1 then arrives as Key_End
    // with an empty text. The other keys keep their text either way, and their numLockOff equals
    // their key.
    const QString text = key.numLock || !keypad ? QString::fromUtf8(k->text) : QString();
    const Qt::KeyboardModifiers modifiers = Modifiers(held) | (keypad ? Qt::KeypadModifier : Qt::NoModifier);
    const auto send = [&](QEvent::Type type, bool repeat) {
      // The X key code goes in as the native scan code; the native virtual key and native
      // modifiers stay 0.
      QKeyEvent e(type, qtKey, modifiers, k->keycode, 0, 0, text, repeat);
      QCoreApplication::sendEvent(testutil::NativeWindow(w), &e);
    };
    // Tap sends a press and then a release, Down and Up send one event each, and Repeat sends an
    // auto-repeat release followed by an auto-repeat press.
    if (move == KeyMove::Down || move == KeyMove::Tap) send(QEvent::KeyPress, false);
    if (move == KeyMove::Repeat) {
      send(QEvent::KeyRelease, true);
      send(QEvent::KeyPress, true);
    }
    if (move == KeyMove::Up || move == KeyMove::Tap) send(QEvent::KeyRelease, false);
    TakeMessages();
  }
  void CaretToEnd(frame::Window& w, std::string_view name) {
    // Ctrl+End is clicked on the control's own widget, which moves a plain text box's caret to the
    // end of its text.
    QTest::keyClick(testutil::ControlWidget(w, name), Qt::Key_End, Qt::ControlModifier);
    TakeMessages();
  }
  void Focus(frame::Window& w, std::string_view name) {
    frame::TopLevel* top = testutil::TopLevelOf(w);
    // An empty name means the window itself. The widget holding focus loses it, and the check then
    // expects no focus widget; a null result from ControlWidget takes the same path.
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
    // Only items one level below each top menu are searched. The action is looked up by the item's
    // caption in UTF-8, and a later match replaces an earlier one.
    for (const frame::MenuItemDef& top : w.Definition().menu)
      for (const frame::MenuItemDef& item : top.items)
        if (item.name == name) action = testutil::MenuAction(w, frame::Utf8(item.caption));
    // A name that is not found fails here and returns before anything is triggered.
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
    TakeMessages();
  }
  void RequestClose(frame::Window& w) {
    // close() sends a close event that the window can refuse, as it could a user's request to
    // close.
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
  // No events are processed here; Enabled reads the widget's state straight back.
  void SetEnabled(frame::Window& w, bool on) { testutil::TopLevelOf(w)->setEnabled(on); }
  // Answers each box from a timer of its loop.
  void WithBoxUp(const std::function<void()>& show, const std::function<void()>& whileUp, Answer answer = Answer::Ok) {
    QTimer timer;
    timer.setInterval(5);
    std::set<QMessageBox*> answered;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QMessageBox* box = BoxShown();
      if (box == nullptr || !answered.insert(box).second) return;
      whileUp();
      switch (answer) {
        case Answer::Ok:
          // Ok clicks the first button in the box's list. Enter and Esc go to the box as keys,
          // CloseButton as a close request, and None ends the box with result 0 without any
          // button.
          box->buttons().front()->click();
          break;
        case Answer::Enter:
          QTest::keyClick(box, Qt::Key_Return);
          break;
        case Answer::Esc:
          QTest::keyClick(box, Qt::Key_Escape);
          break;
        case Answer::CloseButton:
          box->close();
          break;
        case Answer::None:
          box->done(0);
          break;
      }
    });
    timer.start();
    show();
  }
  void ActivateForScreenReader(frame::Window& w, std::string_view name) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(testutil::ControlWidget(w, name));
    ASSERT_NE(iface, nullptr) << name;
    QAccessibleActionInterface* actions = iface->actionInterface();
    // The press action is done only when the interface lists it. A control without it gets
    // nothing, so the check that follows sees no effect rather than an error.
    if (actions != nullptr && actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
      actions->doAction(QAccessibleActionInterface::pressAction());
    TakeMessages();
  }

  // xdg-open is the opener, x-www-browser the registered browser.
  void OpenersSucceed(bool shell, bool browser) {
    auto& starting = testutil::FakeLauncher::Get().starting;
    // emplace replaces any earlier set with an empty one, so the set names exactly the programs
    // whose launch succeeds; (false, false) leaves it empty.
    starting.emplace();
    if (shell) starting->insert("xdg-open");
    if (browser) starting->insert("x-www-browser");
  }
  std::vector<std::string> Opened() {
    std::vector<std::string> opened;
    for (const testutil::Launch& l : testutil::FakeLauncher::Get().launches)
      opened.push_back((l.program == "xdg-open" ? "shell " : "browser ") + l.args.back());
    return opened;
  }

  // A window with no top level counts as not shown.
  bool Shown(frame::Window& w) { return testutil::TopLevelOf(w) != nullptr && testutil::TopLevelOf(w)->isVisible(); }
  bool Enabled(frame::Window& w) { return testutil::TopLevelOf(w)->isEnabled(); }
  bool Minimised(frame::Window& w) { return testutil::TopLevelOf(w)->isMinimized(); }
  bool Active(frame::Window& w) { return QGuiApplication::focusWindow() == testutil::NativeWindow(w); }
  // Only the first visible message box is considered.
  bool BoxActive() {
    QMessageBox* box = BoxShown();
    return box != nullptr && QGuiApplication::focusWindow() == box->windowHandle();
  }
  SeenBox BoxUp() {
    QMessageBox* box = BoxShown();
    // With no visible box the result is a default SeenBox.
    if (box == nullptr) return {};
    return {box->windowTitle().toStdString(), box->text().toStdString(), box->icon() == QMessageBox::Critical,
            static_cast<int>(box->buttons().size()), box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
  }
  // Answers false on this platform, whose kLeftOut also lists a box's caption.
  bool BoxTitleWhole() { return false; }
  bool ControlShown(frame::Window& w, std::string_view name) {
    QWidget* widget = testutil::ControlWidget(w, name);
    return widget != nullptr && widget->isVisible();
  }
  void WhenGone(frame::Window& w, std::function<void()> call) {
    // The call runs when the top-level object emits destroyed, within its destruction.
    QObject::connect(testutil::TopLevelOf(w), &QObject::destroyed, std::move(call));
  }
  Picture Drawn(frame::Window& w, std::string_view name) {
    // The widget is rendered at its own size. RGB32 makes every pixel opaque, and the pixels are
    // stored row by row from the top, left to right within each row.
    const QImage image = testutil::ControlWidget(w, name)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Picture p{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        p.pixels.push_back({static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                            static_cast<std::uint8_t>(qBlue(c))});
      }
    return p;
  }
  frame::Rgb FaceColour() {
    // This is the application palette's Button colour, which Look compares a hyperlink box's
    // corners against.
    const QColor c = QApplication::palette().color(QPalette::Button);
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
  }
  // The shape of the cursor of the widget there.
  frame::PointerShape CursorAt(frame::Window& w, int x, int y) {
    // childAt takes client-area coordinates, gives the deepest visible child at that point, and a
    // point over no child reads as the arrow. Any shape other than the three fails the check but
    // is still reported as the arrow.
    QWidget* under = testutil::Client(w)->childAt(x, y);
    const Qt::CursorShape shape = under != nullptr ? under->cursor().shape() : Qt::ArrowCursor;
    if (shape == Qt::PointingHandCursor) return frame::PointerShape::PointingHand;
    if (shape == Qt::IBeamCursor) return frame::PointerShape::Text;
    EXPECT_EQ(shape, Qt::ArrowCursor);
    return frame::PointerShape::Arrow;
  }
  int GuiFontPoints() {
    const QFont gui = QApplication::font();
    // A font sized in pixels has pointSize -1, so its pixel height is converted through
    // frame::PointsOfHeight instead.
    return gui.pointSize() > 0 ? gui.pointSize() : frame::PointsOfHeight(gui.pixelSize());
  }
  int Caret(frame::Window& w, std::string_view name) { return Edit(w, name)->textCursor().position(); }
  // The box scrolls by lines.
  int TopLine(frame::Window& w, std::string_view name) { return Edit(w, name)->verticalScrollBar()->value(); }
  // The client area's accessible children, as a screen reader walks them.
  std::vector<Read> ScreenReader(frame::Window& w) {
    std::vector<Read> read;
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(testutil::Client(w));
    if (client == nullptr) return read;
    for (int i = 0; i < client->childCount(); ++i) {
      QAccessibleInterface* c = client->child(i);
      // Null and invisible children are skipped, and so are labels without a name at the check
      // below.
      if (c == nullptr || c->state().invisible) continue;
      const std::string name = c->text(QAccessible::Name).toStdString();
      std::string role;
      switch (c->role()) {
        case QAccessible::StaticText:
          role = "label";
          break;
        case QAccessible::CheckBox:
          role = "check box";
          break;
        case QAccessible::Link:
          role = "link";
          break;
        case QAccessible::Button:
          role = "push button";
          break;
        case QAccessible::EditableText:
          role = "text box";
          break;
        case QAccessible::Graphic:
          role = "image";
          break;
        default:
          // An unmapped role is read as "role" plus its number, so it shows up in a failing
          // comparison instead of vanishing.
          role = "role " + std::to_string(c->role());
          break;
      }
      if (role == "label" && name.empty()) continue;
      read.push_back({role, name, static_cast<bool>(c->state().checked), static_cast<bool>(c->state().traversed)});
    }
    return read;
  }

  // Checked at the end of a scenario: a press left without its release would show here.
  void Finish() { EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "the scenario left the button down"; }

 private:
  // Takes the first visible QMessageBox in topLevelWidgets order.
  static QMessageBox* BoxShown() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) return box;
    return nullptr;
  }
  static QPlainTextEdit* Edit(frame::Window& w, std::string_view name) {
    auto* edit = qobject_cast<QPlainTextEdit*>(testutil::ControlWidget(w, name));
    EXPECT_NE(edit, nullptr) << name;
    return edit;
  }

  // For example, kCtrlHeld|kShiftHeld gives Control|Shift, and kLogoHeld maps to Meta.
  static Qt::KeyboardModifiers Modifiers(int held) {
    Qt::KeyboardModifiers m;
    if (held & kCtrlHeld) m |= Qt::ControlModifier;
    if (held & kShiftHeld) m |= Qt::ShiftModifier;
    if (held & kAltHeld) m |= Qt::AltModifier;
    if (held & kLogoHeld) m |= Qt::MetaModifier;
    return m;
  }

  // A member, so its timer stops when the driver is destroyed at the end of a test.
  QTimer watchdog_;
};

// Checks at compile time that QtDriver satisfies Driver, which the suites require of their
// parameter.
static_assert(Driver<QtDriver>);

// Each line registers one suite's tests under the prefix Qt, run with QtDriver.
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, FrameConformance, ::testing::Types<QtDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, PointerConformance, ::testing::Types<QtDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, LinkConformance, ::testing::Types<QtDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, ControlConformance, ::testing::Types<QtDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, ReaderConformance, ::testing::Types<QtDriver>);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, BoxConformance, ::testing::Types<QtDriver>);

}  // namespace
}  // namespace conformance

// The same test as QtDriver::Shown, defined outside the class so that testutil can call it.
bool testutil::WindowShown(frame::Window& w) {
  return testutil::TopLevelOf(w) != nullptr && testutil::TopLevelOf(w)->isVisible();
}
