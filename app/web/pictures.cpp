/*
 * Shows the stored pictures through the page, and lists for the site's build each picture a window
 * shows with the size it is shown at.
 */
#include "app/web/pictures.h"

#include <emscripten/emscripten.h>

#include "app/geometry.h"
#include "app/look.h"
#include "app/web/window.h"

namespace frame::web {
namespace {

EM_JS(int, page_colour_depth, (), { return screen.colorDepth | 0; });
EM_JS(void, page_picture, (int window, int index, const char* resource, int width, int height, int smooth),
      { Page.picture(window, index, UTF8ToString(resource), width, height, smooth != 0); });

}  // namespace

void ShowPicture(int window, int index, const std::string& resource, int width, int height) {
  // Smoothing is chosen once, from the screen's colour depth on the first call; later calls reuse
  // it.
  static const bool smooth = SmoothPictures(page_colour_depth());
  page_picture(window, index, resource.c_str(), width, height, smooth);
}

std::vector<ShownPicture> PicturesShown(const WindowDef& def) {
  std::vector<ShownPicture> shown;
  if (!def.background.empty()) {
    // The background fills the client area: the outer size less the frame WindowFrame gives.
    const Size client = ClientSize({def.width, def.height}, WindowFrame(def));
    shown.push_back({def.background, client.width, client.height});
  }
  // Picture boxes without a picture are skipped.
  for (const ControlDef& c : def.controls)
    if (c.kind == ControlKind::PictureBox && !c.picture.empty()) shown.push_back({c.picture, c.width, c.height});
  return shown;
}

}  // namespace frame::web
