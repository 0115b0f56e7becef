// How the frame's windows look, decided once for every implementation: the
// passes that draw a label's caption with its text effect, the menu
// separator, and when pictures are scaled smoothly. Implementations draw
// what these say with their own means.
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

// Whether a menu item is a separator (stored with the caption "-").
bool IsSeparator(const MenuItemDef& item);

// Whether pictures are scaled with a smoothing filter on a display of
// `bitsPerPixel`: above 16, else by plain pixel dropping.
bool SmoothPictures(int bitsPerPixel);

}  // namespace frame
