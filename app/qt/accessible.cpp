// What the frame's windows show to assistive technology (a screen reader,
// through the platform's accessibility bridge): the windows as frames, each
// control's role, name and state as the frame says, the client area's
// children in the frame's reading order without the controls kept from it,
// a pressable control's activation, and the events that announce a changed
// caption.
#include "app/qt/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <utility>

#include "app/accessibility.h"
#include "app/input.h"
#include "app/loaded_window.h"
#include "app/qt/controls.h"
#include "app/qt/painting.h"
#include "app/qt/text.h"
#include "app/qt/window.h"

namespace frame {
namespace {

// The name the frame gives a control.
QString NameOf(const QtControl& control) {
  const LoadedWindow* w = LoadedOf(control.Widget());
  return w != nullptr ? ToQString(AccessibleName(*w, control)) : QString();
}

// A label, a picture box or a hyperlink box. Everything is read from the
// control when asked, so the interface may be made before the control is.
// A control that takes presses can be activated (its press action).
class ControlAccessible : public QAccessibleWidget {
 public:
  explicit ControlAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

  QStringList actionNames() const override {
    const QtControl* c = ControlOf(widget());
    const LoadedWindow* w = c != nullptr ? LoadedOf(c->Widget()) : nullptr;
    if (w == nullptr || !Pressable(w->Definition(), c->Definition())) return {};
    return {pressAction()};
  }
  void doAction(const QString& name) override {
    QtControl* c = ControlOf(widget());
    LoadedWindow* w = c != nullptr ? LoadedOf(c->Widget()) : nullptr;
    if (w != nullptr && name == pressAction()) Activate(*w, c->Definition().name);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  QAccessible::Role role() const override {
    const QtControl* c = ControlOf(widget());
    if (c == nullptr) return QAccessibleWidget::role();
    switch (RoleOf(c->Definition())) {
      case AccessibleRole::Label:
        return QAccessible::StaticText;
      case AccessibleRole::CheckBox:
        return QAccessible::CheckBox;
      case AccessibleRole::Link:
        return QAccessible::Link;
      case AccessibleRole::PushButton:
        return QAccessible::Button;
      case AccessibleRole::None:
        return QAccessible::NoRole;
      case AccessibleRole::ByKind:
        break;
    }
    return c->Definition().kind == ControlKind::PictureBox ? QAccessible::Graphic : QAccessibleWidget::role();
  }

  QString text(QAccessible::Text t) const override {
    const QtControl* c = ControlOf(widget());
    if (t != QAccessible::Name || c == nullptr) return QAccessibleWidget::text(t);
    return NameOf(*c);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const QtControl* c = ControlOf(widget());
    if (c != nullptr && RoleOf(c->Definition()) == AccessibleRole::CheckBox) {
      s.checkable = true;
      s.checked = CheckedWith(c->Definition(), c->Text());
    }
    if (c != nullptr) s.traversed = Visited(*c);
    return s;
  }

  // A check box named by the caption beside it is labelled by that caption.
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto list = QAccessibleWidget::relations(match);
    const QtControl* c = ControlOf(widget());
    if (c == nullptr || !(match & QAccessible::Label)) return list;
    const std::string& namedBy = c->Definition().accessibility.namedBy;
    if (const QtControl* label = namedBy.empty() ? nullptr : ControlNamed(c->Widget(), namedBy))
      if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label->Widget()))
        list.append({iface, QAccessible::Label});
    return list;
  }
};

// The client area: its controls in the frame's reading order, less those it
// keeps from assistive technology.
class ClientAccessible : public QAccessibleWidget {
 public:
  explicit ClientAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

  int childCount() const override { return static_cast<int>(Shown().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> shown = Shown();
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    return static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> Shown() const {
    QList<QWidget*> shown;
    const LoadedWindow* w = LoadedOf(widget());
    if (w == nullptr) return shown;
    for (const std::size_t i : ReadingOrder(w->Definition())) {
      const auto& c = static_cast<const QtControl&>(*w->Controls()[i]);
      if (RoleOf(c.Definition()) != AccessibleRole::None && c.Widget() != nullptr) shown.append(c.Widget());
    }
    return shown;
  }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  // A window of the program is a frame to a screen reader, named by its title.
  if (auto* top = dynamic_cast<TopLevel*>(object)) return new QAccessibleWidget(top, QAccessible::Window);
  if (auto* client = dynamic_cast<ClientArea*>(object)) return new ClientAccessible(client);
  if (dynamic_cast<LabelWidget*>(object) != nullptr || dynamic_cast<PictureWidget*>(object) != nullptr ||
      dynamic_cast<HyperlinkWidget*>(object) != nullptr)
    return new ControlAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

AccessibilityWatcher& Watcher() {
  static AccessibilityWatcher watcher;
  return watcher;
}

void Send(QAccessibleEvent& event) {
  if (const AccessibilityWatcher& watch = Watcher()) watch(event);
  QAccessible::updateAccessibility(&event);
}

void NameChanged(QWidget* widget) {
  QAccessibleEvent event(widget, QAccessible::NameChanged);
  Send(event);
}

}  // namespace

void WatchAccessibility(AccessibilityWatcher watcher) { Watcher() = std::move(watcher); }

void InstallAccessibility() {
  static const bool installed = (QAccessible::installFactory(Factory), true);
  (void)installed;
}

void CaptionChanged(const QtControl& control, const GbText& before) {
  QWidget* widget = control.Widget();
  const LoadedWindow* w = LoadedOf(widget);
  if (widget == nullptr || w == nullptr) return;
  const CaptionNews news = CaptionChange(*w, control, before, control.Text());
  if (news.name) NameChanged(widget);
  if (news.checked) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    Send(event);
  }
  for (const ControlBase* named : news.renamed)
    if (QWidget* namedWidget = static_cast<const QtControl*>(named)->Widget()) NameChanged(namedWidget);
}

}  // namespace frame
