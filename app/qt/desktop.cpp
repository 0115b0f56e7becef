// What the frame tells the desktop about its windows and boxes beyond what
// the toolkit says: which window a window belongs to, where a window goes
// once the window manager has framed it, how wide a message box must be for
// its title, and bringing a message box back.
#include "app/qt/desktop.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QWindow>

#include <algorithm>

#include "app/geometry.h"
#include "app/loaded_window.h"
#include "app/qt/window.h"
#include "app/qt/x11.h"

namespace frame {
namespace {

// The client size of a top-level window that may be placed: its own size held
// to its size limits. The windows and boxes placed here have a fixed size, but
// on a busy machine the toolkit can report another one for a moment (a box
// has been seen centred as if it were 640 x 480, the size a window starts
// with), and a window centred by that stays off centre.
QSize PlacedSize(const QWidget* top) {
  return top->size().boundedTo(top->maximumSize()).expandedTo(top->minimumSize());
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
      const FrameMetrics frame;
      Centre(QMargins(frame.border, frame.border + frame.caption, frame.border, frame.border));
    } else if (watched != box_ &&
               (e->type() == QEvent::Expose || e->type() == QEvent::Move || e->type() == x11::FrameChanged())) {
      TryFramed();
    }
    return false;
  }

 private:
  void TryFramed() {
    if (framed_) return;
    const QMargins frame = x11::PublishedFrame(box_->windowHandle());
    if (frame.isNull()) return;
    framed_ = true;
    Centre(frame);
  }

  void Centre(const QMargins& frame) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize client = PlacedSize(box_);
    const Point outer = Centred(client.width() + frame.left() + frame.right(),
                                client.height() + frame.top() + frame.bottom(), screen.width(), screen.height());
    const QPoint place(outer.x + frame.left(), outer.y + frame.top());
    if (box_->geometry().topLeft() != place) box_->setGeometry(QRect(place, client));
  }

  QWidget* box_;
  bool framed_ = false;
};

}  // namespace

QWindow* PlacementParent() {
  QWidget* active = QApplication::activeWindow();
  const auto& live = LiveWindows();
  for (const auto& w : live)
    if (TopLevel* top = TopLevelOf(*w); top != nullptr && top == active) return top->windowHandle();
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (TopLevel* top = TopLevelOf(**it); top != nullptr && top->isVisible()) return top->windowHandle();
  return nullptr;
}

void PlaceInRealFrame(TopLevel* top) {
  if (top->PlacedInFrame() || !x11::Running()) return;
  QWindow* native = top->windowHandle();
  if (native == nullptr) return;
  // The decoration the window manager put round the window (from its
  // _NET_FRAME_EXTENTS); none without a window manager, where the window
  // keeps the place worked out from the fixed frame metrics.
  const QMargins frame = x11::PublishedFrame(native);
  if (frame.isNull()) return;
  top->SetPlacedInFrame();
  // A window the user or the window manager has moved already stays.
  if (top->geometry().topLeft() != top->InitialPlace()) return;
  const QSize client = PlacedSize(top);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const Point outer = StartPosition(top->Loaded().Definition(), client.width() + frame.left() + frame.right(),
                                    client.height() + frame.top() + frame.bottom(), screen.width(), screen.height());
  const QPoint place(outer.x + frame.left(), outer.y + frame.top());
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
  grid->addItem(new QSpacerItem(std::max(0, wanted), 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                std::max(1, grid->columnCount()));
}

void BelongToProgram(QWidget* box) {
  box->winId();
  if (QWindow* parent = PlacementParent()) box->windowHandle()->setTransientParent(parent);
  if (!x11::Running()) return;
  auto* placer = new BoxPlacer(box);
  box->installEventFilter(placer);
  box->windowHandle()->installEventFilter(placer);
}

void RaiseModalBox() {
  QWidget* box = QApplication::activeModalWidget();
  if (box == nullptr) return;
  if (box->isMinimized()) box->showNormal();
  box->raise();
  box->activateWindow();
}

}  // namespace frame
