// The JPEG decoder built into the Windows program: pictures encoded here
// (stb_image_write) come back with their colours in a DIB's byte order and
// their sizes; damaged or truncated data gives no picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/win32/jpeg_built_in.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

// A decoded picture: its size and its width * height pixel words.
struct DecodedJpeg {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

bool DecodeJpeg(const std::string& bytes, DecodedJpeg& out) {
  return frame::win32::DecodeJpeg(bytes, [&out](int width, int height) {
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return out.pixels.data();
  });
}

struct Rgb {
  int r, g, b;
};

// A JPEG of width x height (quality 95) whose pixel (x, y) is colour(x, y).
template <typename Colour>
std::string Encode(int width, int height, Colour colour) {
  std::vector<unsigned char> rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      rgb.insert(rgb.end(),
                 {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.b)});
    }
  std::string out;
  stbi_write_jpg_to_func([](void* context, void* data,
                            int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                         &out, width, height, 3, rgb.data(), 95);
  return out;
}

// How far the pixel word (0xffRRGGBB) lies from `want`, in the worst channel;
// 255 when its top byte is not 0xff.
int Distance(std::uint32_t pixel, Rgb want) {
  if ((pixel >> 24) != 0xff) return 255;
  const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
  return std::max({std::abs(r - want.r), std::abs(g - want.g), std::abs(b - want.b)});
}

TEST(JpegBuiltIn, SolidColoursComeBackInDibOrder) {
  const Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {200, 120, 40}, {128, 128, 128}};
  for (const Rgb c : colours) {
    SCOPED_TRACE(testing::Message() << "colour " << c.r << "," << c.g << "," << c.b);
    DecodedJpeg decoded;
    ASSERT_TRUE(DecodeJpeg(Encode(16, 16, [c](int, int) { return c; }), decoded));
    ASSERT_EQ(decoded.width, 16);
    ASSERT_EQ(decoded.height, 16);
    ASSERT_EQ(decoded.pixels.size(), 256u);
    int worst = 0;
    for (const std::uint32_t p : decoded.pixels) worst = std::max(worst, Distance(p, c));
    EXPECT_LE(worst, 4);
  }
}

TEST(JpegBuiltIn, OddSizesKeepRowsInOrder) {
  // A picture whose rows and columns differ: rows top to bottom, columns
  // left to right, no padding between rows.
  const auto colour = [](int x, int y) { return Rgb{x * 6, y * 10, 128}; };
  DecodedJpeg decoded;
  ASSERT_TRUE(DecodeJpeg(Encode(37, 23, colour), decoded));
  ASSERT_EQ(decoded.width, 37);
  ASSERT_EQ(decoded.height, 23);
  ASSERT_EQ(decoded.pixels.size(), 37u * 23u);
  int worst = 0;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) worst = std::max(worst, Distance(decoded.pixels[y * 37 + x], colour(x, y)));
  EXPECT_LE(worst, 12);
}

TEST(JpegBuiltIn, DamagedDataGivesNoPicture) {
  const std::string good = Encode(32, 32, [](int x, int y) { return Rgb{x * 8, y * 8, 60}; });
  std::string wrongMarker = good;
  wrongMarker[1] = 'X';
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"not a JPEG", std::string(200, 'x')},
      {"the header alone", good.substr(0, 20)},
      {"cut in its scan", good.substr(0, good.size() / 2)},
      {"without the start marker", wrongMarker},
  };
  for (const auto& c : cases) {
    DecodedJpeg decoded;
    EXPECT_FALSE(DecodeJpeg(c.bytes, decoded)) << c.what;
  }
}

}  // namespace
