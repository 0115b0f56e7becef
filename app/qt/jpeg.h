// Decoding of the stored JPEG pictures with libjpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace frame {

// Bytes that are left uninitialised when the vector grows: decoding and
// resizing write every one of them, so zeroing them first would only cost.
template <class T>
struct Uninitialised : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = Uninitialised<U>;
  };
  Uninitialised() = default;
  template <class U>
  Uninitialised(const Uninitialised<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using Pixels = std::vector<std::uint8_t, Uninitialised<std::uint8_t>>;

struct Picture {
  int width = 0;
  int height = 0;
  // width * height native 32-bit words 0xffRRGGBB, rows top to bottom
  Pixels pixels;
  // The stored picture's own size, before a scaled decode (0 when not decoded
  // from a file).
  int storedWidth = 0;
  int storedHeight = 0;
};

// The scale, in eighths (1, 2, 4 or 8), DecodeJpeg decodes a stored picture
// of imageWidth x imageHeight at for a cover size (8 without one).
int JpegScale(int imageWidth, int imageHeight, int coverWidth, int coverHeight);

// Decodes a JPEG. With a cover size given, libjpeg's scaled decoding picks the
// smallest of the scales 1/8, 2/8, 4/8 and 8/8 whose output still covers it,
// so less is decoded for a small window: libjpeg-turbo has SIMD code for
// those scales only, and decodes at 4/8 faster than at 3/8 and at 8/8 more
// than twice as fast as at 7/8. Damaged or truncated data gives no picture,
// never an exit. A picture libjpeg could only partly decode counts as damaged.
std::optional<Picture> DecodeJpeg(const std::uint8_t* data, std::size_t size, int coverWidth = 0, int coverHeight = 0);

// Decodes a JPEG at the smallest of those scales that covers width x height
// and resizes it to exactly that (Resize's filter), a row at a time as
// libjpeg decodes it: the whole decoded picture is never held. The same
// pixels as Resize(*DecodeJpeg(data, size, width, height), width, height);
// nothing for damaged or truncated data.
std::optional<Picture> DecodeJpegResized(const std::uint8_t* data, std::size_t size, int width, int height);

}  // namespace frame
