// The controls over the page's elements: a label's caption and font size,
// an edit box's content, a picture box's picture, a hyperlink box's caption
// and state; visibility and size for every kind.
#include "app/web/controls.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/web/accessible.h"
#include "app/web/fonts.h"
#include "app/web/painting.h"
#include "app/web/pictures.h"
#include "app/web/text.h"

namespace frame::web {
namespace {

EM_JS(void, page_make_control,
      (int window, int index, const char* name, const char* kind, int left, int top, int width, int height, int visible,
       int pressable),
      {
        Page.makeControl(window, index, UTF8ToString(name), UTF8ToString(kind), left, top, width, height, visible != 0,
                         pressable != 0);
      });
EM_JS(void, page_set_visible, (int window, int index, int visible), { Page.setVisible(window, index, visible != 0); });
EM_JS(void, page_set_size, (int window, int index, int width, int height),
      { Page.setSize(window, index, width, height); });
EM_JS(void, page_set_text, (int window, int index, const char* text),
      { Page.setText(window, index, UTF8ToString(text)); });
EM_JS(char*, page_edit_text, (int window, int index), {
  const text = Page.editText(window, index);
  const size = lengthBytesUTF8(text) + 1;
  const bytes = _malloc(size);
  stringToUTF8(text, bytes, size);
  return bytes;
});

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::TransparentLabel:
      return "label";
    case ControlKind::EditBox:
      return "edit";
    case ControlKind::PictureBox:
      return "picture";
    case ControlKind::HyperlinkBox:
      return "link";
  }
  return "";
}

// Whether a press on the control can do anything: a handler of its window
// is bound to its left button or a key stands for it, or it is a link.
bool TakesPresses(const WindowDef& window, const ControlDef& def) {
  if (def.kind == ControlKind::HyperlinkBox) return !def.address.empty();
  for (const HandlerEntry& h : window.handlers)
    if (h.source == def.name && (h.event == Event::LeftPressed || h.event == Event::LeftReleased)) return true;
  return std::any_of(window.keys.begin(), window.keys.end(),
                     [&def](const KeyBinding& k) { return k.control == def.name; });
}

// A transparent label: its caption and the size of its font.
class LabelControl final : public WebControl {
 public:
  LabelControl(const LoadedWindow& window, const ControlDef& def, int id, int index)
      : WebControl(window, def, id, index),
        caption_(def.text),
        points_(PointsOfHeight(def.font ? def.font->height : 0)),
        pixels_(def.font ? std::abs(def.font->height) : 0) {
    MakeElement();
  }

  GbText Text() const override { return caption_; }
  void SetText(const GbText& text) override {
    if (text == caption_) return;
    const GbText before = std::exchange(caption_, text);
    page_set_text(WindowId(), Index(), PageText(WithoutMnemonic(caption_)).c_str());
    CaptionChanged(Loaded(), *this, before, caption_);
  }
  int FontSize() const override { return points_; }
  void SetFontSize(int points) override {
    points_ = points;
    const int pixels = PixelsOfPoints(points, kDotsPerInch);
    if (pixels == pixels_) return;
    pixels_ = pixels;
    PaintLabel(WindowId(), Index(), Definition(), pixels_);
  }

 protected:
  void Fill() override {
    PaintLabel(WindowId(), Index(), Definition(), pixels_);
    page_set_text(WindowId(), Index(), PageText(WithoutMnemonic(caption_)).c_str());
  }

 private:
  GbText caption_;
  int points_;
  int pixels_;  // 0: the default GUI font's
};

// A multi-line edit box. One defined hidden (the main window's face lists)
// is kept as data, its content and size here, until it is shown; then the
// page's text box holds the content, which the player may change.
class EditControl final : public WebControl {
 public:
  EditControl(const LoadedWindow& window, const ControlDef& def, int id, int index)
      : WebControl(window, def, id, index), content_(def.text) {
    if (def.visible) MakeElement();
  }

  GbText Text() const override {
    if (!Made()) return content_;
    char* text = page_edit_text(WindowId(), Index());
    GbText content = ProgramText(text);
    std::free(text);
    return content;
  }
  void SetText(const GbText& text) override {
    content_ = text;
    if (Made()) page_set_text(WindowId(), Index(), PageText(text).c_str());
  }
  void SetVisible(bool visible) override {
    if (visible) MakeElement();
    WebControl::SetVisible(visible);
  }

 protected:
  void Fill() override {
    PaintEditBox(WindowId(), Index(), Definition());
    page_set_text(WindowId(), Index(), PageText(content_).c_str());
    content_.clear();
  }

 private:
  GbText content_;  // until its element is made
};

// A picture box: its picture, stretched to the box.
class PictureControl final : public WebControl {
 public:
  PictureControl(const LoadedWindow& window, const ControlDef& def, int id, int index)
      : WebControl(window, def, id, index) {
    MakeElement();
  }

 protected:
  void Fill() override { ShowPicture(WindowId(), Index(), Definition().picture, Width(), Height()); }
};

// A hyperlink box: its caption, and the state its colour shows.
class HyperlinkControl final : public WebControl {
 public:
  HyperlinkControl(const LoadedWindow& window, const ControlDef& def, int id, int index)
      : WebControl(window, def, id, index), state_(def), caption_(def.text) {
    MakeElement();
  }

  GbText Text() const override { return caption_; }
  void SetText(const GbText& text) override {
    if (text == caption_) return;
    const GbText before = std::exchange(caption_, text);
    page_set_text(WindowId(), Index(), PageText(state_.Shown(caption_)).c_str());
    CaptionChanged(Loaded(), *this, before, caption_);
  }
  LinkState* Link() override { return &state_; }

 protected:
  void Fill() override {
    PaintLink(WindowId(), Index(), Definition(), state_);
    page_set_text(WindowId(), Index(), PageText(state_.Shown(caption_)).c_str());
  }

 private:
  LinkState state_;
  GbText caption_;
};

}  // namespace

void WebControl::MakeElement() {
  if (made_) return;
  made_ = true;
  const ControlDef& def = Definition();
  // Whether a press on it can do anything: the page gives it a tap target
  // of the least size then.
  const bool pressable = TakesPresses(loaded_.Definition(), def);
  page_make_control(window_, index_, def.name.c_str(), KindName(def.kind), def.left, def.top, std::max(0, width_),
                    std::max(0, height_), visible_, pressable);
  Fill();
}

void WebControl::SetVisible(bool visible) {
  visible_ = visible;
  if (made_) page_set_visible(window_, index_, visible);
}

void WebControl::SetWidth(int width) {
  width_ = std::max(0, width);
  if (made_) page_set_size(window_, index_, width_, height_);
}

void WebControl::SetHeight(int height) {
  height_ = std::max(0, height);
  if (made_) page_set_size(window_, index_, width_, height_);
}

std::unique_ptr<ControlBase> MakeControl(const LoadedWindow& window, int id, int index, const ControlDef& def) {
  switch (def.kind) {
    case ControlKind::TransparentLabel:
      return std::make_unique<LabelControl>(window, def, id, index);
    case ControlKind::EditBox:
      return std::make_unique<EditControl>(window, def, id, index);
    case ControlKind::PictureBox:
      return std::make_unique<PictureControl>(window, def, id, index);
    case ControlKind::HyperlinkBox:
      return std::make_unique<HyperlinkControl>(window, def, id, index);
  }
  UnknownControlKind(window.Definition().name, def);
}

}  // namespace frame::web
