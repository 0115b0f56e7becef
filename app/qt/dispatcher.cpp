// The dispatcher: it takes the frame's posted calls, and it examines the
// input to the program's windows before their widgets get it (the left
// button's release, Esc, the keys bound to controls, a press on or the
// activation of a blocked window, the window manager's frame).
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <memory>
#include <set>
#include <utility>

#include "app/qt/frame_qt.h"
#include "app/qt/x11.h"

namespace frame {

const QEvent::Type PostedCall::kType = static_cast<QEvent::Type>(QEvent::registerEventType());

namespace {

// The control of `top` under `pos`, or null.
QWidget* ControlAt(TopLevel* top, QPoint pos) {
  ClientArea* client = top->Client();
  QWidget* w = top->childAt(pos);
  while (w != nullptr && w->parentWidget() != client) w = w->parentWidget();
  return w;
}

// The character on a key the bindings name: Qt's codes of Space, the digits
// and the letters are their characters (capital letters); 0 for others.
char CharacterOf(int key) { return key >= 0x20 && key < 0x7F ? static_cast<char>(key) : 0; }

class Dispatcher : public QObject {
 protected:
  bool event(QEvent* e) override {
    if (e->type() != PostedCall::kType) return QObject::event(e);
    static_cast<PostedCall*>(e)->call();
    return true;
  }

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
        BringBackModal(top);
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
    if (me.button() != Qt::LeftButton || !TakesQtInput(top)) return;
    const QPoint pos = me.position().toPoint();
    QWidget* control = ControlAt(top, pos);
    if (control == nullptr) return;
    Raise(top->Loaded(), control->objectName().toStdString(), Event::LeftReleased,
          MouseArguments(control->mapFrom(top, pos), me.modifiers()));
  }

  // Esc and the bound keys; true when the frame consumes the key.
  bool Key(TopLevel* top, const QKeyEvent& ke) {
    const bool press = ke.type() == QEvent::KeyPress;
    const int keys = KeysOf(ke.modifiers());
    LoadedWindow& w = top->Loaded();
    if (press && ke.key() == Qt::Key_Escape && EscCloses(w.Definition(), keys)) {
      if (TakesQtInput(top)) Close(w);
      return true;
    }
    const bool editFocused = dynamic_cast<EditWidget*>(top->focusWidget()) != nullptr;
    const KeyBinding* binding = BindingOf(w.Definition(), CharacterOf(ke.key()), keys, editFocused);
    if (binding == nullptr) return false;
    if (!Repeating(top, ke) && TakesQtInput(top)) PressBoundKey(w, *binding, press);
    return true;
  }

  // Whether a bound key's press or release belongs to its auto-repeat. A
  // held key repeats as a release and a press; Qt marks the pair only when
  // the press has already come in as it takes the release. A key still down
  // at a release is repeating all the same, and the press that follows
  // belongs to the repeat.
  bool Repeating(TopLevel* top, const QKeyEvent& ke) {
    if (ke.isAutoRepeat()) return true;
    const Held key{top->windowHandle(), ke.key()};
    if (ke.type() == QEvent::KeyPress) return repeats_.erase(key) > 0;
    if (!x11::KeyDown(ke.nativeScanCode())) return false;
    repeats_.insert(key);
    return true;
  }

  // Bound keys whose release was a repeat's: their next press is too.
  using Held = std::pair<const QWindow*, int>;
  std::set<Held> repeats_;
};

}  // namespace

std::unique_ptr<QObject> MakeDispatcher() { return std::make_unique<Dispatcher>(); }

bool TakesQtInput(TopLevel* top) {
  const QWidget* modal = QApplication::activeModalWidget();
  return TakesInput(top->Loaded()) && (modal == nullptr || modal == top);
}

// ---- TopLevel ----

void TopLevel::closeEvent(QCloseEvent* e) {
  // The frame destroys the window itself, through a posted message.
  e->ignore();
  Close(loaded_);
}

}  // namespace frame
