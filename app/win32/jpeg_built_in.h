// The stored JPEG pictures decoded by code built into the program rather
// than by Windows' imaging component: what it buys is a start that loads
// no COM and no imaging libraries (under Wine they were most of the
// start-up's extra time and memory: docs/performance.md).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace frame::win32 {

// A decoded picture's pixels: width * height 32-bit words, rows top to
// bottom, each pixel's bytes blue, green, red, 0xff (a 32-bit DIB's order).
struct DecodedJpeg {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Decodes baseline or progressive JPEG bytes; false for damaged or
// truncated data or a picture wider or taller than 16384 pixels.
bool DecodeJpeg(std::string_view bytes, DecodedJpeg& out);

}  // namespace frame::win32
