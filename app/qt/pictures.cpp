// The stored pictures, decoded and scaled to the device pixels they cover
// (jpeg.h, resample.h), for the client area's background and the picture
// boxes.
#include "app/qt/pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QResource>
#include <QScreen>

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "app/look.h"
#include "app/qt/jpeg.h"
#include "app/qt/pictures_ahead.h"

namespace frame {
namespace {

// A stored picture decoded by `decode` from its compressed bytes, which are
// read where the resource lies (compiled into the program, uncompressed), so
// the start-up's peak memory holds no copy of them.
template <class Decode>
std::optional<Picture> FromStored(const std::string& resourcePath, Decode decode) {
  QResource resource(QString::fromStdString(resourcePath));
  if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
    return decode(resource.data(), static_cast<std::size_t>(resource.size()));
  QFile file(QString::fromStdString(resourcePath));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray owned = file.readAll();
  return decode(reinterpret_cast<const std::uint8_t*>(owned.constData()), static_cast<std::size_t>(owned.size()));
}

// A stored picture decoded at the smallest of libjpeg's scales that covers
// `cover` (full size without one).
std::optional<Picture> DecodeStored(const std::string& resourcePath, QSize cover) {
  return FromStored(resourcePath, [cover](const std::uint8_t* data, std::size_t size) {
    return DecodeJpeg(data, size, cover.width(), cover.height());
  });
}

// The decoded pixels become the image's own buffer, without a copy.
QImage ImageOf(Picture picture) {
  auto* pixels = new Pixels(std::move(picture.pixels));
  return QImage(
      pixels->data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGB32,
      [](void* buffer) { delete static_cast<Pixels*>(buffer); }, pixels);
}

}  // namespace

QSize DevicePixels(QSize size, qreal ratio) {
  return QSize(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)));
}

QImage StretchedStored(const std::string& resourcePath, QSize device, bool smooth) {
  if (!smooth) {
    std::optional<Picture> picture = DecodeStored(resourcePath, device);
    if (!picture) return {};
    return ImageOf(std::move(*picture)).scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  std::optional<Picture> picture = FromStored(resourcePath, [device](const std::uint8_t* data, std::size_t size) {
    return DecodeJpegResized(data, size, device.width(), device.height());
  });
  return picture ? ImageOf(std::move(*picture)) : QImage();
}

QImage LoadPicture(const std::string& resourcePath, QSize cover) {
  std::optional<Picture> picture = DecodeStored(resourcePath, cover);
  return picture ? ImageOf(std::move(*picture)) : QImage();
}

Qt::TransformationMode ScalingMode() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr && SmoothPictures(screen->depth()) ? Qt::SmoothTransformation : Qt::FastTransformation;
}

// ---- StretchedPicture ----

const QPixmap& StretchedPicture::For(const std::string& resourcePath, QSize size, qreal ratio) {
  if (resourcePath.empty() || size.isEmpty()) return pixmap_;
  if (done_ && ratio == ratio_ && size == size_) return pixmap_;
  done_ = true;
  ratio_ = ratio;
  size_ = size;
  pixmap_ = {};
  // Decoded and smoothed for the device pixels the picture covers, so that
  // a scaled screen shows it sharp rather than blown up.
  const QSize device = DevicePixels(size, ratio);
  const bool smooth = ScalingMode() == Qt::SmoothTransformation;
  std::optional<QImage> ahead = TakePictureAhead(resourcePath, size, ratio, smooth);
  QImage image = ahead ? std::move(*ahead) : StretchedStored(resourcePath, device, smooth);
  if (image.isNull()) return pixmap_;
  // The pixmap takes the image's pixels over rather than copying them.
  pixmap_ = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
  pixmap_.setDevicePixelRatio(ratio);
  return pixmap_;
}

}  // namespace frame
