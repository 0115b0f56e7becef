// The stored JPEG pictures decoded by code built into the program rather
// than by Windows' imaging component: what it buys is a start that loads
// no COM and no imaging libraries (under Wine they were most of the
// start-up's extra time and memory: docs/performance.md).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace frame::win32 {

// Where a decoded picture of `width` x `height` goes: width * height 32-bit
// words, or null to decode nothing.
using JpegTarget = std::function<std::uint32_t*(int width, int height)>;

// Decodes baseline or progressive JPEG bytes into the words `into` gives for
// the picture's size: rows top to bottom, each pixel's bytes blue, green,
// red, 0xff (a 32-bit DIB's order). False for damaged or truncated data, a
// picture wider or taller than 16384 pixels, or no words given.
bool DecodeJpeg(std::string_view bytes, const JpegTarget& into);

}  // namespace frame::win32
