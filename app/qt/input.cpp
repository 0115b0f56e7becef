// The input to the program's windows, examined before their widgets get it
// and handed to the frame's decisions (app/input.h): a press on a control
// and the left button's release, Esc and the keys bound to controls with
// their repeats, a press on or the activation of a blocked window, closing;
// and the window manager's frame arriving.
#include "app/qt/input.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <memory>
#include <set>
#include <utility>

#include "app/input.h"
#include "app/loaded_window.h"
#include "app/qt/controls.h"
#include "app/qt/desktop.h"
#include "app/qt/painting.h"
#include "app/qt/window.h"
#include "app/qt/x11.h"

namespace frame {
namespace {

// The key state (KeyState) of Ctrl, Shift and Alt among `m`.
int KeysOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ControlModifier ? kCtrl : 0) | (m & Qt::ShiftModifier ? kShift : 0) |
         (m & Qt::AltModifier ? kAlt : 0);
}

// The control of `top` under `pos`, or null.
QWidget* ControlAt(TopLevel* top, QPoint pos) {
  ClientArea* client = top->Client();
  QWidget* w = top->childAt(pos);
  while (w != nullptr && w->parentWidget() != client) w = w->parentWidget();
  return w;
}

// The character the layout gives a key, as Qt's key code tells it: the
// codes of the printable characters are the characters (capital letters
// for the letters); 0 for others.
char LayoutCharacterOf(int key) { return key >= 0x20 && key < 0x7F ? static_cast<char>(key) : 0; }

// Where a key lies, from its X key code (Qt's native scan code, on X11 and
// on Wayland alike: the kernel's key code plus 8), and its digit there: the
// digit row's keys 1 to 9 and 0 are the codes 10 to 19; the keypad's digit
// keys 79 to 81 (7, 8, 9), 83 to 85 (4, 5, 6), 87 to 89 (1, 2, 3) and 90
// (0). Code 0: a key the platform did not place (a synthetic one).
std::pair<KeyPlace, int> PlaceOf(quint32 code) {
  if (code == 0) return {KeyPlace::Unknown, 0};
  if (code >= 10 && code <= 19) return {KeyPlace::DigitRow, static_cast<int>(code - 9) % 10};
  switch (code) {
    case 79:
    case 80:
    case 81:
      return {KeyPlace::Keypad, static_cast<int>(code) - 72};
    case 83:
    case 84:
    case 85:
      return {KeyPlace::Keypad, static_cast<int>(code) - 79};
    case 87:
    case 88:
    case 89:
      return {KeyPlace::Keypad, static_cast<int>(code) - 86};
    case 90:
      return {KeyPlace::Keypad, 0};
    default:
      return {KeyPlace::Other, 0};
  }
}

// Tells a held key's repeats from the key going down and up. It watches the
// key events of every window of the program (a key may go down in one and
// up in another, a message box say) and judges each once, as it reaches its
// window, before the window's own filters see it. On X the server is asked
// to send repeats as presses alone, so a press of a key already down is a
// repeat, whenever the program gets to it; elsewhere the toolkit marks them.
class KeyRepeats : public QObject {
 public:
  KeyRepeats() { qApp->installEventFilter(this); }

  // Whether `ke`, the key event being delivered, belongs to a repeat.
  bool Repeating(const QKeyEvent& ke) const { return &ke == judged_ && repeating_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::ApplicationDeactivate) {
      held_.clear();  // its releases go to another program
      return false;
    }
    // Each key event reaches one window of the program once (its widgets
    // get it from there).
    if ((e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) ||
        qobject_cast<QWindow*>(watched) == nullptr)
      return false;
    const auto& ke = static_cast<const QKeyEvent&>(*e);
    judged_ = e;
    if (e->type() == QEvent::KeyPress) {
      repeating_ = ke.isAutoRepeat() || !held_.insert(ke.key()).second;
      if (repeating_ && !ke.isAutoRepeat()) {
        // A repeat the toolkit has not marked (X sends repeats as presses
        // alone, as asked): it goes on marked, so that a button with the
        // focus, a message box's say, takes it as a repeat and not as a new
        // press, which the key's release would then click.
        QKeyEvent repeat(ke.type(), ke.key(), ke.modifiers(), ke.nativeScanCode(), ke.nativeVirtualKey(),
                         ke.nativeModifiers(), ke.text(), true, ke.count(), ke.device());
        QCoreApplication::sendEvent(watched, &repeat);
        judged_ = nullptr;
        return true;
      }
    } else {
      // Without repeats as presses alone, a repeat's release comes with the
      // key still down at the server.
      repeating_ = ke.isAutoRepeat() || (!withoutRelease_.Granted() && x11::KeyDown(ke.nativeScanCode()));
      if (!repeating_) held_.erase(ke.key());
    }
    return false;
  }

 private:
  x11::RepeatWithoutRelease withoutRelease_;
  std::set<int> held_;  // keys down, by Qt's key code
  const QEvent* judged_ = nullptr;
  bool repeating_ = false;
};

