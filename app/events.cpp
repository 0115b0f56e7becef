// Event delivery: the frame's posted messages (destruction, quit), the input
// it examines before the controls get it (left button, Esc, the keys bound to
// controls), running the handlers, and the destruction of windows.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

#include "app/frame_internal.h"

namespace frame {
namespace {

constexpr QEvent::Type kDestroyMessage = static_cast<QEvent::Type>(QEvent::User + 1);
constexpr QEvent::Type kQuitMessage = static_cast<QEvent::Type>(QEvent::User + 2);

// The private message that carries out a requested destruction.
struct DestroyMessage : QEvent {
  DestroyMessage(std::shared_ptr<LoadedWindow> w, bool close)
      : QEvent(kDestroyMessage), window(std::move(w)), fromClose(close) {}
  std::shared_ptr<LoadedWindow> window;
  bool fromClose;
};

// Takes the frame's posted messages and examines input to its windows.
class Dispatcher : public QObject {
 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Bound keys whose release was a repeat's: their next press is too.
  using Held = std::pair<const QWindow*, int>;
  std::set<Held> repeats_;
};

LoadedWindow* LoadedOf(QWidget* widget) {
  if (widget == nullptr) return nullptr;
  auto* top = dynamic_cast<TopLevel*>(widget->window());
  return top != nullptr ? &top->Loaded() : nullptr;
}

// Runs a handler; a failed allocation that escapes it is a fatal error.
void RunHandler(LoadedWindow& w, const Handler& run, const EventArgs& args) {
  if (State().dead || !run) return;
  const auto keep = Shared(&w);  // the record outlives its own handler
  try {
    run(w, args);
  } catch (const AllocationFailure& e) {
    FatalError(Gb("分配 " + std::to_string(e.bytes) + " 字节内存失败!"), 0);
  } catch (const std::bad_alloc&) {
    FatalError(Gb("分配 0 字节内存失败!"), 0);
  }
}

bool Dispatcher::event(QEvent* e) {
  if (e->type() == kDestroyMessage) {
    auto* m = static_cast<DestroyMessage*>(e);
    if (m->fromClose || m->window->destroyPending) DestroyNow(m->window);
    return true;
  }
  if (e->type() == kQuitMessage) {
    if (State().live.empty()) QCoreApplication::exit(0);
    return true;
  }
  return QObject::event(e);
}

// The control of `top` under `pos`, or null.
QWidget* ControlAt(TopLevel* top, QPoint pos) {
  ClientArea* client = top->Client();
  QWidget* w = top->childAt(pos);
  while (w != nullptr && w->parentWidget() != client) w = w->parentWidget();
  return w;
}

// Whether the key of a key event is down now, as the X server has it; false
// on other platforms, whose toolkit marks every repeat.
bool StillDown(const QKeyEvent& ke) {
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  const quint32 code = ke.nativeScanCode();  // the X key code
  if (x11 == nullptr || code == 0 || code > 255) return false;
  xcb_connection_t* c = x11->connection();
  const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keys(
      xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr), &std::free);
  return keys != nullptr && (keys->keys[code / 8] & (1u << (code % 8))) != 0;
#else
  return false;
#endif
}

// The binding of a key in `w`: Qt's codes of Space, the digits and the
// letters are their characters (capital letters).
const KeyBinding* BindingOf(const LoadedWindow& w, int key) {
  for (const KeyBinding& b : w.Definition().keys)
    if (key == static_cast<unsigned char>(b.key)) return &b;
  return nullptr;
}

// A bound key stands for the left button on its control, which only a shown
// and enabled control gets; the key carries no pointer and no key state.
void RaiseBoundControl(LoadedWindow& w, const KeyBinding& binding, Event event) {
  auto& control = static_cast<ControlBase&>(w[binding.control]);
  const QWidget* widget = control.Widget();
  if (widget == nullptr || widget->isHidden() || !widget->isEnabled()) return;
  Raise(w, binding.control, event, EventArgs{});
}

bool Dispatcher::eventFilter(QObject* watched, QEvent* e) {
  auto* qwindow = qobject_cast<QWindow*>(watched);
  if (qwindow == nullptr) return false;
  TopLevel* top = nullptr;
  for (const auto& w : State().live)
    if (w->top != nullptr && w->top->windowHandle() == qwindow) top = w->top;
  if (top == nullptr) return false;
  if (e->type() == QEvent::Expose || e->type() == QEvent::Move) PlaceInRealFrame(top);
  if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::FocusIn) BringBackModal(top);
  const bool inputAllowed = !State().dead && top->isEnabled() &&
                            (QApplication::activeModalWidget() == nullptr ||
                             QApplication::activeModalWidget() == top);
  if (e->type() == QEvent::MouseButtonRelease) {
    // The release goes to the control under the pointer, wherever the press was.
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() != Qt::LeftButton || !inputAllowed) return false;
    const QPoint pos = me->position().toPoint();
    QWidget* control = ControlAt(top, pos);
    if (control == nullptr) return false;
    Raise(top->Loaded(), control->objectName().toStdString(), Event::LeftReleased,
          MouseArguments(control->mapFrom(top, pos), me->modifiers()));
    return false;
  }
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
    auto* ke = static_cast<QKeyEvent*>(e);
    const bool press = e->type() == QEvent::KeyPress;
    const auto mods = ke->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // Esc without Ctrl, Shift or Alt closes the window; no control here claims it.
    if (press && ke->key() == Qt::Key_Escape && mods == Qt::NoModifier &&
        top->Loaded().Definition().escCloses) {
      if (inputAllowed) top->close();
      return true;
    }
    // A bound key without Ctrl, Shift or Alt stands for the left button on
    // its control, unless an edit box has the focus: that takes the typing.
    const KeyBinding* binding = BindingOf(top->Loaded(), ke->key());
    if (binding != nullptr && mods == Qt::NoModifier &&
        dynamic_cast<EditWidget*>(top->focusWidget()) == nullptr) {
      if (ke->isAutoRepeat()) return true;
      const Held key{qwindow, ke->key()};
      if (press && repeats_.erase(key) > 0) return true;
      // A held key repeats as a release and a press. Qt marks the pair as
      // auto-repeat only when the press has already come in as it takes the
      // release; a key still down at a release is repeating all the same,
      // and the press that follows belongs to the repeat.
      if (!press && StillDown(*ke)) {
        repeats_.insert(key);
        return true;
      }
      if (inputAllowed)
        RaiseBoundControl(top->Loaded(), *binding,
                          press ? Event::LeftPressed : Event::LeftReleased);
      return true;
    }
  }
  return false;
}

}  // namespace

