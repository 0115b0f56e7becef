// Pictures on Windows: the stored JPEGs decoded (jpeg_built_in.h) into 32-bit
// device-independent bitmaps and stretched with GDI's halftone filter.
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

#include <memory>
#include <string>
#include <string_view>

namespace frame::win32 {

// A decoded picture: a 32-bit top-down DIB section.
class Picture {
 public:
  Picture(HBITMAP bitmap, int width, int height) : bitmap_(bitmap), width_(width), height_(height) {}
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  HBITMAP Bitmap() const { return bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  HBITMAP bitmap_;
  int width_, height_;
};

// Decodes JPEG bytes; null when they cannot be decoded.
std::unique_ptr<Picture> DecodePicture(std::string_view bytes);
// A built-in picture (":/pictures/logo.jpg"), decoded; null when missing or damaged.
std::unique_ptr<Picture> LoadPicture(const std::string& resourcePath);

// The stretch mode for pictures: a smoothing (halftone) filter when the
// display has more than 16 bits per pixel, plain pixel dropping otherwise.
int StretchMode();

// A built-in picture stretched to a size, scaled once for each size it is
// drawn at. The decoded picture is kept only until it has been scaled: the
// scaled copy is what is drawn, and the picture is decoded again should
// another size be needed (the dots per inch or the display changed), which
// keeps the full-size pixels out of the program's memory.
class StretchedPicture {
 public:
  StretchedPicture() = default;
  ~StretchedPicture();
  StretchedPicture(const StretchedPicture&) = delete;
  StretchedPicture& operator=(const StretchedPicture&) = delete;

  // Decodes the built-in picture `resourcePath` (":/pictures/logo.jpg");
  // false, and nothing to draw, when it is missing or damaged.
  bool Load(const std::string& resourcePath);
  // Draws the picture stretched to `target` (where `dc` has it), only the
  // part within `clip`; false when there is no picture.
  bool Draw(HDC dc, const RECT& target, const RECT& clip);
  // The scaled copy for the last size drawn, or null.
  HBITMAP Scaled() const { return scaled_; }
  // Forgets the scaled copy (the display changed).
  void Reset();

 private:
  std::string path_;
  std::unique_ptr<Picture> source_;
  HBITMAP scaled_ = nullptr;
  SIZE size_{};
};

}  // namespace frame::win32
