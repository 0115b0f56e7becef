// Decoding the stored pictures, resizing them to the device pixels, and what
// a window shows when a picture's data is damaged.
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/qt/jpeg.h"
#include "app/qt/pictures.h"
#include "app/qt/pictures_ahead.h"
#include "app/qt/resample.h"
#include "app/resources.h"
#include "test_util.h"

namespace {

std::string Stored(const char* path) { return frame::ReadResource(path); }

std::optional<frame::Picture> Decode(const std::string& bytes, int coverW = 0, int coverH = 0) {
  return frame::DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), coverW, coverH);
}

TEST(DecodeJpeg, StoredPicturesDecodeAtFullSize) {
  const struct {
    const char* path;
    int width, height;
  } cases[] = {{":/pictures/background.jpg", 1024, 768}, {":/pictures/logo.jpg", 160, 66}};
  for (const auto& c : cases) {
    const auto picture = Decode(Stored(c.path));
    ASSERT_TRUE(picture) << c.path;
    EXPECT_EQ(picture->width, c.width) << c.path;
    EXPECT_EQ(picture->height, c.height) << c.path;
    EXPECT_EQ(picture->pixels.size(), std::size_t(c.width) * c.height * 4) << c.path;
  }
}

TEST(DecodeJpeg, ScaledDecodingPicksTheSmallestScaleThatCovers) {
  const std::string bytes = Stored(":/pictures/background.jpg");
  const struct {
    int coverW, coverH, width, height;
  } cases[] = {
      {371, 303, 512, 384},    // the main window at 1x: 4/8
      {371, 288, 512, 384},    // 3/8 would cover, but only 1/8, 2/8, 4/8 and 8/8 are taken
      {256, 192, 256, 192},    // exactly 2/8
      {100, 50, 128, 96},      // 1/8
      {557, 455, 1024, 768},   // 1.5x: 5/8 would cover, 8/8 is faster
      {742, 606, 1024, 768},   // 2x
      {1024, 768, 1024, 768},  // nothing smaller covers
      {2000, 2000, 1024, 768}  // larger than the picture: full size
  };
  for (const auto& c : cases) {
    const auto picture = Decode(bytes, c.coverW, c.coverH);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, c.width) << c.coverW << "x" << c.coverH;
    EXPECT_EQ(picture->height, c.height) << c.coverW << "x" << c.coverH;
  }
}

TEST(DecodeJpeg, DamagedDataGivesNoPictureAndKeepsTheProcess) {
  const std::string good = Stored(":/pictures/logo.jpg");
  std::string flipped = good;
  for (std::size_t i = 2; i < 40 && i < flipped.size(); i += 3) flipped[i] = static_cast<char>(~flipped[i]);
  std::string badHuffman = good;
  for (std::size_t i = good.size() / 2; i < good.size() - 2; ++i) badHuffman[i] = '\xFF';
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not a JPEG", "this is not a picture at all"},
      {"header only", good.substr(0, 20)},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"last bytes missing", good.substr(0, good.size() - 2)},
      {"header scrambled", flipped},
      {"entropy data overwritten", badHuffman},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_FALSE(Decode(bytes, 96, 36)) << name;
    EXPECT_FALSE(frame::DecodeJpegResized(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 96, 36))
        << name << ", decoded and resized a row at a time";
  }
}

