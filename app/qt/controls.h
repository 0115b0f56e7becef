// The controls of a live window over their widgets (controls.cpp).
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/controls.h"
#include "app/frame.h"

namespace frame {

// A control of a live window over its widget: visible, width and height
// for every kind; each kind's class adds the properties it has.
class QtControl : public ControlBase {
 public:
  QtControl(const std::string& windowName, const ControlDef& def, QWidget* widget)
      : ControlBase(windowName, def), widget_(widget) {}
  // Null once the window has gone, and for a control whose widget is made
  // only when it is needed, until then.
  QWidget* Widget() const { return widget_; }

  bool Visible() const override;
  void SetVisible(bool visible) override;
  int Width() const override;
  void SetWidth(int width) override;
  int Height() const override;
  void SetHeight(int height) override;

 protected:
  // Puts a change on screen before the handler goes on.
  void ShowNow(const QRect& area) const;
  void SetWidget(QWidget* widget) { widget_ = widget; }

 private:
  QPointer<QWidget> widget_;
};

// Creates the widget of a control definition in `client` and its control.
std::unique_ptr<QtControl> MakeControl(const std::string& windowName, const ControlDef& def, QWidget* client);

// Names, places and sizes a control's widget as its definition says.
template <typename W>
W* Place(W* widget, const ControlDef& def) {
  widget->setObjectName(QString::fromStdString(def.name));
  widget->setGeometry(def.left, def.top, std::max(0, def.width), std::max(0, def.height));
  widget->setEnabled(def.enabled);
  widget->setVisible(def.visible);
  return widget;
}

// The control with that name of the window `widget` belongs to, or null.
QtControl* ControlNamed(const QWidget* widget, std::string_view name);
// The control behind one of the frame's widgets, or null (a widget still
// being built, or going with its window).
QtControl* ControlOf(const QWidget* widget);

// A multi-line edit box. Its content is kept with CR LF line breaks at the
// frame's interface; the widget itself holds plain lines. Content given
// while the box is not shown waits outside the document until it is (the
// face lists, hidden for good, are never laid out, and are read back as
// stored), as long as the document would give it back unchanged: SetContent,
// KeepsAsIs and showEvent are in hidden_edit_boxes.cpp.
class EditWidget : public QPlainTextEdit {
 public:
  // Empty: its control gives it its content (SetContent).
  EditWidget(QWidget* parent, const ControlDef& def);
  GbText Content() const;
  void SetContent(const GbText& text);
  // Whether `content` comes back from the document as it went in.
  static bool KeepsAsIs(const GbText& content);

 protected:
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void Fill(const GbText& content);
  std::optional<GbText> waiting_;
};

}  // namespace frame
