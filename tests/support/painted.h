// Reading colours off rendered pictures. Text is drawn smoothed, so the
// pixels along a stroke's edge are blends of the text colour and whatever
// lies beneath; a pixel is taken to show a colour when it lies on (or close
// to) the blend line from the background to that colour, far enough along
// it, and closer to that line than to the line of any other candidate.
#pragma once

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace painted {

struct Blend {
  double cover = 0;     // how far along the line from the background: 0 to 1
  double distance = 0;  // how far the pixel lies off the line
};

inline Blend OnLine(QColor pixel, QColor background, QColor colour) {
  const double d[3] = {double(colour.red() - background.red()),
                       double(colour.green() - background.green()),
                       double(colour.blue() - background.blue())};
  const double p[3] = {double(pixel.red() - background.red()),
                       double(pixel.green() - background.green()),
                       double(pixel.blue() - background.blue())};
  const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (length2 == 0) return {0, 1e9};
  const double t = std::clamp((p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length2, 0.0, 1.0);
  double off = 0;
  for (int i = 0; i < 3; ++i) off += (p[i] - t * d[i]) * (p[i] - t * d[i]);
  return {t, std::sqrt(off)};
}

// The index in `candidates` of the colour the pixel shows, or -1.
inline int Classify(QColor pixel, QColor background, const std::vector<QColor>& candidates,
                    double minCover = 0.4, double tolerance = 40) {
  int best = -1;
  double bestDistance = tolerance;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const Blend b = OnLine(pixel, background, candidates[i]);
    if (b.cover >= minCover && b.distance <= bestDistance) {
      best = i;
      bestDistance = b.distance;
    }
  }
  return best;
}

// How many pixels of `image` show each candidate over a uniform background.
inline std::vector<int> Counts(const QImage& image, QColor background,
                               const std::vector<QColor>& candidates) {
  std::vector<int> counts(candidates.size(), 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (const int i = Classify(image.pixelColor(x, y), background, candidates); i >= 0)
        ++counts[static_cast<std::size_t>(i)];
  return counts;
}

}  // namespace painted