// Decoding and resizing a row at a time gives the very pixels of the whole
// decode resized afterwards, whichever scale the decode takes.
TEST(DecodeJpegResized, IsTheWholeDecodeResized) {
  const struct {
    const char* path;
    int width, height;
  } cases[] = {
      {":/pictures/background.jpg", 371, 303},   // the main window at 1x: from 4/8
      {":/pictures/background.jpg", 371, 281},   // below a taller menu bar
      {":/pictures/background.jpg", 557, 455},   // 1.5x: from 8/8
      {":/pictures/background.jpg", 742, 606},   // 2x
      {":/pictures/background.jpg", 512, 384},   // exactly 4/8: nothing to resize
      {":/pictures/background.jpg", 1200, 900},  // larger than the picture
      {":/pictures/background.jpg", 30, 700},    // one axis shrunk, the other not
      {":/pictures/logo.jpg", 96, 36},           // the logo's box
      {":/pictures/logo.jpg", 192, 72},          // at 2x: enlarged
  };
  for (const auto& c : cases) {
    const std::string bytes = Stored(c.path);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::optional<frame::Picture> whole = frame::DecodeJpeg(data, bytes.size(), c.width, c.height);
    ASSERT_TRUE(whole) << c.path;
    const int storedWidth = whole->storedWidth, storedHeight = whole->storedHeight;
    const frame::Picture expected = frame::Resize(std::move(*whole), c.width, c.height);
    const std::optional<frame::Picture> got = frame::DecodeJpegResized(data, bytes.size(), c.width, c.height);
    ASSERT_TRUE(got) << c.path << " " << c.width << "x" << c.height;
    EXPECT_EQ(got->width, c.width);
    EXPECT_EQ(got->height, c.height);
    EXPECT_EQ(got->storedWidth, storedWidth);
    EXPECT_EQ(got->storedHeight, storedHeight);
    EXPECT_TRUE(got->pixels == expected.pixels) << c.path << " " << c.width << "x" << c.height;
  }
}

// ---- Resizing ----

frame::Picture Filled(int width, int height, std::uint32_t (*pixel)(int x, int y)) {
  frame::Picture p{width, height, frame::Pixels(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = pixel(x, y);
      std::memcpy(&p.pixels[(static_cast<std::size_t>(y) * width + x) * 4], &v, 4);
    }
  return p;
}

std::uint32_t At(const frame::Picture& p, int x, int y) {
  std::uint32_t v;
  std::memcpy(&v, &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4], 4);
  return v;
}

// A pattern with detail in every channel: diagonals, rings and a hard edge.
std::uint32_t Pattern(int x, int y) {
  const int r = (x * 37 + y * 11) % 256, g = (x * x + y * y) % 256, b = x < 9 ? 20 : 235;
  return 0xff000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}

// The same filter in floating point: Catmull-Rom, widened by the reduction,
// down the columns first, rounded to 8 bits in between as the real one is.
std::vector<double> Weights(int in, int out, int i, int* first) {
  const double scale = static_cast<double>(in) / out, stretch = std::max(scale, 1.0), support = 2 * stretch;
  const double centre = (i + 0.5) * scale;
  const int lo = std::max(0, static_cast<int>(std::floor(centre - support - 0.5)) + 1);
  const int hi = std::min(in - 1, static_cast<int>(std::ceil(centre + support - 0.5)) - 1);
  std::vector<double> w;
  double sum = 0;
  for (int x = lo; x <= hi; ++x) {
    const double d = std::abs((x + 0.5 - centre) / stretch);
    const double v = d < 1 ? (1.5 * d - 2.5) * d * d + 1 : d < 2 ? ((-0.5 * d + 2.5) * d - 4) * d + 2 : 0;
    w.push_back(v);
    sum += v;
  }
  for (double& v : w) v /= sum;
  *first = lo;
  return w;
}

frame::Picture Reference(const frame::Picture& in, int width, int height) {
  const auto channel = [](std::uint32_t v, int c) { return static_cast<int>(v >> (8 * c) & 0xff); };
  const auto clamp = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
  std::vector<std::uint32_t> between(static_cast<std::size_t>(in.width) * height);
  for (int y = 0; y < height; ++y) {
    int first;
    const std::vector<double> w = Weights(in.height, height, y, &first);
    for (int x = 0; x < in.width; ++x) {
      std::uint32_t v = 0;
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (std::size_t t = 0; t < w.size(); ++t) sum += w[t] * channel(At(in, x, first + static_cast<int>(t)), c);
        v |= clamp(sum) << (8 * c);
      }
      between[static_cast<std::size_t>(y) * in.width + x] = v;
    }
  }
  frame::Picture out{width, height, frame::Pixels(static_cast<std::size_t>(width) * height * 4)};
  for (int x = 0; x < width; ++x) {
    int first;
    const std::vector<double> w = Weights(in.width, width, x, &first);
    for (int y = 0; y < height; ++y) {
      std::uint32_t v = 0;
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (std::size_t t = 0; t < w.size(); ++t)
          sum += w[t] * channel(between[static_cast<std::size_t>(y) * in.width + first + static_cast<int>(t)], c);
        v |= clamp(sum) << (8 * c);
      }
      std::memcpy(&out.pixels[(static_cast<std::size_t>(y) * width + x) * 4], &v, 4);
    }
  }
  return out;
}

