// The faces the game draws with: the default GUI font's Chinese comes from
// the built-in sans face and the "宋体" labels from the built-in Song face,
// glyph by glyph, for every text the game shows; those faces draw exactly as
// the installed faces they were cut from, which remain the fallback for
// other texts; and the stored fonts are smoothed with their outlines fitted
// to the pixel grid.
#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/qt/caption_cache.h"
#include "app/qt/fontconfig_ahead.h"
#include "app/qt/fonts.h"
#include "app/qt/text.h"
#include "dice/dice.h"
#include "fixtures.h"
#include "test_util.h"
#include "ui/info/info_windows.h"
#include "ui/main/main_window.h"

namespace {

// The families that actually draw `text` in `font` (in lower case: a face
// reached through a substitution is reported so).
std::set<std::string> DrawingFamilies(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::set<std::string> families;
  for (const QGlyphRun& run : layout.glyphRuns()) families.insert(run.rawFont().familyName().toLower().toStdString());
  return families;
}

const QString kHint = QStringLiteral("使用说明：1.请先选择要摇骰子的种类。2.点击摇骰子就可以了");
const QString kLink = QStringLiteral("点击留言");

const std::set<std::string> kSans{"dorvessa sans"};
const std::set<std::string> kSong{"dorvessa song"};

// Whether the installed face `family` is in the font set-up. The tests'
// set-up (FONTCONFIG_FILE) is made from the package group "fonts" of
// scripts/packages.txt, so a face missing there is a broken set-up.
::testing::AssertionResult Installed(const char* family, const char* package) {
  if (QFontDatabase::families().contains(QString::fromUtf8(family))) return ::testing::AssertionSuccess();
  const char* config = std::getenv("FONTCONFIG_FILE");
  return ::testing::AssertionFailure() << "the installed face \"" << family
                                       << "\" is not in this font set-up (FONTCONFIG_FILE="
                                       << (config != nullptr ? config : "unset") << "): package " << package
                                       << ", group fonts of scripts/packages.txt";
}

TEST(Fonts, GuiTextDrawsWithTheBuiltInSansFace) {
  const QFont gui = QApplication::font();
  EXPECT_EQ(QFontInfo(gui).family().toStdString(), "Dorvessa Sans");
  for (const QString& text :
       {kHint, kLink, QStringLiteral("菜单"), QStringLiteral("程序说明"), QStringLiteral("肩骰：")})
    EXPECT_EQ(DrawingFamilies(gui, text), kSans) << text.toStdString();
}

TEST(Fonts, SongLabelsDrawWithTheSongFace) {
  struct Case {
    int height, weight;
    const char* text;
  };
  for (const Case& c :
       {Case{-12, 700, "分歧吵架道歉骰子"}, Case{-14, 400, "□■"}, Case{-16, 700, "男方给女方买礼物并道歉"},
        Case{-12, 700, "点击进入Mibbet博客"}, Case{-24, 700, "摇骰子"}}) {
    const QFont font = frame::ToQFont(frame::Font{"宋体", c.height, c.weight});
    EXPECT_EQ(DrawingFamilies(font, QString::fromUtf8(c.text)), kSong) << c.text;
    // Smoothed at every size (aliased strokes run together at 12 px and
    // come out garbled on 16-bit screens), fitted to the grid, bold kept.
    EXPECT_FALSE(font.styleStrategy() & QFont::NoAntialias) << c.text;
    EXPECT_EQ(font.hintingPreference(), QFont::PreferFullHinting) << c.text;
    EXPECT_EQ(font.bold(), c.weight >= 700) << c.text;
    EXPECT_EQ(font.pixelSize(), -c.height) << c.text;
  }
}

// ---- Every text of the game in the built-in faces ----

// The texts a window shows and the fonts they draw with.
struct Shown {
  QString text;
  QFont font;
  std::string where;
};

// What the definition's labels, links and boxes show, with the texts a
// handler may put into a label of the main window: every face of every list
// in the result labels, the filled marker in the markers.
void AddControlTexts(frame::Window& w, std::vector<Shown>& shown) {
  const frame::WindowDef& def = w.Definition();
  for (const frame::ControlDef& c : def.controls) {
    if (c.kind == frame::ControlKind::PictureBox) continue;
    const std::string where = def.name + "/" + c.name;
    const QFont font = frame::ToQFont(c.font);
    shown.push_back({frame::ToQString(w[c.name].Text()), font, where});
    if (!c.accessibility.checkedCaption.empty())
      shown.push_back({frame::ToQString(c.accessibility.checkedCaption), font, where + " checked"});
    for (const dice::Kind& kind : dice::Kinds())
      for (std::size_t die = 0; die < kind.lists.size(); ++die)
        if (kind.results[die] == c.name)
          for (std::string_view face : kind.lists[die].faces)
            shown.push_back({QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())), font,
                             where + " showing a face"});
  }
}