// Examines the input to the program's windows, from their native windows.
class Examiner : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* native = qobject_cast<QWindow*>(watched);
    TopLevel* top = nullptr;
    for (const auto& w : LiveWindows())
      if (TopLevel* t = TopLevelOf(*w); t != nullptr && t->windowHandle() == native) top = t;
    if (top == nullptr) return false;
    switch (e->type()) {
      case QEvent::Expose:
      case QEvent::Move:
        PlaceInRealFrame(top);
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::FocusIn:
        BringBackModal(top->Loaded());
        return false;
      case QEvent::MouseButtonRelease:
        Released(top, static_cast<QMouseEvent&>(*e));
        return false;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return Key(top, static_cast<QKeyEvent&>(*e));
      default:
        if (e->type() == x11::FrameChanged()) PlaceInRealFrame(top);
        return false;
    }
  }

 private:
  // The release goes to the control under the pointer, wherever the press was.
  static void Released(TopLevel* top, const QMouseEvent& me) {
    if (me.button() != Qt::LeftButton) return;
    const QPoint pos = me.position().toPoint();
    QWidget* control = ControlAt(top, pos);
    if (control == nullptr) return;
    const QPoint local = control->mapFrom(top, pos);
    MouseButton(top->Loaded(), control->objectName().toStdString(), false, local.x(), local.y(),
                KeysOf(me.modifiers()));
  }

  // Esc and the bound keys; true when the frame consumes the key.
  bool Key(TopLevel* top, const QKeyEvent& ke) {
    const auto [place, digit] = PlaceOf(ke.nativeScanCode());
    const KeyStroke key{.escape = ke.key() == Qt::Key_Escape,
                        .place = place,
                        .digit = digit,
                        .layoutCharacter = LayoutCharacterOf(ke.key()),
                        .down = ke.type() == QEvent::KeyPress,
                        .repeat = repeats_.Repeating(ke),
                        .keys = KeysOf(ke.modifiers()),
                        .editBoxFocused = dynamic_cast<EditWidget*>(top->focusWidget()) != nullptr};
    return KeyInput(top->Loaded(), key);
  }

  KeyRepeats repeats_;
};

}  // namespace

std::unique_ptr<QObject> MakeInputExaminer() { return std::make_unique<Examiner>(); }

// ---- PressableWidget ----

void PressableWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  if (LoadedWindow* w = LoadedOf(this))
    MouseButton(*w, objectName().toStdString(), true, at.x(), at.y(), KeysOf(e->modifiers()));
}

// ---- EditWidget ----

void EditWidget::mousePressEvent(QMouseEvent* e) {
  // A press on the box is a press on the control as on any other; the box
  // then takes it as its own (the caret, the focus, a selection).
  if (e->button() == Qt::LeftButton)
    if (LoadedWindow* w = LoadedOf(this)) {
      const QPoint at = viewport()->mapTo(this, e->position().toPoint());
      MouseButton(*w, objectName().toStdString(), true, at.x(), at.y(), KeysOf(e->modifiers()));
    }
  QPlainTextEdit::mousePressEvent(e);
}

// ---- TopLevel ----

void TopLevel::closeEvent(QCloseEvent* e) {
  // The frame destroys the window itself, through a posted message.
  e->ignore();
  Close(loaded_);
}

}  // namespace frame
