// The controls of a live window, one class per kind, over their widgets
// (painting.h; the edit box's widget below, its control, made only when
// needed, in hidden_edit_boxes.cpp). Handlers reach them by name through
// Window::operator[]; a property a kind lacks is ControlBase's fatal error.
#include "app/qt/controls.h"

#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/loaded_window.h"
#include "app/qt/accessible.h"
#include "app/qt/fonts.h"
#include "app/qt/hidden_edit_boxes.h"
#include "app/qt/painting.h"
#include "app/qt/text.h"
#include "app/qt/window.h"

namespace frame {
namespace {

// A transparent label: its caption and the size of its font.
class LabelControl final : public QtControl {
 public:
  LabelControl(const std::string& window, const ControlDef& def, LabelWidget* widget)
      : QtControl(window, def, widget), label_(widget) {}

  GbText Text() const override { return label_ ? label_->Caption() : GbText(); }
  // A change a hidden label makes, or a caption or size it already has,
  // shows nothing new: nothing is repainted for it.
  void SetText(const GbText& text) override {
    if (!label_ || text == label_->Caption()) return;
    const GbText before = label_->Caption();
    label_->SetCaption(text);
    if (!label_->isHidden()) ShowNow(label_->geometry());
    CaptionChanged(*this, before);
  }
  int FontSize() const override { return label_ ? label_->PointSize() : 0; }
  void SetFontSize(int points) override {
    if (label_ && label_->SetPointSize(points) && !label_->isHidden()) ShowNow(label_->geometry());
  }

 private:
  QPointer<LabelWidget> label_;
};

// A picture box: no text and no font.
class PictureControl final : public QtControl {
 public:
  using QtControl::QtControl;
};

// A hyperlink box: its caption.
class HyperlinkControl final : public QtControl {
 public:
  HyperlinkControl(const std::string& window, const ControlDef& def, HyperlinkWidget* widget)
      : QtControl(window, def, widget), link_(widget), caption_(def.text) {}

  GbText Text() const override { return caption_; }
  void SetText(const GbText& text) override {
    const GbText before = std::exchange(caption_, text);
    if (!link_) return;
    link_->SetCaption(text);
    ShowNow(link_->geometry());
    CaptionChanged(*this, before);
  }
  LinkState* Link() const override { return link_ ? link_->State() : nullptr; }

 private:
  QPointer<HyperlinkWidget> link_;
  GbText caption_;
};

}  // namespace

std::unique_ptr<QtControl> MakeControl(const std::string& window, const ControlDef& def, QWidget* client) {
  switch (def.kind) {
    case ControlKind::TransparentLabel:
      return std::make_unique<LabelControl>(window, def, Place(new LabelWidget(client, def), def));
    case ControlKind::EditBox:
      return MakeEditControl(window, def, client);
    case ControlKind::PictureBox:
      return std::make_unique<PictureControl>(window, def, Place(new PictureWidget(client, def), def));
    case ControlKind::HyperlinkBox:
      return std::make_unique<HyperlinkControl>(window, def, Place(new HyperlinkWidget(client, def), def));
  }
  UnknownControlKind(window, def);
}

QtControl* ControlNamed(const QWidget* widget, std::string_view name) {
  const LoadedWindow* w = LoadedOf(widget);
  return w != nullptr ? static_cast<QtControl*>(w->Find(name)) : nullptr;
}

QtControl* ControlOf(const QWidget* widget) {
  return widget != nullptr ? ControlNamed(widget, widget->objectName().toStdString()) : nullptr;
}

// ---- What every kind has ----

void QtControl::ShowNow(const QRect& area) const {
  QWidget* parent = widget_ ? widget_->parentWidget() : nullptr;
  if (parent != nullptr && parent->isVisible()) parent->repaint(area);
}

bool QtControl::Visible() const { return widget_ && !widget_->isHidden(); }

void QtControl::SetVisible(bool visible) {
  if (!widget_) return;
  widget_->setVisible(visible);
  ShowNow(widget_->geometry());
}

int QtControl::Width() const { return widget_ ? widget_->width() : 0; }
int QtControl::Height() const { return widget_ ? widget_->height() : 0; }

void QtControl::SetWidth(int width) {
  if (!widget_) return;
  const QRect before = widget_->geometry();
  widget_->resize(std::max(0, width), widget_->height());
  ShowNow(before.united(widget_->geometry()));
}

void QtControl::SetHeight(int height) {
  if (!widget_) return;
  const QRect before = widget_->geometry();
  widget_->resize(widget_->width(), std::max(0, height));
  ShowNow(before.united(widget_->geometry()));
}

// ---- EditWidget ----

EditWidget::EditWidget(QWidget* parent, const ControlDef& def) : QPlainTextEdit(parent) {
  setFont(ToQFont(def.font));
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(def.scrollBars == ScrollBars::Vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QPalette pal = palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::Base, Qt::white);
    pal.setColor(group, QPalette::Text, Qt::black);
  }
  // The selection is not shown while the box has no focus.
  pal.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  setPalette(pal);
  setFocusPolicy(Qt::StrongFocus);
}

GbText EditWidget::Content() const {
  if (waiting_) return *waiting_;
  QString text = toPlainText();
  text.replace(QChar('\n'), QStringLiteral("\r\n"));
  return FromQString(text);
}

void EditWidget::Fill(const GbText& content) {
  QString text = ToQString(content);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setPlainText(text);
  moveCursor(QTextCursor::Start);
  verticalScrollBar()->setValue(0);
}

}  // namespace frame