FrameState& State() {
  static FrameState state;
  return state;
}

std::shared_ptr<LoadedWindow> Shared(const LoadedWindow* w) {
  for (const auto& p : State().live)
    if (p.get() == w) return p;
  return nullptr;
}

QObject* MakeDispatcher() { return new Dispatcher; }

void PostDestroy(std::shared_ptr<LoadedWindow> w, bool fromClose) {
  QCoreApplication::postEvent(State().dispatcher, new DestroyMessage(std::move(w), fromClose));
}

void Raise(LoadedWindow& w, std::string_view source, Event event, const EventArgs& args) {
  if (State().dead) return;
  for (const HandlerEntry& h : w.Definition().handlers) {
    if (h.event == event && h.source == source) {
      RunHandler(w, h.run, args);
      return;
    }
  }
}

void RaiseControlEvent(QWidget* control, Event event, const EventArgs& args) {
  LoadedWindow* w = LoadedOf(control);
  if (w == nullptr || !w->alive) return;
  Raise(*w, control->objectName().toStdString(), event, args);
}

void ReEnable(LoadedWindow& w) {
  for (auto& [widget, enabled] : w.disabledWindows)
    if (widget) widget->setEnabled(enabled);
  w.disabledWindows.clear();
}

// Destroys a window now: the windows it disabled get their state back, the
// widgets go, a modal wait for it ends, and the last window brings the quit.
void DestroyNow(const std::shared_ptr<LoadedWindow>& w) {
  FrameState& s = State();
  if (!w->alive) return;
  w->destroyPending = false;
  ReEnable(*w);
  w->alive = false;
  TopLevel* top = w->top;
  w->top = nullptr;
  delete top;
  s.live.erase(std::remove(s.live.begin(), s.live.end(), w), s.live.end());
  if (s.live.empty() && s.mainLoopStarted)
    QCoreApplication::postEvent(s.dispatcher, new QEvent(kQuitMessage));
}

// ---- TopLevel ----

TopLevel::TopLevel(LoadedWindow& loaded, QWidget* owner) : QWidget(owner), loaded_(loaded) {}

void TopLevel::closeEvent(QCloseEvent* e) {
  // The frame destroys the window itself, through a posted message.
  e->ignore();
  if (State().dead || !isEnabled() || !loaded_.alive) return;
  if (loaded_.modal) ReEnable(loaded_);
  hide();
  if (auto self = Shared(&loaded_)) PostDestroy(self, true);
}

}  // namespace frame
