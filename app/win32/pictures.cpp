#include "app/win32/pictures.h"

#include <cstdint>

#include "app/look.h"
#include "app/win32/jpeg_built_in.h"
#include "app/win32/resources.h"

namespace frame::win32 {
namespace {

// A memory DC with a bitmap selected into it, deselected when it goes.
class SelectedDc {
 public:
  SelectedDc(HDC compatible, HBITMAP bitmap) : dc_(CreateCompatibleDC(compatible)) { old_ = SelectObject(dc_, bitmap); }
  ~SelectedDc() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  SelectedDc(const SelectedDc&) = delete;
  SelectedDc& operator=(const SelectedDc&) = delete;
  HDC Dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A 32-bit top-down DIB section of `width` x `height`; its pixels in `bits`.
HBITMAP MakeDib(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

// ---- Pictures ----

Picture::~Picture() { DeleteObject(bitmap_); }

std::unique_ptr<Picture> DecodePicture(std::string_view bytes) {
  // Decoded straight into the DIB section's pixels.
  HBITMAP dib = nullptr;
  int width = 0, height = 0;
  const bool decoded = DecodeJpeg(bytes, [&](int w, int h) -> std::uint32_t* {
    void* bits = nullptr;
    dib = MakeDib(w, h, &bits);
    width = w;
    height = h;
    return dib != nullptr ? static_cast<std::uint32_t*>(bits) : nullptr;
  });
  if (!decoded) {
    if (dib != nullptr) DeleteObject(dib);
    return nullptr;
  }
  return std::make_unique<Picture>(dib, width, height);
}

std::unique_ptr<Picture> LoadPicture(const std::string& resourcePath) {
  const std::optional<std::string_view> bytes = BuiltInResourceBytes(resourcePath);
  return bytes ? DecodePicture(*bytes) : nullptr;
}

int StretchMode() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  return SmoothPictures(bits) ? HALFTONE : COLORONCOLOR;
}

StretchedPicture::~StretchedPicture() { Reset(); }

bool StretchedPicture::Load(const std::string& resourcePath) {
  Reset();
  source_ = LoadPicture(resourcePath);
  path_ = source_ != nullptr ? resourcePath : std::string();
  return source_ != nullptr;
}

void StretchedPicture::Reset() {
  if (scaled_ != nullptr) DeleteObject(scaled_);
  scaled_ = nullptr;
  size_ = {};
}

bool StretchedPicture::Draw(HDC dc, const RECT& target, const RECT& clip) {
  const int width = target.right - target.left, height = target.bottom - target.top;
  if (path_.empty() || width <= 0 || height <= 0) return false;
  if (scaled_ == nullptr || size_.cx != width || size_.cy != height) {
    // Scaled once for this size, with the filter the display calls for (a
    // display change resets the copy, so its depth is asked only here).
    Reset();
    if (source_ == nullptr) source_ = LoadPicture(path_);
    if (source_ == nullptr) return false;
    void* bits = nullptr;
    scaled_ = MakeDib(width, height, &bits);
    if (scaled_ == nullptr) return false;
    size_ = {width, height};
    const SelectedDc from(dc, source_->Bitmap()), to(dc, scaled_);
    SetStretchBltMode(to.Dc(), StretchMode());
    SetBrushOrgEx(to.Dc(), 0, 0, nullptr);
    StretchBlt(to.Dc(), 0, 0, width, height, from.Dc(), 0, 0, source_->Width(), source_->Height(), SRCCOPY);
  }
  // The full-size pixels until another size is needed.
  source_.reset();
  RECT part;
  if (!IntersectRect(&part, &target, &clip)) return true;
  const SelectedDc from(dc, scaled_);
  BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, from.Dc(), part.left - target.left,
         part.top - target.top, SRCCOPY);
  return true;
}

}  // namespace frame::win32
