/*
 * Turns the frame's look decisions into plain values: text-effect passes, caption layouts for
 * labels and links, the pointer shape, the separator test and the smoothing threshold.
 */
#include "app/look.h"

namespace frame {

std::vector<TextPass> TextPasses(TextEffect effect, Rgb colour) {
  constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};
  switch (effect) {
    case TextEffect::None:
      break;
    case TextEffect::Raised:
      return {{kWhite, 1, 1}, {colour, 0, 0}};
    case TextEffect::Sunken:
      return {{kWhite, 0, 0}, {colour, 1, 1}};
    case TextEffect::Shadow:
      return {{kBlack, 2, 2}, {colour, 0, 0}};
  }
  // None, and any value outside the listed effects, falls through to a single pass in the caption
  // colour.
  return {{colour, 0, 0}};
}

CaptionLayout LabelLayout(const ControlDef& def) {
  return {.h = def.hAlign, .v = def.vAlign, .mnemonics = true, .overFaceColour = false};
}

CaptionLayout LinkLayout() {
  return {.h = HAlign::Centre, .v = VAlign::Centre, .mnemonics = false, .overFaceColour = true};
}

PointerShape PointerOver(const ControlDef& def) {
  if (def.kind == ControlKind::EditBox) return PointerShape::Text;
  return def.cursor == Cursor::PointingHand ? PointerShape::PointingHand : PointerShape::Arrow;
}

bool IsSeparator(const MenuItemDef& item) { return item.caption == "-"; }

// Example: 16 bits per pixel gives false (pixel dropping); 24 or 32 gives true.
bool SmoothPictures(int bitsPerPixel) { return bitsPerPixel > 16; }

}  // namespace frame
