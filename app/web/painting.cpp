#include "app/web/painting.h"

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "app/look.h"
#include "app/web/fonts.h"
#include "app/web/pictures.h"

namespace frame::web {
namespace {

// Sets CSS properties of a control's element: "property: value;" pairs.
EM_JS(void, page_style, (int window, int index, const char* css), { Page.style(window, index, UTF8ToString(css)); });

std::string CssColour(Rgb c) {
  return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

const char* Justify(HAlign h) {
  switch (h) {
    case HAlign::Left:
      return "flex-start";
    case HAlign::Centre:
      return "center";
    case HAlign::Right:
      return "flex-end";
  }
  return "flex-start";
}

const char* Align(VAlign v) {
  switch (v) {
    case VAlign::Top:
      return "flex-start";
    case VAlign::Centre:
      return "center";
    case VAlign::Bottom:
      return "flex-end";
  }
  return "center";
}

// The passes as CSS: the last pass is the text itself, moved by its offset;
// the ones before it are shadows beneath it, the earlier further down (the
// first shadow CSS lists lies on top).
std::string PassesCss(const std::vector<TextPass>& passes) {
  if (passes.empty()) return {};
  const TextPass& text = passes.back();
  std::string shadows;
  for (auto it = passes.rbegin() + 1; it != passes.rend(); ++it) {
    if (!shadows.empty()) shadows += ',';
    shadows += std::to_string(it->dx - text.dx) + "px " + std::to_string(it->dy - text.dy) + "px 0 " +
               CssColour(it->colour);
  }
  return "color:" + CssColour(text.colour) + ";--dx:" + std::to_string(text.dx) + "px;--dy:" + std::to_string(text.dy) +
         "px;text-shadow:" + (shadows.empty() ? "none" : shadows) + ";";
}

// Where a caption lies in its box, as CSS (the page lays every caption out
// on one line; a label's mnemonic marks are gone from its text).
std::string LayoutCss(const CaptionLayout& layout) {
  return std::string("justify-content:") + Justify(layout.h) + ";align-items:" + Align(layout.v) +
         ";background-color:" + (layout.overFaceColour ? "var(--face)" : "transparent") + ";";
}

std::string CursorCss(const ControlDef& def) {
  switch (PointerOver(def)) {
    case PointerShape::PointingHand:
      return "cursor:pointer;";
    case PointerShape::Text:
      return "cursor:text;";
    case PointerShape::Arrow:
      break;
  }
  return "cursor:default;";
}

}  // namespace

void PaintLabel(int window, int index, const ControlDef& def, int pixels) {
  const std::string css = "font:" + CssFont(def.font, pixels) + ";" + LayoutCss(LabelLayout(def)) +
                          PassesCss(TextPasses(def.effect, def.colour)) + CursorCss(def);
  page_style(window, index, css.c_str());
}

void PaintLink(int window, int index, const ControlDef& def, const LinkState& state) {
  const std::string css = "font:" + CssFont(def.font) + ";" + LayoutCss(LinkLayout()) +
                          "color:" + CssColour(state.Colour()) + ";" + CursorCss(def);
  page_style(window, index, css.c_str());
}

void PaintEditBox(int window, int index, const ControlDef& def) {
  const std::string css = "font:" + CssFont(def.font) +
                          ";overflow-y:" + (def.scrollBars == ScrollBars::Vertical ? "scroll" : "hidden") + ";" +
                          CursorCss(def);
  page_style(window, index, css.c_str());
}

void PaintBackground(int window, const WindowDef& def, Size client) {
  if (!def.background.empty()) ShowPicture(window, -1, def.background, client.width, client.height);
}

}  // namespace frame::web
