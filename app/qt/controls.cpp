// The controls of a live window, one class per kind, over the widgets of
// widgets.h. Handlers reach them by name through Window::operator[]; a
// property a kind lacks is ControlBase's fatal error.
#include <algorithm>
#include <memory>
#include <utility>

#include "app/qt/frame_qt.h"
#include "app/qt/widgets.h"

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

// A multi-line edit box: its content.
class EditControl final : public QtControl {
 public:
  EditControl(const std::string& window, const ControlDef& def, EditWidget* widget)
      : QtControl(window, def, widget), edit_(widget) {}

  GbText Text() const override { return edit_ ? edit_->Content() : GbText(); }
  void SetText(const GbText& text) override {
    if (edit_) edit_->SetContent(text);
  }

 private:
  QPointer<EditWidget> edit_;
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
    link_->SetCaption(ToQString(text));
    ShowNow(link_->geometry());
    CaptionChanged(*this, before);
  }

 private:
  QPointer<HyperlinkWidget> link_;
  GbText caption_;
};

}  // namespace

std::unique_ptr<QtControl> MakeControl(const std::string& window, const ControlDef& def,
                                       QWidget* client) {
  switch (def.kind) {
    case ControlKind::TransparentLabel:
      return std::make_unique<LabelControl>(window, def, new LabelWidget(client, def));
    case ControlKind::EditBox:
      return std::make_unique<EditControl>(window, def, new EditWidget(client, def));
    case ControlKind::PictureBox:
      return std::make_unique<PictureControl>(window, def, new PictureWidget(client, def));
    case ControlKind::HyperlinkBox:
      return std::make_unique<HyperlinkControl>(window, def, new HyperlinkWidget(client, def));
  }
  FatalError(Gb("窗口 " + window + " 的控件 " + def.name + " 的种类未知"), 0);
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

}  // namespace frame
