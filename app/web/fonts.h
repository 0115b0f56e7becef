// The faces the page draws with: WOFF2 subsets of the same two faces as the
// desktop's, cut at build time to the game's texts (tools/font_subsets.py):
// "Dorvessa Song" for the labels that ask for 宋体, "Dorvessa Sans" for the
// default GUI font (menus, the hint line, text boxes, links, boxes).
#pragma once

#include <optional>
#include <string>

#include "app/frame.h"

namespace frame::web {

// A CSS pixel is a 96th of an inch: font sizes in points become pixels at
// this resolution, as on a desktop at 100 %.
inline constexpr double kDotsPerInch = 96;

// The CSS font of a stored font at a character height of `pixels` (0: the
// stored height), or the default GUI font without one.
std::string CssFont(const std::optional<Font>& font, int pixels = 0);

// The CSS font size, in pixels, of a stored font: its character height.
int FontPixels(const Font& font);

// Whether text in `font` is drawn in the Song face.
bool DrawnInSong(const std::optional<Font>& font);

// Tells the page the default GUI font, which its own parts (the menu bar,
// the captions of windows and boxes) draw with.
void SetUpFonts();

}  // namespace frame::web
