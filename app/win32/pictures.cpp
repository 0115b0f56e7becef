#include "app/win32/pictures.h"

#include <wincodec.h>

#include "app/look.h"
#include "app/win32/resources.h"
#include "app/win32/wic_without_com.h"

namespace frame::win32 {
namespace {

// A COM pointer released when it goes.
template <typename T>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (p_ != nullptr) p_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  T** operator&() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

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
  if (bytes.empty() || bytes.size() > 0x7fffffff) return nullptr;
  Com<IWICImagingFactory> factory;
  if (!MakeImagingFactory(&factory)) return nullptr;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  Com<IWICFormatConverter> converter;
  if (FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                          static_cast<DWORD>(bytes.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom)))
    return nullptr;
  UINT width = 0, height = 0;
  if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > 16384 || height > 16384)
    return nullptr;
  void* bits = nullptr;
  HBITMAP dib = MakeDib(static_cast<int>(width), static_cast<int>(height), &bits);
  if (dib == nullptr) return nullptr;
  const UINT stride = width * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
    DeleteObject(dib);
    return nullptr;
  }
  return std::make_unique<Picture>(dib, static_cast<int>(width), static_cast<int>(height));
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

void StretchedPicture::SetSource(const Picture* source) {
  if (source == source_) return;
  Reset();
  owned_.reset();
  source_ = source;
}

void StretchedPicture::Own(std::unique_ptr<Picture> source) {
  Reset();
  owned_ = std::move(source);
  source_ = owned_.get();
}

void StretchedPicture::Reset() {
  if (scaled_ != nullptr) DeleteObject(scaled_);
  scaled_ = nullptr;
  size_ = {};
}

bool StretchedPicture::Draw(HDC dc, const RECT& target, const RECT& clip) {
  const int width = target.right - target.left, height = target.bottom - target.top;
  if (source_ == nullptr || width <= 0 || height <= 0) return false;
  if (scaled_ == nullptr || size_.cx != width || size_.cy != height) {
    // Scaled once for this size, with the filter the display calls for (a
    // display change resets the copy, so its depth is asked only here).
    Reset();
    void* bits = nullptr;
    scaled_ = MakeDib(width, height, &bits);
    if (scaled_ == nullptr) return false;
    size_ = {width, height};
    const SelectedDc from(dc, source_->Bitmap()), to(dc, scaled_);
    SetStretchBltMode(to.Dc(), StretchMode());
    SetBrushOrgEx(to.Dc(), 0, 0, nullptr);
    StretchBlt(to.Dc(), 0, 0, width, height, from.Dc(), 0, 0, source_->Width(), source_->Height(), SRCCOPY);
  }
  RECT part;
  if (!IntersectRect(&part, &target, &clip)) return true;
  const SelectedDc from(dc, scaled_);
  BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, from.Dc(), part.left - target.left,
         part.top - target.top, SRCCOPY);
  return true;
}

}  // namespace frame::win32
