// The native windows: a top-level widget built hidden from a definition
// (frame, title, menu bar, size and place, client area, controls in stacking
// order, what the desktop is told), the icon given at the first show, and
// what the shared frame does with a window (show, activate, restore, enable,
// hide).
#include "app/qt/window.h"

#include <QApplication>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/geometry.h"
#include "app/input.h"
#include "app/loaded_window.h"
#include "app/look.h"
#include "app/platform.h"
#include "app/qt/caption_cache.h"
#include "app/qt/controls.h"
#include "app/qt/desktop.h"
#include "app/qt/icon_ahead.h"
#include "app/qt/painting.h"
#include "app/qt/platform.h"
#include "app/qt/text.h"
#include "app/qt/x11.h"

namespace frame {
namespace {

// The native window of a loaded window: its top-level widget.
class QtWindow final : public NativeWindow {
 public:
  explicit QtWindow(TopLevel* top) : top_(top) {}
  ~QtWindow() override {
    delete top_.data();
    if (QtPlatform* platform = TheQtPlatform()) platform->WakeWaits();
  }
  TopLevel* Top() const { return top_; }

  void Show() override {
    GiveWindowIcon();
    top_->show();
    top_->raise();
    top_->activateWindow();
    // While the display server maps the window, the captions its first
    // paint draws are laid out.
    LayOutCaptionsAhead(top_->Client());
  }
  void Activate() override { top_->activateWindow(); }
  bool Minimised() const override { return top_->isMinimized(); }
  void Restore() override {
    top_->showNormal();
    top_->raise();
    top_->activateWindow();
  }
  bool Enabled() const override { return top_->isEnabled(); }
  void SetEnabled(bool enabled) override { top_->setEnabled(enabled); }
  void Hide() override { top_->hide(); }

