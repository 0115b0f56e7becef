// Pictures and fonts on Windows: the stored JPEGs decoded with the Windows
// Imaging Component into 32-bit device-independent bitmaps and stretched
// with GDI's halftone filter, and the faces the program draws with.
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/frame.h"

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

// Decodes JPEG (or any format WIC reads) bytes; null when they cannot be
// decoded.
std::unique_ptr<Picture> DecodePicture(std::string_view bytes);
// A built-in picture (":/pictures/logo.jpg"), decoded; null when missing or damaged.
std::unique_ptr<Picture> LoadPicture(const std::string& resourcePath);

// The stretch mode for pictures: a smoothing (halftone) filter when the
// display has more than 16 bits per pixel, plain pixel dropping otherwise.
int StretchMode();

// A picture stretched to a size, scaled once for each size it is drawn at.
class StretchedPicture {
 public:
  StretchedPicture() = default;
  ~StretchedPicture();
  StretchedPicture(const StretchedPicture&) = delete;
  StretchedPicture& operator=(const StretchedPicture&) = delete;

  // The picture it scales from; a picture box keeps its own.
  void SetSource(const Picture* source);
  void Own(std::unique_ptr<Picture> source);
  const Picture* Source() const { return source_; }
  // Draws the picture stretched to `target` (where `dc` has it), only the
  // part within `clip`; false when there is no picture.
  bool Draw(HDC dc, const RECT& target, const RECT& clip);
  // The scaled copy for the last size drawn, or null.
  HBITMAP Scaled() const { return scaled_; }
  // Forgets the scaled copy (the display changed).
  void Reset();

 private:
  std::unique_ptr<Picture> owned_;
  const Picture* source_ = nullptr;
  HBITMAP scaled_ = nullptr;
  SIZE size_{};
};

// ---- Fonts ----

// Whether the system has the face `face` with characters of `charset`.
bool FaceExists(const std::wstring& face, BYTE charset);
// A face that draws Simplified Chinese: `wanted` when it exists with the
// GB2312 character set, else the first of the usual Chinese faces that
// does, else any face that does; `wanted` when none at all does.
std::wstring ChineseFace(const std::wstring& wanted);

// A stored font at `dpi` dots per inch: its face (falling back as
// ChineseFace does), the GB2312 character set, weight, and the stored
// character height scaled from 96 dots per inch, or `pixelHeight` (the
// character height in pixels) when given.
HFONT MakeStoredFont(const Font& font, UINT dpi, std::optional<int> pixelHeight = std::nullopt);
// The default GUI font at `dpi`: the system's message font, in a face that
// draws Chinese.
LOGFONTW GuiLogFont(UINT dpi);
HFONT MakeGuiFont(UINT dpi);

}  // namespace frame::win32
