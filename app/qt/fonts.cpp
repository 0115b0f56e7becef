// The faces the program draws with, and a stored font as Qt's font.
#include "app/qt/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/qt/fontconfig_ahead.h"
#include "app/qt/platform.h"

namespace frame {
namespace {

// The faces the program draws with: subsets of two faces of Debian font
// packages, cut at build time to the characters of the game's texts and
// built into the program (cmake/fonts.cmake), so every text draws the same
// on every machine and only the few glyphs in use are read. The installed
// faces come next, for any other text (the toolkit's own menus, a message
// from the system in a fatal-error box). Naming the faces, rather than
// leaving the choice to fontconfig's fallback for the locale, keeps the
// Chinese in Simplified forms whatever the locale: the generic fallback
// picks Japanese forms with Noto CJK installed and no zh_CN locale.
struct DeclaredFace {
  const char* resource;
  QStringList families;
};
const DeclaredFace kSongFace{":/fonts/song.ttf",
                             {QStringLiteral("Dorvessa Song"), QStringLiteral("AR PL UMing CN"),
                              QStringLiteral("Noto Serif CJK SC")}};
const DeclaredFace kGuiFace{":/fonts/sans.ttf",
                            {QStringLiteral("Dorvessa Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                             QStringLiteral("Noto Sans CJK SC"), QStringLiteral("AR PL UMing CN")}};
// The package of the installed sans face, which draws what the game's own
// faces lack.
constexpr const char* kFallbackPackage = "fonts-wqy-microhei";

}  // namespace

void InstallFonts() {
  WaitForFontconfigAhead();
  static const bool added = [] {
    // Read where they lie in the program (stored uncompressed), not copied.
    for (const DeclaredFace* face : {&kSongFace, &kGuiFace}) {
      const QResource font(QString::fromLatin1(face->resource));
      QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()),
                                                                        static_cast<qsizetype>(font.size())));
    }
    return true;
  }();
  (void)added;
  // "宋体" is the Song face the window definitions ask for.
  QFont::insertSubstitutions(QStringLiteral("宋体"), kSongFace.families);
  // The default GUI font (menus, the hint line, edit boxes, links, message
  // boxes) keeps the toolkit's size and takes the declared sans face.
  QFont gui = QGuiApplication::font();
  gui.setFamilies(kGuiFace.families);
  QApplication::setFont(gui);

  static bool told = false;
  if (!told && !QFontDatabase::families().contains(kGuiFace.families[1]))
    std::fprintf(stderr, "dorvessa: the font for texts beyond the game's own is missing; install the package %s\n",
                 kFallbackPackage);
  told = true;
}

int QtPlatform::GuiFontHeight() const {
  // A font's size is its em, the character height without internal
  // leading: negative, as stored fonts give it.
  const QFont gui = QGuiApplication::font();
  if (gui.pixelSize() > 0) return -gui.pixelSize();
  return -static_cast<int>(std::lround(gui.pointSizeF() * 96 / 72));
}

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
