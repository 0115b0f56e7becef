// What the frame tells the desktop about its windows beyond what the
// toolkit says: which window a window belongs to, which windows keep out of
// the taskbar, where a window goes once the window manager has framed it,
// and how wide a message box must be for its title.
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "app/frame_internal.h"

namespace frame {
namespace {

bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  free(reply);
  return atom;
}

// Whether a window manager runs: an EWMH one names its check window in the
// root window's _NET_SUPPORTING_WM_CHECK.
bool WindowManagerRunning() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return false;
  xcb_connection_t* c = x11->connection();
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  if (check == XCB_ATOM_NONE) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
  const bool running = reply != nullptr && xcb_get_property_value_length(reply) >= 4;
  free(reply);
  return running;
}

// The frame the window manager has put round `window`, as it publishes it in
// the window's _NET_FRAME_EXTENTS; null until it has. (The toolkit's frame
// margins read the window tree when that property is missing, and while the
// window manager is still building the frame that gives margins that are
// not the frame's: a window centred by them stays off centre.)
QMargins PublishedFrame(QWindow* window) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return {};
  xcb_connection_t* c = x11->connection();
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  if (extents == XCB_ATOM_NONE) return {};
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), extents, XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  QMargins frame;
  if (reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_CARDINAL &&
      xcb_get_property_value_length(reply) == 16) {
    // left, right, top, bottom
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    frame = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                     static_cast<int>(v[3]));
  }
  free(reply);
  return frame;
}

// The client size of a top-level window that may be placed: its own size held
// to its size limits. The windows and boxes placed here have a fixed size, but
// on a busy machine the toolkit can report another one for a moment (a box
// has been seen centred as if it were 640 x 480, the size a window starts
// with), and a window centred by that stays off centre.
QSize PlacedSize(const QWidget* top) {
  return top->size().boundedTo(top->maximumSize()).expandedTo(top->minimumSize());
}

// Calls `attempt` every 25 ms until it reports the window framed, for at most
// 5 s. The window manager may publish a window's frame after the last move
// and expose the window gets, so waiting for those events alone can miss it.
// Without a window manager (none announces itself on the root window)
// nothing will frame the window, and nothing is tried.
void WhileUnframed(QObject* owner, std::function<bool()> attempt) {
  if (!WindowManagerRunning()) return;
  auto* timer = new QTimer(owner);
  timer->setInterval(25);
  QObject::connect(timer, &QTimer::timeout, owner, [timer, attempt = std::move(attempt), tries = 0]() mutable {
    if (attempt() || ++tries >= 200) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}

// Centres a message box on the screen: when it is first shown, by the
// program's own frame metrics; once the window manager has framed it, by
// that frame.
class BoxPlacer : public QObject {
 public:
  explicit BoxPlacer(QWidget* box) : QObject(box), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == box_ && e->type() == QEvent::Show) {
      Centre(QMargins(FrameMetrics::kBorder, FrameMetrics::kBorder + FrameMetrics::kCaption,
                      FrameMetrics::kBorder, FrameMetrics::kBorder));
      WhileUnframed(this, [this] { return TryFramed(); });
    } else if (watched != box_ && (e->type() == QEvent::Expose || e->type() == QEvent::Move)) {
      TryFramed();
    }
    return false;
  }

 private:
  bool TryFramed() {
    if (framed_) return true;
    const QMargins frame = PublishedFrame(box_->windowHandle());
    if (frame.isNull()) return false;
    framed_ = true;
    Centre(QMargins(frame.left(), frame.top(), frame.right(), frame.bottom()));
    return true;
  }

  void Centre(const QMargins& frame) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize client = PlacedSize(box_);
    const QPoint place((screen.width() - (client.width() + frame.left() + frame.right())) / 2 + frame.left(),
                       (screen.height() - (client.height() + frame.top() + frame.bottom())) / 2 + frame.top());
    if (box_->geometry().topLeft() != place) box_->setGeometry(QRect(place, client));
  }

  QWidget* box_;
  bool framed_ = false;
};

}  // namespace

QWindow* PlacementParent() {
  QWidget* active = QApplication::activeWindow();
  for (const auto& w : State().live)
    if (w->alive && w->top != nullptr && w->top == active) return w->top->windowHandle();
  const auto& live = State().live;
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if ((*it)->alive && (*it)->top != nullptr && (*it)->top->isVisible()) return (*it)->top->windowHandle();
  return nullptr;
}

