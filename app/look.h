// How the frame's windows look, decided once for every implementation: the
// passes that draw a label's caption with its text effect, where a caption
// lies in its box, the pointer's shape over a control, the menu separator,
// and when pictures are scaled smoothly. Implementations draw what these
// say with their own means.
#pragma once

#include <vector>

#include "app/frame.h"

namespace frame {

// One pass of drawing a caption: in `colour`, offset by `dx`, `dy` pixels
// of the definition (to be scaled with everything else).
struct TextPass {
  Rgb colour;
  int dx = 0, dy = 0;
  friend bool operator==(const TextPass&, const TextPass&) = default;
};

// The passes that draw a caption in `colour` with `effect`, in drawing
// order: none, once in the colour; raised, white 1 pixel right and down,
// then the colour; sunken, white, then the colour 1 pixel right and down;
// shadow, black 2 pixels right and down, then the colour.
std::vector<TextPass> TextPasses(TextEffect effect, Rgb colour);

// Where and how a caption is drawn in its control's box: on one line,
// aligned by `h` and `v`, with "&" marking a mnemonic (not drawn; "&&"
// draws one "&") or drawn as itself, over whatever lies beneath or over the
// face colour of dialogs filling the whole box.
struct CaptionLayout {
  HAlign h = HAlign::Left;
  VAlign v = VAlign::Centre;
  bool mnemonics = true;
  bool overFaceColour = false;
  friend bool operator==(const CaptionLayout&, const CaptionLayout&) = default;
};
// A transparent label's: as its definition aligns it, with mnemonics,
// over what lies beneath.
CaptionLayout LabelLayout(const ControlDef& def);
// A hyperlink box's (its caption as LinkState::Shown gives it): centred
// both ways, "&" drawn as itself, over the face colour.
CaptionLayout LinkLayout();

// The pointer's shape over a control: an edit box's is the text cursor;
// every other kind's is its definition's.
enum class PointerShape { Arrow, PointingHand, Text };
PointerShape PointerOver(const ControlDef& def);

// Whether a menu item is a separator (stored with the caption "-").
bool IsSeparator(const MenuItemDef& item);

// Whether pictures are scaled with a smoothing filter on a display of
// `bitsPerPixel`: above 16, else by plain pixel dropping.
bool SmoothPictures(int bitsPerPixel);

}  // namespace frame
