// Reading colours off rendered pictures, on every platform (no toolkit
// types). Text is drawn smoothed, so the pixels along a stroke's edge are
// blends of the text colour and whatever lies beneath; a pixel is taken to
// show a colour when it lies on (or close to) the blend line from the
// background to that colour, far enough along it, and closer to that line
// than to the line of any other candidate.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace painted {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Blend {
  double cover = 0;     // how far along the line from the background: 0 to 1
  double distance = 0;  // how far the pixel lies off the line
};

inline Blend OnLine(Rgb pixel, Rgb background, Rgb colour) {
  const double d[3] = {double(colour.r - background.r), double(colour.g - background.g),
                       double(colour.b - background.b)};
  const double p[3] = {double(pixel.r - background.r), double(pixel.g - background.g), double(pixel.b - background.b)};
  const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (length2 == 0) return {0, 1e9};
  const double t = std::clamp((p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length2, 0.0, 1.0);
  double off = 0;
  for (int i = 0; i < 3; ++i) off += (p[i] - t * d[i]) * (p[i] - t * d[i]);
  return {t, std::sqrt(off)};
}

// The index in `candidates` of the colour the pixel shows, or -1.
inline int Classify(Rgb pixel, Rgb background, const std::vector<Rgb>& candidates, double minCover = 0.4,
                    double tolerance = 40) {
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

// How many of `pixels` show each candidate over a uniform background.
inline std::vector<int> Counts(const std::vector<Rgb>& pixels, Rgb background, const std::vector<Rgb>& candidates) {
  std::vector<int> counts(candidates.size(), 0);
  for (Rgb pixel : pixels)
    if (const int i = Classify(pixel, background, candidates); i >= 0) ++counts[static_cast<std::size_t>(i)];
  return counts;
}

// Whether `pixels` show text in `colour` and hardly any in the other
// candidates: at least 30 pixels of it, `ratio` times as many as of the
// others together.
inline bool ShowsOnly(const std::vector<Rgb>& pixels, Rgb background, const std::vector<Rgb>& candidates, Rgb colour,
                      int ratio = 10) {
  const std::vector<int> counts = Counts(pixels, background, candidates);
  const auto wanted = static_cast<std::size_t>(std::find(candidates.begin(), candidates.end(), colour) -
                                               candidates.begin());
  if (wanted >= counts.size()) return false;
  int others = 0;
  for (std::size_t i = 0; i < counts.size(); ++i)
    if (i != wanted) others += counts[i];
  return counts[wanted] >= 30 && others * ratio <= counts[wanted];
}

}  // namespace painted
