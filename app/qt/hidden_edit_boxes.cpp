// Edit boxes defined hidden, made only when needed. An edit box defined
// hidden (the main window's five face lists) gets no widget until it is
// shown or given a content the widget would change; and a box not shown
// keeps the content it is given out of its document until it is, as long as
// the document would give it back unchanged, so that the face lists, hidden
// for good, are never laid out. That spares the start-up some 1.7 million
// instructions and the events of 25 widgets, and 2.7 million more
// (docs/performance.md).
#include "app/qt/hidden_edit_boxes.h"

#include <QPointer>
#include <QSize>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/loaded_window.h"
#include "app/qt/window.h"

namespace frame {
namespace {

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

}  // namespace

std::unique_ptr<QtControl> MakeEditControl(const std::string& window, const ControlDef& def, QWidget* client) {
  return std::make_unique<EditControl>(window, def, client);
}

// ---- The content that waits outside an EditWidget's document ----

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

}  // namespace frame
