// The controls of a live window, one class per kind, over their widgets
// (painting.h, and the edit box's below). Handlers reach them by name
// through Window::operator[]; a property a kind lacks is ControlBase's fatal
// error.
#include "app/qt/controls.h"

#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/loaded_window.h"
#include "app/qt/accessible.h"
#include "app/qt/fonts.h"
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

// A multi-line edit box: its content. A box defined hidden (the main
// window's face lists) gets its widget only once it is shown or given a
// content the widget would change: until then the control keeps the
// content and the size, and the start-up makes no widget for it.
class EditControl final : public QtControl {
 public:
  EditControl(const std::string& window, const ControlDef& def, QWidget* client)
      : QtControl(window, def, nullptr), client_(client), content_(def.text), size_(def.width, def.height) {
    if (def.visible || !EditWidget::KeepsAsIs(content_)) Make();
  }

  GbText Text() const override {
    if (!made_) return content_;
    return edit_ ? edit_->Content() : GbText();
  }
  void SetText(const GbText& text) override {
    if (!made_ && EditWidget::KeepsAsIs(text)) {
      content_ = text;
      return;
    }
    Make();
    if (edit_) edit_->SetContent(text);
  }
  bool Visible() const override { return made_ && QtControl::Visible(); }
  void SetVisible(bool visible) override {
    if (visible) Make();
    if (made_) QtControl::SetVisible(visible);
  }
  int Width() const override { return made_ ? QtControl::Width() : size_.width(); }
  void SetWidth(int width) override {
    if (made_) QtControl::SetWidth(width);
    else size_.setWidth(std::max(0, width));
  }
  int Height() const override { return made_ ? QtControl::Height() : size_.height(); }
  void SetHeight(int height) override {
    if (made_) QtControl::SetHeight(height);
    else size_.setHeight(std::max(0, height));
  }

 private:
  void Make() {
    if (made_) return;
    made_ = true;
    if (!client_) return;  // the window has gone
    const ControlDef& def = Definition();
    auto* edit = new EditWidget(client_, def);
    edit->SetContent(content_);
    content_.clear();
    Place(edit, def);
    edit->resize(std::max(0, size_.width()), std::max(0, size_.height()));
    edit_ = edit;
    SetWidget(edit);
    // Made after the window: below the controls defined before it, above
    // those after it, and in the tab order where its definition is.
    const LoadedWindow* w = LoadedOf(client_);
    if (w == nullptr) return;
    QWidget* above = nullptr;
    std::vector<QWidget*> tabOrder;
    bool after = false;
    for (const auto& other : w->Controls()) {
      after = after || other.get() == this;
      QWidget* widget = static_cast<const QtControl&>(*other).Widget();
      if (widget == nullptr) continue;
      if (!after) above = widget;
      if (widget->focusPolicy() & Qt::TabFocus) tabOrder.push_back(widget);
    }
    if (above != nullptr) edit->stackUnder(above);
    else edit->raise();
    for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
  }

  QPointer<QWidget> client_;
  QPointer<EditWidget> edit_;
  bool made_ = false;
  GbText content_;  // until made
  QSize size_;      // until made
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

 private:
  QPointer<HyperlinkWidget> link_;
  GbText caption_;
};

}  // namespace

std::unique_ptr<QtControl> MakeEditControl(const std::string& window, const ControlDef& def, QWidget* client) {
  return std::make_unique<EditControl>(window, def, client);
}

std::unique_ptr<QtControl> MakeControl(const std::string& window, const ControlDef& def,
                                       QWidget* client) {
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
  setVerticalScrollBarPolicy(def.scrollBars == ScrollBars::Vertical ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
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

// Every line break a CR LF, every character one the code page and back
// keep, and none the document turns into something else (no-break space,
// line and paragraph separators, NUL).
bool EditWidget::KeepsAsIs(const GbText& content) {
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\0') return false;
    if (content[i] == '\r' && (i + 1 == content.size() || content[i + 1] != '\n')) return false;
    if (content[i] == '\n' && (i == 0 || content[i - 1] != '\r')) return false;
  }
  const std::string utf8 = Utf8(content);
  for (std::string_view changed : {"\xC2\xA0", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91"})
    if (utf8.find(changed) != std::string::npos) return false;
  return Gb(utf8) == content;
}

GbText EditWidget::Content() const {
  if (waiting_) return *waiting_;
  QString text = toPlainText();
  text.replace(QChar('\n'), QStringLiteral("\r\n"));
  return FromQString(text);
}

void EditWidget::SetContent(const GbText& content) {
  if (!isVisible() && KeepsAsIs(content)) {
    waiting_ = content;
    return;
  }
  waiting_.reset();
  Fill(content);
}

void EditWidget::showEvent(QShowEvent* e) {
  if (waiting_) {
    const GbText content = std::move(*waiting_);
    waiting_.reset();
    Fill(content);
  }
  QPlainTextEdit::showEvent(e);
}

void EditWidget::Fill(const GbText& content) {
  QString text = ToQString(content);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setPlainText(text);
  moveCursor(QTextCursor::Start);
  verticalScrollBar()->setValue(0);
}

}  // namespace frame