// The menu bar's titles and items, in the fonts of the menus that show them.
void AddMenuTexts(frame::Window& w, std::vector<Shown>& shown) {
  QMenuBar* bar = testutil::TopLevelOf(w)->MenuBar();
  if (bar == nullptr) return;
  for (QAction* title : bar->actions()) {
    shown.push_back({title->text(), bar->font(), "menu title"});
    if (QMenu* menu = title->menu())
      for (QAction* item : menu->actions())
        if (!item->isSeparator()) shown.push_back({item->text(), menu->font(), "menu item"});
  }
}

// A message box's text and buttons while it is up.
void AddBoxTexts(std::vector<Shown>& shown) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(top);
    if (box == nullptr || !box->isVisible()) continue;
    for (QLabel* label : box->findChildren<QLabel*>())
      if (!label->text().isEmpty()) shown.push_back({label->text(), label->font(), "message box"});
    for (QAbstractButton* button : box->buttons()) shown.push_back({button->text(), button->font(), "box button"});
  }
}

class BuiltInFaces : public testutil::MainWindowTest {};

// A text change cannot fall back silently to another face: every character
// the game shows must be in the built-in face its font asks for.
TEST_F(BuiltInFaces, HoldEveryCharacterOfTheGamesTexts) {
  std::vector<Shown> shown;
  AddControlTexts(W(), shown);
  AddMenuTexts(W(), shown);
  for (const frame::WindowDef* def : {&ui::UsageWindowDefinition(), &ui::NotesWindowDefinition()}) {
    ASSERT_TRUE(frame::LoadWindow(*def, nullptr, false)) << def->name;
    frame::Window* info = frame::FindWindow(*def);
    AddControlTexts(*info, shown);
    frame::RequestDestroy(*info);
    QCoreApplication::sendPostedEvents();
  }
  // The boxes: About, and a roll with no kind chosen.
  const auto seen = testutil::AnswerBoxes([&] { testutil::MenuAction(W(), "关于")->trigger(); },
                                          [&] { AddBoxTexts(shown); });
  ASSERT_EQ(seen.size(), 1u);
  testutil::AnswerBoxes(
      [&] { testutil::Click(W(), testutil::ControlWidget(W(), ui::main_window::kRollButton)->geometry().center()); },
      [&] { AddBoxTexts(shown); });

  // Every part was reached: each face of each list, both boxes with their
  // button, the menus' items, both information texts.
  auto count = [&](const std::string& part) {
    return std::count_if(shown.begin(), shown.end(),
                         [&](const Shown& s) { return s.where.find(part) != std::string::npos; });
  };
  std::size_t faces = 0;
  for (const dice::Kind& kind : dice::Kinds())
    for (const dice::StoredList& list : kind.lists) faces += list.faces.size();
  EXPECT_EQ(count("showing a face"), static_cast<std::ptrdiff_t>(faces));
  EXPECT_EQ(count("message box"), 2);
  EXPECT_EQ(count("box button"), 2);
  EXPECT_EQ(count("menu title"), 2);
  EXPECT_EQ(count("menu item"), 4);
  const std::string textBox(ui::info_window::kTextBox);
  EXPECT_EQ(count("UsageWindow/" + textBox) + count("NotesWindow/" + textBox), 2);
  for (const Shown& s : shown) {
    if (s.text.trimmed().isEmpty()) continue;
    const std::string family = QFontInfo(s.font).family().toLower().toStdString();
    ASSERT_TRUE(family == "dorvessa song" || family == "dorvessa sans") << s.where << ": " << family;
    EXPECT_EQ(DrawingFamilies(s.font, s.text), std::set<std::string>{family})
        << s.where << ": " << s.text.toStdString();
  }
}

