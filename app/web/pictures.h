// The stored pictures as the page shows them: built at 1x, 2x and 3x of the
// size they are shown at (tools/web_pictures.py, from the sizes
// PicturesShown lists), the browser choosing the one for its screen's
// pixels; scaled smoothly or by pixel dropping as app/look.h decides.
#pragma once

#include <string>
#include <vector>

#include "app/frame.h"

namespace frame::web {

// Shows `resource` stretched to width x height in control `index` of
// `window` (-1: as the client area's background).
void ShowPicture(int window, int index, const std::string& resource, int width, int height);

// A picture of a window and the size it is shown at.
struct ShownPicture {
  std::string resource;
  int width = 0;
  int height = 0;
};
// The pictures `def` shows: its background at its client area's size, then
// its picture boxes at theirs.
std::vector<ShownPicture> PicturesShown(const WindowDef& def);

}  // namespace frame::web
