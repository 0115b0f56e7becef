#include "app/web/fonts.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "app/web/platform.h"

namespace frame::web {
namespace {

EM_JS(void, page_set_gui_font, (const char* font), { Page.setGuiFont(UTF8ToString(font)); });

// The Song face the window definitions ask for by its Windows name.
constexpr const char* kSongFaceName = "宋体";
constexpr const char* kSongFamily = "\"Dorvessa Song\"";
constexpr const char* kSansFamily = "\"Dorvessa Sans\"";
// The default GUI font: 9 points, as the toolkit's on Linux.
constexpr int kGuiPixels = 12;

}  // namespace

// A negative stored height is the character height without internal
// leading: the em size, which is what CSS sizes fonts by.
int FontPixels(const Font& font) { return std::max(1, std::abs(font.height)); }

bool DrawnInSong(const std::optional<Font>& font) { return font && font->face == kSongFaceName; }

std::string CssFont(const std::optional<Font>& font, int pixels) {
  if (!font) return std::to_string(pixels > 0 ? pixels : kGuiPixels) + "px " + kSansFamily + ", sans-serif";
  const int size = pixels > 0 ? pixels : FontPixels(*font);
  const char* family = DrawnInSong(font) ? kSongFamily : kSansFamily;
  return std::string(font->weight >= 700 ? "bold " : "") + std::to_string(size) + "px " + family + ", serif";
}

// A CSS font's size is its em, the character height without internal
// leading: negative, as stored fonts give it.
int WebPlatform::GuiFontHeight() const { return -kGuiPixels; }

void SetUpFonts() { page_set_gui_font(CssFont(std::nullopt).c_str()); }

}  // namespace frame::web