// Draws `text` in `family` at `pixels` (bold or not, fitted to the grid as
// the labels are) onto white.
QImage Drawn(const QString& family, int pixels, bool bold, QFont::HintingPreference hinting, const QString& text) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setHintingPreference(hinting);
  QImage image(pixels * (text.size() + 2), pixels * 3, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(image.rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
  return image;
}

// The subsets keep the outlines, metrics and hinting of the glyphs they hold:
// the game's texts look exactly as drawn with the installed faces, at the
// labels' sizes on a 1x and a 2x screen.
TEST(Fonts, BuiltInFacesDrawExactlyLikeTheFacesTheyAreCutFrom) {
  ASSERT_TRUE(Installed("AR PL UMing CN", "fonts-arphic-uming"));
  ASSERT_TRUE(Installed("WenQuanYi Micro Hei", "fonts-wqy-microhei"));
  struct Case {
    int pixels;
    bool bold;
    const char* text;
  };
  // Captions and links (12 px bold), markers (14 px), results (16 px bold),
  // the roll button at 24 px and at its pressed and released sizes.
  const Case song[] = {{12, true, "分歧吵架道歉骰子"},
                       {12, true, "点击进入Mibbet博客"},
                       {14, false, "□■"},
                       {16, true, "男方给女方买礼物并道歉"},
                       {24, true, "摇骰子"},
                       {16, true, "摇骰子"},
                       {19, true, "摇骰子"}};
  for (int scale : {1, 2})
    for (const Case& c : song) {
      const QString text = QString::fromUtf8(c.text);
      const int pixels = c.pixels * scale;
      EXPECT_TRUE(Drawn("Dorvessa Song", pixels, c.bold, QFont::PreferFullHinting, text) ==
                  Drawn("AR PL UMing CN", pixels, c.bold, QFont::PreferFullHinting, text))
          << c.text << " at " << pixels << " px";
    }
  const int gui = QFontInfo(QApplication::font()).pixelSize();
  for (int scale : {1, 2})
    for (const QString& text : {kHint, kLink, QStringLiteral("菜单 程序说明 关于 退出 确定")})
      EXPECT_TRUE(Drawn("Dorvessa Sans", gui * scale, false, QFont::PreferDefaultHinting, text) ==
                  Drawn("WenQuanYi Micro Hei", gui * scale, false, QFont::PreferDefaultHinting, text))
          << text.toStdString() << " at " << gui * scale << " px";
}

// A label lays its caption out once and draws it again from that layout:
// exactly as drawText draws it, for every alignment, for a caption that does
// not fit (clipped), with trailing spaces, at 1x, 1.5x and 2x (in device
// pixels, as the labels draw).
TEST(Fonts, ALaidOutCaptionDrawsExactlyAsDrawText) {
  const int aligns[] = {Qt::AlignLeft | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignVCenter,
                        Qt::AlignRight | Qt::AlignBottom, Qt::AlignHCenter | Qt::AlignTop,
                        Qt::AlignLeft | Qt::AlignVCenter};
  struct Case {
    int pixels;
    bool bold;
    const char* text;
    int width, height;
  };
  const Case cases[] = {{12, true, "分歧吵架道歉骰子", 104, 24},
                        {14, false, "■", 31, 29},
                        {12, true, "点击进入52dozo", 151, 47},
                        {24, true, "摇骰子", 96, 40},
                        {19, true, "摇骰子", 96, 40},
                        {16, true, "男方给女方买礼物并道歉", 120, 20},
                        {16, true, "亲吻  ", 64, 28},
                        {12, false, "使用说明：1.请先选择", 368, 20}};
  for (double ratio : {1.0, 1.5, 2.0})
    for (const Case& c : cases)
      for (int align : aligns) {
        QFont font = frame::ToQFont(frame::Font{"宋体", -c.pixels, c.bold ? 700 : 400});
        font.setPixelSize(static_cast<int>(std::lround(c.pixels * ratio)));
        const QString text = QString::fromUtf8(c.text);
        const int flags = align | Qt::TextSingleLine | Qt::TextShowMnemonic;
        const QRect r(QPoint(4, 3), QSize(static_cast<int>(std::lround(c.width * ratio)),
                                          static_cast<int>(std::lround(c.height * ratio))));
        QImage drawn(r.width() + 10, r.height() + 8, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::white);
        QImage laid = drawn;
        const frame::LaidOutCaption caption(text, font);
        for (QImage* image : {&drawn, &laid}) {
          QPainter p(image);
          p.scale(1 / ratio, 1 / ratio);
          p.setFont(font);
          p.setPen(Qt::red);
          ASSERT_TRUE(frame::LaidOutCaption::Plain(text, p.layoutDirection()));
          if (image == &drawn) p.drawText(r, flags, text);
          else caption.Draw(p, r, flags);
        }
        EXPECT_TRUE(drawn == laid) << c.text << " at " << ratio << "x, alignment " << align;
      }
}

// A character no text of the game has comes from the installed faces, not
// as an empty box.
TEST(Fonts, OtherTextsFallBackToTheInstalledFaces) {
  ASSERT_TRUE(Installed("AR PL UMing CN", "fonts-arphic-uming"));
  ASSERT_TRUE(Installed("WenQuanYi Micro Hei", "fonts-wqy-microhei"));
  const QString other = QStringLiteral("鑫");
  ASSERT_FALSE(QRawFont::fromFont(QFont(QStringLiteral("Dorvessa Song"))).supportsCharacter(other.at(0)));
  EXPECT_EQ(DrawingFamilies(frame::ToQFont(frame::Font{"宋体", -16, 700}), other),
            std::set<std::string>{"ar pl uming cn"});
  EXPECT_EQ(DrawingFamilies(QApplication::font(), other), std::set<std::string>{"wenquanyi micro hei"});
}

// ---- Fontconfig's set-up ----

struct FcConfigRef {
  FcConfig* config;
  ~FcConfigRef() {
    if (config != nullptr) FcConfigDestroy(config);
  }
};

// The font files (with their index in a collection) of a configuration.
std::set<std::string> FontFiles(FcConfig* config) {
  std::set<std::string> files;
  const FcFontSet* set = FcConfigGetFonts(config, FcSetSystem);
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
      files.insert(reinterpret_cast<const char*>(file) + std::string(":") +
                   (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch ? std::to_string(index)
                                                                                             : ""));
  }
  return files;
}