void KeepOffTaskbar(QWidget* top, bool modal) {
  if (!OnX11()) return;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* c = x11->connection();
  const auto window = static_cast<xcb_window_t>(top->winId());
  const xcb_atom_t state = Atom(c, "_NET_WM_STATE"), skip = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                   modalState = Atom(c, "_NET_WM_STATE_MODAL");
  if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE || modalState == XCB_ATOM_NONE) return;
  // Set on the window before it is first mapped, alongside whatever states
  // the toolkit sets there itself (it keeps the ones it finds).
  std::vector<xcb_atom_t> states;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr);
  if (reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    states.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
  }
  free(reply);
  std::vector<xcb_atom_t> wanted{skip};
  if (modal) wanted.push_back(modalState);
  for (const xcb_atom_t a : wanted)
    if (std::find(states.begin(), states.end(), a) == states.end()) states.push_back(a);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(states.size()), states.data());
  xcb_flush(c);
}

void PlaceWhenFramed(TopLevel* top) {
  if (top->PlacedInFrame() || !OnX11()) return;
  WhileUnframed(top, [top] {
    PlaceInRealFrame(top);
    return top->PlacedInFrame();
  });
}

void PlaceInRealFrame(TopLevel* top) {
  if (top->PlacedInFrame() || !OnX11()) return;
  QWindow* native = top->windowHandle();
  if (native == nullptr) return;
  // The decoration the window manager put round the window (from its
  // _NET_FRAME_EXTENTS); none without a window manager, where the window
  // keeps the place worked out from the fixed frame metrics.
  const QMargins frame = PublishedFrame(native);
  if (frame.isNull()) return;
  top->SetPlacedInFrame();
  // A window the user or the window manager has moved already stays.
  if (top->geometry().topLeft() != top->InitialPlace()) return;
  const WindowDef& def = top->Loaded().Definition();
  const QSize client = PlacedSize(top);
  const int outerWidth = client.width() + frame.left() + frame.right();
  const int outerHeight = client.height() + frame.top() + frame.bottom();
  int left = def.left, topEdge = def.top;
  if (def.centred) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    left = (screen.width() - outerWidth) / 2;
    topEdge = (screen.height() - outerHeight) / 2;
  }
  const QPoint place(left + frame.left(), topEdge + frame.top());
  if (top->geometry().topLeft() != place) top->setGeometry(QRect(place, client));
}

int CaptionWidth(const QString& title) {
  // The caption font is the window manager's own; the GUI font in bold
  // stands for it. A caption centres its title between the buttons, which
  // take about the same room on either side: the icon and the window
  // menu on one, minimise, maximise and close on the other (a window
  // manager may offer the first two even to a window that asks for none),
  // each about a line high.
  QFont font = QApplication::font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int button = metrics.height() + 4;
  return metrics.horizontalAdvance(title) + 2 * (3 * button + metrics.height() / 2);
}

void FitTitle(QMessageBox& box) {
  // The box sizes itself from its layout: a spacer across the layout
  // makes it at least that wide.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  const QMargins m = grid->contentsMargins();
  const int wanted = CaptionWidth(box.windowTitle()) - m.left() - m.right();
  grid->addItem(new QSpacerItem(std::max(0, wanted), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}

void BelongToProgram(QWidget* box) {
  box->winId();
  if (QWindow* parent = PlacementParent()) box->windowHandle()->setTransientParent(parent);
  if (OnX11()) {
    auto* placer = new BoxPlacer(box);
    box->installEventFilter(placer);
    box->windowHandle()->installEventFilter(placer);
  }
}

void BringBackModal(TopLevel* blocked) {
  if (State().dead) return;
  QWidget* modal = QApplication::activeModalWidget();  // a message box
  if (modal == blocked) return;
  if (modal == nullptr) {
    if (blocked->isEnabled()) return;
    // The innermost modal window the frame waits for.
    const auto& live = State().live;
    for (auto it = live.rbegin(); it != live.rend() && modal == nullptr; ++it)
      if ((*it)->modal && (*it)->alive && (*it)->top != nullptr && (*it)->top != blocked &&
          (*it)->top->isVisible())
        modal = (*it)->top;
  }
  if (modal == nullptr) return;
  if (modal->isMinimized()) modal->showNormal();
  modal->raise();
  modal->activateWindow();
}

}  // namespace frame
