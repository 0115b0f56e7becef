// The native windows in the page: the main window is the page itself (its
// menu bar and client area, the document's title its title); every other
// window is an in-page dialog with a caption and a close button, modal over
// the windows it blocks.
#pragma once

#include "app/geometry.h"
#include "app/loaded_window.h"

namespace frame::web {

// The frame round a window's client area in the page: the same border and
// caption as on Linux, and a menu bar as tall as Linux's, so the client area
// has the Linux window's size.
FrameMetrics WindowFrame(const WindowDef& def);

// The live window the page knows by `id`, or null (gone, or never made).
LoadedWindow* WindowOfId(int id);
// The page's id of a live window; 0 for none.
int IdOfWindow(const LoadedWindow& w);
// The leaf item (one that raises selected) numbered `number` in the order
// the menu bar shows them, or null.
const MenuItemDef* MenuLeaf(const std::vector<MenuItemDef>& items, int number);

}  // namespace frame::web
