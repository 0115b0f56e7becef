#include "app/qt/jpeg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "app/qt/resample.h"

namespace frame {
namespace {

// libjpeg's own error handler ends the process; this one jumps back instead.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  bool damaged = false;
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(err->jump, 1);
}

// A warning (data cut short, a damaged segment) means the picture is not
// whole: it is noted, and such a picture is not used.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) reinterpret_cast<ErrorManager*>(info->err)->damaged = true;
}

// Grows the pixel buffer out of line: a loop inlined into DecodeJpeg, after
// its setjmp, would keep its counter where a longjmp might clobber it.
[[gnu::noinline]] void Allocate(Pixels& pixels, std::size_t bytes) { pixels.resize(bytes); }

// Error handling that jumps back to err.jump rather than ending the process.
void HandleErrors(jpeg_decompress_struct& info, ErrorManager& err) {
  info.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnError;
  err.base.emit_message = OnMessage;
}

// Reads the header and starts the decode at the smallest scale whose output
// covers coverWidth x coverHeight, straight into the layout the toolkit
// paints from, so nothing is converted again before scaling. libjpeg's
// errors jump back to the caller's err.jump.
void StartDecode(jpeg_decompress_struct& info, const std::uint8_t* data, std::size_t size, int coverWidth,
                 int coverHeight) {
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  info.out_color_space = JCS_EXT_BGRX;
#else
  info.out_color_space = JCS_EXT_XRGB;
#endif
  info.scale_num = static_cast<unsigned>(JpegScale(static_cast<int>(info.image_width),
                                                   static_cast<int>(info.image_height), coverWidth, coverHeight));
  info.scale_denom = 8;
  jpeg_start_decompress(&info);
}

// One scanline into `row`; false when libjpeg gave up on the data. The
// jump back from libjpeg's error handler lands here, past nothing but
// libjpeg's own frames.
[[gnu::noinline]] bool ReadRow(jpeg_decompress_struct& info, ErrorManager& err, JSAMPROW row) {
  if (setjmp(err.jump)) return false;
  return jpeg_read_scanlines(&info, &row, 1) == 1;
}

[[gnu::noinline]] bool Finish(jpeg_decompress_struct& info, ErrorManager& err) {
  if (setjmp(err.jump)) return false;
  return jpeg_finish_decompress(&info) == TRUE;
}

}  // namespace

int JpegScale(int imageWidth, int imageHeight, int coverWidth, int coverHeight) {
  if (coverWidth <= 0 || coverHeight <= 0) return 8;
  for (long num = 1; num < 8; num *= 2) {
    const long w = (imageWidth * num + 7) / 8;
    const long h = (imageHeight * num + 7) / 8;
    if (w >= coverWidth && h >= coverHeight) return static_cast<int>(num);
  }
  return 8;
}

std::optional<Picture> DecodeJpeg(const std::uint8_t* data, std::size_t size, int coverWidth, int coverHeight) {
  if (data == nullptr || size == 0) return std::nullopt;
  jpeg_decompress_struct info{};
  ErrorManager err{};
  HandleErrors(info, err);
  // Everything that must survive a longjmp lives in `result`, declared before it.
  Picture result;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  StartDecode(info, data, size, coverWidth, coverHeight);
  result.storedWidth = static_cast<int>(info.image_width);
  result.storedHeight = static_cast<int>(info.image_height);
  result.width = static_cast<int>(info.output_width);
  result.height = static_cast<int>(info.output_height);
  const std::size_t stride = static_cast<std::size_t>(result.width) * 4;
  Allocate(result.pixels, stride * static_cast<std::size_t>(result.height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = result.pixels.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (err.damaged) return std::nullopt;
  return result;
}

std::optional<Picture> DecodeJpegResized(const std::uint8_t* data, std::size_t size, int width, int height) {
  if (data == nullptr || size == 0 || width <= 0 || height <= 0) return std::nullopt;
  jpeg_decompress_struct info{};
  ErrorManager err{};
  HandleErrors(info, err);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  StartDecode(info, data, size, width, height);
  const int storedWidth = static_cast<int>(info.image_width), storedHeight = static_cast<int>(info.image_height);
  const int decodedWidth = static_cast<int>(info.output_width), decodedHeight = static_cast<int>(info.output_height);
  // From here on libjpeg is called through ReadRow and Finish, which its
  // errors jump back to: this frame now holds C++ objects.
  const auto readRow = [&info, &err](std::uint8_t* row) { return ReadRow(info, err, row); };
  std::optional<Picture> result;
  if (decodedWidth == width && decodedHeight == height) {
    // Decoded at the very size: nothing to resize.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    result = Picture{width, height, Pixels(stride * static_cast<std::size_t>(height))};
    for (int y = 0; y < height && result; ++y)
      if (!readRow(result->pixels.data() + stride * static_cast<std::size_t>(y))) result.reset();
  } else {
    result = Resize(decodedWidth, decodedHeight, width, height, readRow);
  }
  bool whole = result.has_value();
  if (whole) {
    // The rows below the last the filter reached are decoded too, so that
    // damage anywhere in the data is seen.
    Pixels row(static_cast<std::size_t>(decodedWidth) * 4);
    while (whole && info.output_scanline < info.output_height) whole = ReadRow(info, err, row.data());
  }
  whole = whole && Finish(info, err);
  jpeg_destroy_decompress(&info);
  if (!whole || err.damaged) return std::nullopt;
  result->storedWidth = storedWidth;
  result->storedHeight = storedHeight;
  return result;
}

}  // namespace frame
