// The stored pictures decoded and scaled to the device pixels they cover.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>

#include <string>

namespace frame {

// A picture from the resources, decoded once; null when it cannot be read.
QImage LoadPicture(const std::string& resourcePath, QSize cover = {});
// Smoothing when the display has more than 16 bits per pixel.
Qt::TransformationMode ScalingMode();

// The device pixels `size` (device-independent) covers at the device pixel
// ratio `ratio`, rounded up.
QSize DevicePixels(QSize size, qreal ratio);
// A stored picture at `device` pixels: decoded and smoothed in one step, a
// row at a time (a cubic filter keeps the detail a box average of nearly
// equal sizes would blur), or, for a 16-bit screen, scaled by plain pixel
// dropping.
QImage StretchedStored(const std::string& resourcePath, QSize device, bool smooth);

// A stored picture stretched to a widget's size, decoded and scaled once for
// the device pixels it covers (again only if the size or the screen's pixel
// ratio changes). Empty when there is no picture or it cannot be read.
class StretchedPicture {
 public:
  const QPixmap& For(const std::string& resourcePath, QSize size, qreal ratio);

 private:
  QPixmap pixmap_;
  QSize size_;
  qreal ratio_ = 0;
  bool done_ = false;
};

}  // namespace frame