 private:
  QPointer<TopLevel> top_;
};

Qt::WindowFlags FlagsFor(const WindowDef& def, bool taskbarEntry) {
  Qt::WindowFlags flags = (taskbarEntry ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (def.minimiseButton) flags |= Qt::WindowMinimizeButtonHint;
  if (def.maximiseButton) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// Adds the menu items to a menu bar (`menu` null) or a menu; each leaf item
// raises selected under its name while its window takes input.
void AddMenuItems(QMenuBar* bar, QMenu* menu, const std::vector<MenuItemDef>& items, TopLevel* top) {
  for (const MenuItemDef& item : items) {
    if (IsSeparator(item)) {
      if (menu != nullptr) menu->addSeparator();
      else bar->addSeparator();
      continue;
    }
    const QString caption = ToQString(item.caption);
    if (!item.items.empty()) {
      QMenu* sub = menu != nullptr ? menu->addMenu(caption) : bar->addMenu(caption);
      AddMenuItems(nullptr, sub, item.items, top);
      continue;
    }
    QAction* action = menu != nullptr ? menu->addAction(caption) : bar->addAction(caption);
    QObject::connect(action, &QAction::triggered, top,
                     [top, name = item.name] { SelectMenuItem(top->Loaded(), name); });
  }
}

// The menu bar along the top of the window; its height (0 without one).
int AddMenuBar(TopLevel* top, const std::vector<MenuItemDef>& items) {
  if (items.empty()) return 0;
  auto* bar = new QMenuBar(top);
  AddMenuItems(bar, nullptr, items, top);
  top->SetMenuBar(bar);
  return bar->sizeHint().height();
}

// Sizes the window from its outer size by the frame metrics, and places it
// so that the outer rectangle lies at its start position.
void SizeAndPlace(TopLevel* top, const WindowDef& def, int menuHeight) {
  const FrameMetrics frame{.menuBar = menuHeight};
  const Size clientSize = ClientSize({def.width, def.height}, frame);
  const int cw = clientSize.width;
  const int ch = clientSize.height;
  if (QMenuBar* bar = top->MenuBar()) bar->setGeometry(0, 0, cw, menuHeight);
  auto* client = new ClientArea(top, def, QSize(cw, ch));
  client->move(0, menuHeight);
  top->SetClient(client);
  top->setFixedSize(cw, menuHeight + ch);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const Point outer = StartPosition(def, def.width, def.height, screen.width(), screen.height());
  // setGeometry places the client rectangle itself (move() would place the
  // window manager's decoration there and push the client area inwards).
  top->setGeometry(outer.x + frame.border, outer.y + frame.border + frame.caption, cw, menuHeight + ch);
  top->SetInitialPlace(top->geometry().topLeft());
}

// The controls in the client area, the first on top of the stacking order.
std::vector<std::unique_ptr<ControlBase>> AddControls(const WindowDef& def, QWidget* client) {
  std::vector<std::unique_ptr<ControlBase>> controls;
  std::vector<QWidget*> widgets;
  for (const ControlDef& c : def.controls) {
    auto control = MakeControl(def.name, c, client);
    if (QWidget* widget = control->Widget()) widgets.push_back(widget);  // else made when needed
    controls.push_back(std::move(control));
  }
  // Raised from the last to the first, so the first lies on top.
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) (*it)->raise();
  return controls;
}

// What the desktop is told: a window without its own taskbar entry is
// still placed by a compositor over the window it belongs to (the owner,
// else the program's window in front), and keeps out of the taskbar.
void TellDesktop(TopLevel* top, const WindowRole& role) {
  if (role.taskbarEntry) return;
  TopLevel* owner = role.belongsTo != nullptr ? TopLevelOf(*role.belongsTo) : nullptr;
  QWindow* parent = owner != nullptr ? owner->windowHandle() : PlacementParent();
  if (parent != nullptr) top->windowHandle()->setTransientParent(parent);
  x11::KeepOffTaskbar(top->windowHandle(), role.modal);
}

}  // namespace

QWidget* QtPlatform::HiddenOwner() {
  if (hiddenOwner_ == nullptr) {
    hiddenOwner_ = std::make_unique<QWidget>();
    hiddenOwner_->winId();  // a native window that is never shown
  }
  return hiddenOwner_.get();
}

NativeParts QtPlatform::MakeWindow(LoadedWindow& window, const WindowRole& role) {
  const WindowDef& def = window.Definition();
  auto* top = new TopLevel(window, role.taskbarEntry ? nullptr : HiddenOwner());
  NativeParts parts;
  parts.window = std::make_unique<QtWindow>(top);
  top->setWindowFlags(FlagsFor(def, role.taskbarEntry));
  top->setWindowTitle(ToQString(def.title));
  SizeAndPlace(top, def, AddMenuBar(top, def.menu));
  parts.controls = AddControls(def, top->Client());
  top->winId();  // makes the native window, so its input can be examined
  top->windowHandle()->installEventFilter(InputExaminer());
  TellDesktop(top, role);
  return parts;
}

TopLevel* TopLevelOf(const LoadedWindow& w) {
  const auto* native = dynamic_cast<const QtWindow*>(w.Native());
  return native != nullptr ? native->Top() : nullptr;
}

LoadedWindow* LoadedOf(const QWidget* widget) {
  const auto* top = widget != nullptr ? dynamic_cast<const TopLevel*>(widget->window()) : nullptr;
  return top != nullptr ? &top->Loaded() : nullptr;
}

std::vector<QImage> DecodeWindowIcon() {
  std::vector<QImage> sizes;
  for (int size : {16, 24, 32, 48, 64}) sizes.emplace_back(QStringLiteral(":/icons/%1.png").arg(size));
  return sizes;
}

void GiveWindowIcon() {
  static bool given = false;
  if (given) return;
  given = true;
  // Decoded on another thread when Run started it, else here.
  std::optional<std::vector<QImage>> sizes = TakeIconAhead();
  if (!sizes) sizes = DecodeWindowIcon();
  QIcon icon;
  for (const QImage& image : *sizes) icon.addPixmap(QPixmap::fromImage(image));
  QApplication::setWindowIcon(icon);
}

}  // namespace frame