struct Sizes {
  int inW, inH, outW, outH;
};
const Sizes kSizes[] = {
    {41, 29, 30, 23},  // shrunk a little, as from the scaled decode (about 0.7 and 0.8)
    {41, 29, 13, 7},   // shrunk a lot
    {41, 29, 55, 40},  // enlarged (a 3x screen)
    {41, 29, 41, 17},  // one axis only
    {41, 29, 1, 1},    // to one pixel
    {1, 9, 6, 4},      // from one column
    {5, 3, 4, 2},      // windows wider than the picture
};

// The fixed-point SIMD passes agree with the filter computed in floating
// point, to within the last bit of a channel.
TEST(Resize, MatchesTheFilterInFloatingPoint) {
  for (const Sizes& c : kSizes) {
    const frame::Picture in = Filled(c.inW, c.inH, Pattern);
    const frame::Picture want = Reference(in, c.outW, c.outH);
    const frame::Picture got = frame::Resize(in, c.outW, c.outH);
    ASSERT_EQ(got.width, c.outW);
    ASSERT_EQ(got.height, c.outH);
    ASSERT_EQ(got.pixels.size(), static_cast<std::size_t>(c.outW) * c.outH * 4);
    int worst = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i)
      worst = std::max(worst, std::abs(got.pixels[i] - want.pixels[i]));
    EXPECT_LE(worst, 1) << c.inW << "x" << c.inH << " to " << c.outW << "x" << c.outH;
  }
}

// The weights of every window sum to exactly one: a flat picture stays flat
// (and opaque) at every size, with no seam where the windows meet the edges.
TEST(Resize, KeepsAFlatPictureFlat) {
  for (const Sizes& c : kSizes) {
    const frame::Picture got = frame::Resize(Filled(c.inW, c.inH, [](int, int) { return 0xff4a90c3u; }), c.outW,
                                             c.outH);
    for (int y = 0; y < c.outH; ++y)
      for (int x = 0; x < c.outW; ++x)
        ASSERT_EQ(At(got, x, y), 0xff4a90c3u) << c.outW << "x" << c.outH << " at " << x << "," << y;
  }
}

// The same size gives the same pixels.
TEST(Resize, SameSizeIsTheSamePicture) {
  const frame::Picture in = Filled(41, 29, Pattern);
  const frame::Picture got = frame::Resize(in, 41, 29);
  EXPECT_TRUE(got.pixels == in.pixels);
}