// The face a configuration gives for `request`, and how it draws it.
std::string Match(FcConfig* config, const char* request) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return "no match";
  FcChar8* described = FcPatternFormat(
      match, reinterpret_cast<const FcChar8*>("%{family[0]} %{file}:%{index} embolden=%{embolden} "
                                              "hintstyle=%{hintstyle} antialias=%{antialias} rgba=%{rgba}"));
  std::string text = described != nullptr ? reinterpret_cast<const char*>(described) : "";
  FcStrFree(described);
  FcPatternDestroy(match);
  return text;
}

// The program sets fontconfig up without parsing the templates fontconfig
// ships; what it makes is what FcInit makes: the same fonts, and the same
// rules (which face a request gets, emboldened, hinted and smoothed as the
// configuration says).
TEST(Fontconfig, TheProgramsSetUpIsFcInitsConfiguration) {
  const FcConfigRef ours{frame::LoadFontconfig()};
  ASSERT_NE(ours.config, nullptr);
  const FcConfigRef standard{FcInitLoadConfigAndFonts()};
  ASSERT_NE(standard.config, nullptr);
  EXPECT_FALSE(FontFiles(ours.config).empty());
  EXPECT_EQ(FontFiles(ours.config), FontFiles(standard.config));
  for (const char* request : {"AR PL UMing CN:weight=200", "AR PL UMing CN:pixelsize=12", "WenQuanYi Micro Hei",
                              "serif:lang=zh-cn:weight=200", "sans-serif:lang=zh-cn", "monospace"})
    EXPECT_EQ(Match(ours.config, request), Match(standard.config, request)) << request;
}

// A configuration that names no cache directory would have every start
// scan the fonts: the program then leaves the set-up to FcInit.
TEST(Fontconfig, AConfigurationWithoutACacheIsLeftToFcInit) {
  const std::string file = ::testing::TempDir() + "no-cache-fonts.conf";
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>/nonexistent</dir></fontconfig>\n";
  const char* before = std::getenv("FONTCONFIG_FILE");
  const std::string kept = before != nullptr ? before : "";
  setenv("FONTCONFIG_FILE", file.c_str(), 1);
  FcConfig* config = frame::LoadFontconfig();
  if (before != nullptr) setenv("FONTCONFIG_FILE", kept.c_str(), 1);
  else unsetenv("FONTCONFIG_FILE");
  EXPECT_EQ(config, nullptr);
  if (config != nullptr) FcConfigDestroy(config);
}

}  // namespace
