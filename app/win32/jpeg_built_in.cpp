// The stored JPEG pictures decoded by code built into the program (stb_image,
// JPEG only): what it buys is a start that loads no COM and no imaging
// libraries.
#include "app/win32/jpeg_built_in.h"

#include <cstring>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

namespace frame::win32 {

bool DecodeJpeg(std::string_view bytes, const JpegTarget& into) {
  if (bytes.empty() || bytes.size() > 0x7fffffff) return false;
  int width = 0, height = 0, channels = 0;
  // Three channels asked for: grey pictures come as RGB too.
  const std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                            &height, &channels, 3),
      &stbi_image_free);
  if (rgb == nullptr || width <= 0 || height <= 0) return false;
  std::uint32_t* pixel = into(width, height);
  if (pixel == nullptr) return false;
  const stbi_uc* from = rgb.get();
  for (std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height); n > 0; --n) {
    *pixel++ = 0xff000000u | (std::uint32_t{from[0]} << 16) | (std::uint32_t{from[1]} << 8) | from[2];
    from += 3;
  }
  return true;
}

}  // namespace frame::win32