// The pictures decoded ahead for the first window are handed out only for
// the size and pixel ratio they were made for, and then hold the very
// pixels StretchedPicture makes itself, whichever scale the decode takes.
// The background is 1024 x 768: a client area 94 pixels wide needs it
// decoded at 1/8 (128 x 96) up to 96 pixels high and at 2/8 (256 x 192)
// above that; one 194 wide and 193 to 384 high needs 4/8.
TEST(PicturesAhead, AreWhatTheWindowWouldMakeAndOnlyForWhatTheyWereMadeFor) {
  const std::string background = ":/pictures/background.jpg";
  const std::string logo = ":/pictures/logo.jpg";
  // Client areas of 94 x 129 and, without their menu bars, 194 x 329.
  frame::WindowDef narrow{.name = "Narrow", .width = 100, .height = 158, .background = background};
  narrow.controls = {frame::ControlDef{.name = "logo",
                                       .kind = frame::ControlKind::PictureBox,
                                       .width = 96,
                                       .height = 36,
                                       .picture = logo}};
  frame::WindowDef narrowMenu = narrow;
  narrowMenu.menu = {frame::MenuItemDef{.name = "item", .caption = frame::Gb("菜单")}};
  frame::WindowDef wideMenu = narrowMenu;
  wideMenu.width = 200;
  wideMenu.height = 358;
  const struct {
    const char* what;
    const frame::WindowDef* def;
    qreal aheadRatio;
    std::optional<QSize> toldSize;  // PictureSizeKnown before the picture is taken
    std::string path;
    QSize size;
    qreal ratio;
    bool handedOut;
  } cases[] = {
      {"background without a menu bar", &narrow, 1, {}, background, {94, 129}, 1, true},
      {"background at 2x", &narrow, 2, {}, background, {94, 129}, 2, true},
      {"below a menu bar, height told first", &wideMenu, 1, QSize(194, 300), background, {194, 300}, 1, true},
      {"below a menu bar, height given when taken", &wideMenu, 2, {}, background, {194, 300}, 2, true},
      {"below a menu bar that brings the scale down", &narrowMenu, 1, QSize(94, 90), background, {94, 90}, 1, true},
      {"background made for another size", &narrow, 1, {}, background, {94, 100}, 1, false},
      {"background made for another ratio", &narrow, 1, {}, background, {94, 129}, 2, false},
      {"logo", &narrow, 1, {}, logo, {96, 36}, 1, true},
      {"logo at 1.5x", &narrow, 1.5, {}, logo, {96, 36}, 1.5, true},
      {"logo made for another ratio", &narrow, 2, {}, logo, {96, 36}, 1, false},
  };
  const bool smooth = frame::ScalingMode() == Qt::SmoothTransformation;
  for (const auto& c : cases) {
    frame::DecodePicturesAhead(*c.def, c.aheadRatio);
    if (c.toldSize) frame::PictureSizeKnown(c.path, *c.toldSize);
    const std::optional<QImage> got = frame::TakePictureAhead(c.path, c.size, c.ratio, smooth);
    // Nothing is handed out twice.
    EXPECT_FALSE(frame::TakePictureAhead(c.path, c.size, c.ratio, smooth)) << c.what;
    // Ends the worker, which may still wait for a size nobody gives.
    frame::DropPicturesAhead();
    frame::StretchedPicture own;
    const QImage expected = own.For(c.path, c.size, c.ratio).toImage();
    ASSERT_FALSE(expected.isNull()) << c.what;
    ASSERT_EQ(got.has_value(), c.handedOut) << c.what;
    if (got) {
      EXPECT_EQ(got->size(), expected.size()) << c.what;
      EXPECT_TRUE(*got == expected) << c.what;
    }
  }
}

// A window whose background cannot be decoded shows the face colour there.
TEST(DamagedPicture, WindowDrawsItsFaceColour) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string good = Stored(":/pictures/background.jpg");
  const std::string path = dir.filePath("cut.jpg").toStdString();
  {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(good.data(), static_cast<qint64>(good.size() / 3));
  }
  static frame::WindowDef def;
  def = frame::WindowDef{.name = "Damaged", .width = 206, .height = 129, .background = path};
  def.controls = {frame::ControlDef{.name = "logo",
                                    .kind = frame::ControlKind::PictureBox,
                                    .left = 10,
                                    .top = 10,
                                    .width = 96,
                                    .height = 36,
                                    .picture = path}};
  ASSERT_TRUE(frame::LoadWindow(def, nullptr, false));
  frame::Window* w = frame::FindWindow(def);
  ASSERT_NE(w, nullptr);
  const QImage shot = testutil::Client(*w)->grab().toImage();
  const QColor face = testutil::Client(*w)->palette().color(QPalette::Button);
  for (QPoint p : {QPoint(1, 1), QPoint(50, 25), QPoint(150, 80), QPoint(199, 99)})
    EXPECT_EQ(shot.pixelColor(p), face) << p.x() << "," << p.y();
  frame::RequestDestroy(*w);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(frame::FindWindow(def), nullptr);
}

}  // namespace
