// The faces the game draws with: the default GUI font's Chinese comes from
// the declared sans face and the "宋体" labels from the Song face, glyph by
// glyph, and the stored fonts are smoothed with their outlines fitted to
// the pixel grid.
#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/qt/widgets.h"

namespace {

// The families that actually draw `text` in `font` (in lower case: a face
// reached through a substitution is reported so).
std::set<std::string> DrawingFamilies(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::set<std::string> families;
  for (const QGlyphRun& run : layout.glyphRuns())
    families.insert(run.rawFont().familyName().toLower().toStdString());
  return families;
}

const QString kHint = QStringLiteral("使用说明：1.请先选择要摇骰子的种类。2.点击摇骰子就可以了");
const QString kLink = QStringLiteral("点击留言");

TEST(Fonts, GuiTextDrawsWithTheDeclaredSansFace) {
  const QFont gui = QApplication::font();
  EXPECT_EQ(QFontInfo(gui).family().toStdString(), "WenQuanYi Micro Hei");
  for (const QString& text : {kHint, kLink, QStringLiteral("菜单"), QStringLiteral("程序说明"),
                              QStringLiteral("肩骰：")})
    EXPECT_EQ(DrawingFamilies(gui, text), std::set<std::string>{"wenquanyi micro hei"})
        << text.toStdString();
}

TEST(Fonts, SongLabelsDrawWithTheSongFace) {
  struct Case {
    int height, weight;
    const char* text;
  };
  for (const Case& c : {Case{-12, 700, "分歧吵架道歉骰子"}, Case{-14, 400, "□■"},
                        Case{-16, 700, "男方给女方买礼物并道歉"}, Case{-12, 700, "点击进入Mibbet博客"},
                        Case{-24, 700, "摇骰子"}}) {
    const QFont font = frame::ToQFont(frame::Font{"宋体", c.height, c.weight});
    EXPECT_EQ(DrawingFamilies(font, QString::fromUtf8(c.text)), std::set<std::string>{"ar pl uming cn"})
        << c.text;
    // Smoothed at every size (aliased strokes run together at 12 px and
    // come out garbled on 16-bit screens), fitted to the grid, bold kept.
    EXPECT_FALSE(font.styleStrategy() & QFont::NoAntialias) << c.text;
    EXPECT_EQ(font.hintingPreference(), QFont::PreferFullHinting) << c.text;
    EXPECT_EQ(font.bold(), c.weight >= 700) << c.text;
    EXPECT_EQ(font.pixelSize(), -c.height) << c.text;
  }
}

}  // namespace
