// The main window's background at 1x, 1.5x and 2x: the time to decode and
// smooth it for the client area's device pixels (371 x 303 times the scale)
// the way the client area does (frame::StretchedPicture: libjpeg's scaled
// decoding, then one Catmull-Rom resampling step), median of 51 runs, and
// how sharp the result is.
//
// Sharpness is the mean gradient magnitude of the luma (|(dx, dy)| of
// neighbouring pixels) as a fraction of the same figure for the source
// scaled straight to the device pixels: the stored picture decoded at full
// size and resampled with a Lanczos-3 filter in floating point. The same
// decode smoothed with Qt's own filter (what the client area drew before)
// is measured alongside. Runs offscreen.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "app/qt/pictures.h"
#include "app/qt/resources.h"

namespace {

constexpr int kRuns = 51;
const QSize kClient(371, 303);
const char* const kPath = ":/pictures/background.jpg";

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

QSize Device(double scale) {
  return QSize(static_cast<int>(std::ceil(kClient.width() * scale)),
               static_cast<int>(std::ceil(kClient.height() * scale)));
}

// Mean gradient magnitude of the luma.
double Sharpness(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  auto luma = [&](int x, int y) {
    const QRgb p = rgb.pixel(x, y);
    return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
  };
  double sum = 0;
  for (int y = 0; y + 1 < rgb.height(); ++y)
    for (int x = 0; x + 1 < rgb.width(); ++x) {
      const double here = luma(x, y);
      sum += std::hypot(luma(x + 1, y) - here, luma(x, y + 1) - here);
    }
  return sum / ((rgb.width() - 1.0) * (rgb.height() - 1.0));
}

// One axis of a Lanczos-3 resampling in floating point.
std::vector<std::vector<double>> Lanczos(int in, int out, std::vector<int>& first) {
  const double scale = static_cast<double>(in) / out, stretch = std::max(scale, 1.0), support = 3 * stretch;
  std::vector<std::vector<double>> weights(static_cast<std::size_t>(out));
  first.assign(static_cast<std::size_t>(out), 0);
  for (int i = 0; i < out; ++i) {
    const double centre = (i + 0.5) * scale;
    const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
    const int hi = std::min(in - 1, static_cast<int>(std::ceil(centre + support)));
    double sum = 0;
    for (int x = lo; x <= hi; ++x) {
      const double d = (x + 0.5 - centre) / stretch;
      const double pd = std::numbers::pi * d;
      const double w = d == 0 ? 1 : std::abs(d) < 3 ? 3 * std::sin(pd) * std::sin(pd / 3) / (pd * pd) : 0;
      weights[i].push_back(w);
      sum += w;
    }
    for (double& w : weights[i]) w /= sum;
    first[i] = lo;
  }
  return weights;
}

// The source scaled straight to `size`: decoded at full size, Lanczos-3.
QImage Reference(QSize size) {
  const QImage full = frame::LoadPicture(kPath).convertToFormat(QImage::Format_RGB32);
  std::vector<int> firstX, firstY;
  const auto wx = Lanczos(full.width(), size.width(), firstX);
  const auto wy = Lanczos(full.height(), size.height(), firstY);
  std::vector<double> rows(static_cast<std::size_t>(full.width()) * size.height() * 3);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < full.width(); ++x)
      for (std::size_t t = 0; t < wy[y].size(); ++t) {
        const QRgb p = full.pixel(x, firstY[y] + static_cast<int>(t));
        double* out = &rows[(static_cast<std::size_t>(y) * full.width() + x) * 3];
        out[0] += wy[y][t] * qRed(p);
        out[1] += wy[y][t] * qGreen(p);
        out[2] += wy[y][t] * qBlue(p);
      }
  QImage result(size, QImage::Format_RGB32);
  auto channel = [](double v) { return static_cast<int>(std::clamp(std::lround(v), 0L, 255L)); };
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      double c[3] = {0, 0, 0};
      for (std::size_t t = 0; t < wx[x].size(); ++t)
        for (int k = 0; k < 3; ++k)
          c[k] += wx[x][t] *
                  rows[(static_cast<std::size_t>(y) * full.width() + firstX[x] + static_cast<int>(t)) * 3 + k];
      result.setPixel(x, y, qRgb(channel(c[0]), channel(c[1]), channel(c[2])));
    }
  return result;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // nothing is shown
  frame::EnsureResources();         // the pictures are built into the frame library
  std::printf("background %dx%d at each scale: decode and smooth for the device pixels (median of %d runs),\n"
              "and sharpness against the source scaled straight to them (Lanczos-3)\n\n",
              kClient.width(), kClient.height(), kRuns);
  std::printf("%-6s %-10s %-10s %9s %10s %14s\n", "scale", "device", "decoded", "time (ms)", "sharpness",
              "Qt's smoothing");
  bool met = true;
  for (double scale : {1.0, 1.5, 2.0}) {
    const QSize device = Device(scale);
    std::vector<double> ms;
    QImage ours;
    for (int i = 0; i < kRuns + 1; ++i) {
      frame::StretchedPicture picture;  // a new one each time: nothing is cached
      const auto t0 = std::chrono::steady_clock::now();
      const QPixmap& pixmap = picture.For(kPath, kClient, scale);
      const double elapsed = Milliseconds(std::chrono::steady_clock::now() - t0);
      if (pixmap.isNull() || pixmap.size() != device) {
        std::fprintf(stderr, "the background could not be drawn at %gx\n", scale);
        return 1;
      }
      if (i == 0) continue;  // the first run warms the caches up
      ms.push_back(elapsed);
      ours = pixmap.toImage();
    }
    const QImage decoded = frame::LoadPicture(kPath, device);
    const QImage qtSmoothed = decoded.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double reference = Sharpness(Reference(device));
    const double sharpness = Sharpness(ours) / reference, qt = Sharpness(qtSmoothed) / reference;
    std::printf("%-6g %4dx%-5d %4dx%-5d %9.2f %10.3f %14.3f\n", scale, device.width(), device.height(), decoded.width(),
                decoded.height(), Median(ms), sharpness, qt);
    // At least 0.85 on a scaled screen, and nothing lost at 1x, where the
    // decode is the same as before and only the smoothing changed.
    met = met && sharpness >= (scale == 1.0 ? qt : 0.85);
  }
  std::printf("\nsharpness goal: at least 0.85 at 1.5x and 2x, no less than Qt's smoothing at 1x: %s\n",
              met ? "MET" : "MISSED");
  return 0;
}
