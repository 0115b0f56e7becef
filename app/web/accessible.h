// What assistive technology sees in the page: each control's role, name and
// checked state as app/accessibility.h decides, ARIA on its element; the
// controls in reading order; and a live region that announces a caption
// change where the frame says one announces something.
#pragma once

#include "app/controls.h"
#include "app/loaded_window.h"

namespace frame::web {

// Gives every control of the page's window `id` its role, name and state.
void DescribeControls(const LoadedWindow& window, int id);

// A caption of `control` changed from `before` to `after`.
void CaptionChanged(const LoadedWindow& window, const ControlBase& control, const GbText& before, const GbText& after);

// Orders the elements of the page's window `id` as a reader reads them (the
// frame's ReadingOrder; the stacking order, which the definition's order
// is, stays with the elements' depth).
void PlaceInReadingOrder(int id, const WindowDef& def);

}  // namespace frame::web
