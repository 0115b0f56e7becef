// The faces the program draws with, and a stored font as Qt's font.
#include "app/qt/fonts.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

namespace frame {

QFont ToQFont(const std::optional<Font>& font) {
  if (!font) return QGuiApplication::font();
  QFont f(QString::fromStdString(font->face));
  // Stored heights are in pixels; a negative one is the character height
  // without internal leading, which is what a pixel size means here.
  f.setPixelSize(std::max(1, std::abs(font->height)));
  f.setWeight(font->weight >= 700 ? QFont::Bold : QFont::Normal);
  // Smoothed, with the outlines fitted to whole device pixels: the thin
  // Song strokes stay apart and keep their colour at the small sizes, and a
  // bold caption takes one pixel more per character, the advance the stored
  // label widths were laid out for.
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

}  // namespace frame
