// The controls over the page's elements: a label's caption and font size,
// an edit box's content, a picture box's picture, a hyperlink box's caption
// and state; visibility and size for every kind.
#include "app/web/controls.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/geometry.h"
#include "app/input.h"
#include "app/web/accessible.h"
#include "app/web/fonts.h"
#include "app/web/painting.h"
#include "app/web/pictures.h"
#include "app/web/text.h"
#include "app/web/window.h"

namespace frame::web {
namespace {

// `room`: for a control that takes presses, where its tap target may grow
// (TapRoom's six numbers); null for one that takes none.
EM_JS(void, page_make_control,
      (int window, int index, const char* name, const char* kind, int left, int top, int width, int height, int visible,
       const int* room),
      {
        const r = room ? Array.from(HEAP32.subarray(room >> 2, (room >> 2) + 6)) : null;
        Page.makeControl(window, index, UTF8ToString(name), UTF8ToString(kind), left, top, width, height, visible != 0,
                         r);
      });
EM_JS(void, page_set_visible, (int window, int index, int visible), { Page.setVisible(window, index, visible != 0); });
EM_JS(void, page_set_size, (int window, int index, int width, int height),
      { Page.setSize(window, index, width, height); });
EM_JS(void, page_set_text, (int window, int index, const char* text),
      { Page.setText(window, index, UTF8ToString(text)); });
// A text box's caret before its first character, its view at its first line.
EM_JS(void, page_caret_to_start, (int window, int index), { Page.caretToStart(window, index); });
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

// Where a control's tap target may grow, along the row and the column
// through the middle of its drawn box: how much of that line within the box
// is its own (a control above it takes what it covers there, and the client
// area ends where it ends), and how far past each edge of the box the
// target may reach before it meets the client area's edge or another
// control's rectangle, whose press points are that control's (the frame
// gives a press in a control's own rectangle to it first): {run across, run
// down, room left, right, top, bottom}. The page grows the target of a small
// control into this room, the side with room taking what the other cannot.
// From the definition, its controls shown as it defines them.
std::array<int, 6> TapRoom(const WindowDef& window, std::size_t index) {
  const ControlDef& c = window.controls[index];
  const Size client = ClientSize({window.width, window.height}, WindowFrame(window));
  const int right = c.left + c.width, bottom = c.top + c.height;
  const int row = c.top + c.height / 2, column = c.left + c.width / 2;
  // The run of the middle row and column within the box that is the
  // control's own.
  int fromX = std::max(0, c.left), toX = std::min(client.width, right);
  int fromY = std::max(0, c.top), toY = std::min(client.height, bottom);
  // Where the room past the box ends.
  int leftEdge = 0, rightEdge = client.width, topEdge = 0, bottomEdge = client.height;
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    const ControlDef& d = window.controls[i];
    if (i == index || !d.visible) continue;
    const bool above = i < index;
    if (row >= d.top && row < d.top + d.height) {
      if (d.left < c.left) leftEdge = std::max(leftEdge, d.left + d.width);
      if (d.left + d.width > right) rightEdge = std::min(rightEdge, d.left);
      if (above && d.left <= column) fromX = std::max(fromX, d.left + d.width);
      if (above && d.left > column) toX = std::min(toX, d.left);
    }
    if (column >= d.left && column < d.left + d.width) {
      if (d.top < c.top) topEdge = std::max(topEdge, d.top + d.height);
      if (d.top + d.height > bottom) bottomEdge = std::min(bottomEdge, d.top);
      if (above && d.top <= row) fromY = std::max(fromY, d.top + d.height);
      if (above && d.top > row) toY = std::min(toY, d.top);
    }
  }
  return {std::max(0, toX - fromX),       std::max(0, toY - fromY),     std::max(0, c.left - leftEdge),
          std::max(0, rightEdge - right), std::max(0, c.top - topEdge), std::max(0, bottomEdge - bottom)};
}

// A transparent label: its caption and the size of its font.
class LabelControl final : public WebControl {
 public:
  LabelControl(const LoadedWindow& window, const ControlDef& def, int id, int index)
      : WebControl(window, def, id, index),
        caption_(def.text),
        points_(InitialFontSize(def)),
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
    if (!Made()) return;
    page_set_text(WindowId(), Index(), PageText(text).c_str());
    page_caret_to_start(WindowId(), Index());
    // A hidden text box keeps the view it had: it goes to the start once shown.
    toStart_ = !Visible();
  }
  void SetVisible(bool visible) override {
    if (visible) MakeElement();
    WebControl::SetVisible(visible);
    if (visible && toStart_) page_caret_to_start(WindowId(), Index());
    toStart_ = toStart_ && !visible;
  }

 protected:
  void Fill() override {
    PaintEditBox(WindowId(), Index(), Definition());
    page_set_text(WindowId(), Index(), PageText(content_).c_str());
    page_caret_to_start(WindowId(), Index());
    content_.clear();
  }

 private:
  GbText content_;  // until its element is made
  bool toStart_ = false;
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
      : WebControl(window, def, id, index),
        state_(def, [this] { PaintLink(WindowId(), Index(), Definition(), state_); }),
        caption_(def.text) {
    MakeElement();
  }

  GbText Text() const override { return caption_; }
  void SetText(const GbText& text) override {
    if (text == caption_) return;
    const GbText before = std::exchange(caption_, text);
    page_set_text(WindowId(), Index(), PageText(state_.Shown(caption_)).c_str());
    CaptionChanged(Loaded(), *this, before, caption_);
  }
  LinkState* Link() const override { return &state_; }

 protected:
  void Fill() override {
    PaintLink(WindowId(), Index(), Definition(), state_);
    page_set_text(WindowId(), Index(), PageText(state_.Shown(caption_)).c_str());
  }

 private:
  mutable LinkState state_;  // the frame presses it, hovering changes it
  GbText caption_;
};

}  // namespace

void WebControl::MakeElement() {
  if (made_) return;
  made_ = true;
  const ControlDef& def = Definition();
  // Whether a press on it can do anything: the page gives it a tap target
  // of the least size then, where the window has room.
  const WindowDef& window = loaded_.Definition();
  const bool pressable = Pressable(window, def);
  const std::array<int, 6> room = pressable ? TapRoom(window, static_cast<std::size_t>(index_)) : std::array<int, 6>{};
  page_make_control(window_, index_, def.name.c_str(), KindName(def.kind), def.left, def.top, std::max(0, width_),
                    std::max(0, height_), visible_, pressable ? room.data() : nullptr);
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
