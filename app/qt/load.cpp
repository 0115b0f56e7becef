// Loading a window: building it hidden from its definition (frame, menu bar,
// controls in stacking order), raising created, showing it, and the modal
// wait.
#include <QApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <memory>

#include "app/qt/frame_qt.h"

namespace frame {
namespace {

// Builds the menu bar; each leaf item raises selected under its name.
void BuildMenu(QMenu* menu, QMenuBar* bar, const std::vector<MenuItemDef>& items, TopLevel* top) {
  for (const MenuItemDef& item : items) {
    if (item.caption == "-") {
      if (menu != nullptr) menu->addSeparator();
      else bar->addSeparator();
      continue;
    }
    const QString caption = ToQString(item.caption);
    if (!item.items.empty()) {
      QMenu* sub = menu != nullptr ? menu->addMenu(caption) : bar->addMenu(caption);
      BuildMenu(sub, nullptr, item.items, top);
      continue;
    }
    QAction* action = menu != nullptr ? menu->addAction(caption) : bar->addAction(caption);
    const std::string name = item.name;
    QObject::connect(action, &QAction::triggered, top, [top, name] {
      if (top->isEnabled()) Raise(top->Loaded(), name, Event::Selected);
    });
  }
}

// Creates the window hidden, with its menu bar and controls.
void Build(LoadedWindow& w, LoadedWindow* owner, bool modal) {
  FrameState& s = State();
  const WindowDef& def = w.Definition();
  const bool ownTaskbarEntry = !modal && def.showInTaskbar;
  auto* top = new TopLevel(w, ownTaskbarEntry ? nullptr : s.hiddenOwner);
  w.top = top;
  Qt::WindowFlags flags = (ownTaskbarEntry ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (def.minimiseButton) flags |= Qt::WindowMinimizeButtonHint;
  if (def.maximiseButton) flags |= Qt::WindowMaximizeButtonHint;
  top->setWindowFlags(flags);
  top->setWindowTitle(ToQString(def.title));
  top->setWindowIcon(QApplication::windowIcon());

  int menuHeight = 0;
  if (!def.menu.empty()) {
    auto* bar = new QMenuBar(top);
    BuildMenu(nullptr, bar, def.menu, top);
    menuHeight = bar->sizeHint().height();
    top->SetMenuBar(bar);
  }
  const int cw = FrameMetrics::ClientWidth(def.width);
  const int ch = FrameMetrics::ClientHeight(def.height, menuHeight);
  if (top->MenuBar() != nullptr) top->MenuBar()->setGeometry(0, 0, cw, menuHeight);
  auto* client = new ClientArea(top, def, QSize(cw, ch));
  client->move(0, menuHeight);
  top->SetClient(client);
  top->setFixedSize(cw, menuHeight + ch);

  // Centred means the outer rectangle is centred; the client area sits
  // inside it by the frame metrics.
  int left = def.left, topEdge = def.top;
  if (def.centred) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    left = (screen.width() - def.width) / 2;
    topEdge = (screen.height() - def.height) / 2;
  }
  // setGeometry places the client rectangle itself (move() would place the
  // window manager's decoration there and push the client area inwards).
  top->setGeometry(left + FrameMetrics::kBorder,
                   topEdge + FrameMetrics::kBorder + FrameMetrics::kCaption, cw, menuHeight + ch);
  top->SetInitialPlace(top->geometry().topLeft());

  std::vector<QWidget*> widgets;
  for (const ControlDef& c : def.controls) {
    w.controls.push_back(MakeControl(def.name, c, client));
    QWidget* widget = w.controls.back()->Widget();
    widget->setObjectName(QString::fromStdString(c.name));
    widget->setGeometry(c.left, c.top, std::max(0, c.width), std::max(0, c.height));
    widget->setEnabled(c.enabled);
    widget->setVisible(c.visible);
    widgets.push_back(widget);
  }
  // The first control lies on top: raise them from the last to the first.
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) (*it)->raise();

  top->winId();  // makes the native window, so its input can be examined
  top->windowHandle()->installEventFilter(s.dispatcher);
  if (!ownTaskbarEntry) {
    // Still out of the taskbar, but placed by a compositor over the window
    // it belongs to: the owner, else the program's window in front.
    QWindow* parent = owner != nullptr && owner->top != nullptr ? owner->top->windowHandle()
                                                                : PlacementParent();
    if (parent != nullptr) top->windowHandle()->setTransientParent(parent);
    KeepOffTaskbar(top, modal);
  }
}

}  // namespace

// ---- LoadedWindow ----

LoadedWindow::~LoadedWindow() { delete top; }

ControlBase* LoadedWindow::Find(std::string_view name) {
  for (auto& c : controls)
    if (c->Definition().name == name) return c.get();
  return nullptr;
}

Control& LoadedWindow::operator[](std::string_view name) {
  ControlBase* c = Find(name);
  if (c == nullptr || !alive)
    FatalError(Gb("窗口 " + def_.name + " 中没有控件 " + std::string(name)), 0);
  return *c;
}

// ---- LoadWindow ----

bool LoadWindow(const WindowDef& def, Window* owner, bool modal) {
  FrameState& s = State();
  if (owner != nullptr) {
    // Looked up by address as a Window: an owner that is not a live window
    // of the frame may be any object, or one already gone.
    const auto o = std::find_if(s.live.begin(), s.live.end(),
                                [owner](const auto& p) { return p.get() == owner; });
    if (o == s.live.end() || !(*o)->alive) return false;
  }
  for (const auto& existing : s.live) {
    if (existing->Definition().name != def.name) continue;
    if (!existing->destroyPending) {
      if (existing->top->isMinimized()) existing->top->showNormal();
      else existing->top->activateWindow();
      return true;
    }
    DestroyNow(std::shared_ptr<LoadedWindow>(existing));
    break;
  }

  auto w = std::make_shared<LoadedWindow>(def);
  Build(*w, dynamic_cast<LoadedWindow*>(owner), modal);
  if (w->top == nullptr) return false;
  s.live.push_back(w);
  Raise(*w, "", Event::Created);
  if (!w->alive) return true;

  w->top->show();
  w->top->raise();
  w->top->activateWindow();
  PlaceWhenFramed(w->top);

  if (modal) {
    w->modal = true;
    for (const auto& other : s.live) {
      if (other == w || other->top == nullptr) continue;
      w->disabledWindows.emplace_back(other->top, other->top->isEnabled());
      other->top->setEnabled(false);
    }
    // The wait ends when this window has been destroyed; a modal window
    // opened from inside it runs its own wait within this one.
    while (w->alive) {
      QEventLoop loop;
      QObject::connect(w->top, &QObject::destroyed, &loop, &QEventLoop::quit);
      loop.exec();
    }
  }
  return true;
}

Window* FindWindow(std::string_view name) {
  for (const auto& w : State().live)
    if (w->Definition().name == name && w->alive) return w.get();
  return nullptr;
}

}  // namespace frame
