#include "app/qt/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace frame {
namespace {

// Weights are fixed point with 14 fraction bits: a weighted sum of 8-bit
// channels stays well inside 32 bits, and a pair of weights fits the 16-bit
// lanes of one multiply-add.
constexpr int kBits = 14;
constexpr int kOne = 1 << kBits;
constexpr int kHalf = 1 << (kBits - 1);

// The Catmull-Rom spline (Keys' cubic with a = -1/2): sharp, and it passes
// through the source pixels when the size does not change.
double CatmullRom(double x) {
  x = std::abs(x);
  if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
  if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
  return 0;
}

// Which source pixels (a window of `taps`, starting at first[i]) make output
// pixel i along one axis, and with which weights. The weights of a window
// sum to exactly kOne, so a flat area stays flat.
struct Kernel {
  int taps = 0;
  std::vector<int> first;
  std::vector<std::int16_t> weights;  // taps per output pixel
  // The same weights two by two in one word (the second half 0 after an odd
  // last one), as a 16-bit multiply-add takes them: (taps + 1) / 2 per pixel.
  std::vector<std::int32_t> pairs;
};

std::int32_t Pair(std::int16_t first, std::int16_t second) {
  return static_cast<std::int32_t>(static_cast<std::uint16_t>(first) |
                                   static_cast<std::uint32_t>(static_cast<std::uint16_t>(second)) << 16);
}

Kernel MakeKernel(int in, int out) {
  const double scale = static_cast<double>(in) / out;
  const double stretch = std::max(scale, 1.0);  // shrinking widens the filter
  const double support = 2.0 * stretch;
  // Source pixel x counts for output pixel i when its centre, x + 0.5, lies
  // within `support` of i's centre in the source, (i + 0.5) * scale.
  auto firstOf = [&](int i) { return static_cast<int>(std::floor((i + 0.5) * scale - support - 0.5)) + 1; };
  auto lastOf = [&](int i) { return static_cast<int>(std::ceil((i + 0.5) * scale + support - 0.5)) - 1; };
  Kernel k;
  for (int i = 0; i < out; ++i) k.taps = std::max(k.taps, lastOf(i) - firstOf(i) + 1);
  k.taps += k.taps % 2;  // whole pairs, the last weighted 0 if need be
  k.taps = std::min(k.taps, in);
  k.first.resize(static_cast<std::size_t>(out));
  k.weights.resize(static_cast<std::size_t>(out) * k.taps);
  std::vector<double> w(static_cast<std::size_t>(k.taps));
  for (int i = 0; i < out; ++i) {
    const double centre = (i + 0.5) * scale;
    // The window stays inside the picture; weights outside the support are 0.
    const int first = std::clamp(firstOf(i), 0, in - k.taps);
    double sum = 0;
    for (int t = 0; t < k.taps; ++t) sum += w[t] = CatmullRom((first + t + 0.5 - centre) / stretch);
    std::int16_t* q = &k.weights[static_cast<std::size_t>(i) * k.taps];
    int total = 0, largest = 0;
    for (int t = 0; t < k.taps; ++t) {
      q[t] = static_cast<std::int16_t>(std::lround(w[t] / sum * kOne));
      total += q[t];
      if (q[t] > q[largest]) largest = t;
    }
    q[largest] = static_cast<std::int16_t>(q[largest] + kOne - total);
    k.first[i] = first;
    for (int t = 0; t < k.taps; t += 2) k.pairs.push_back(Pair(q[t], t + 1 < k.taps ? q[t + 1] : 0));
  }
  return k;
}

std::uint8_t Clamp(int sum) { return static_cast<std::uint8_t>(std::clamp(sum >> kBits, 0, 255)); }

#if defined(__SSE2__)
// Four pixels (16 bytes) at byte `x` of a row made from `Pairs` pairs of
// rows; the weights of each pair in two 16-bit halves.
template <int Pairs>
void FourPixels(const std::uint8_t* const* rows, std::size_t x, const __m128i* weights, std::uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  __m128i acc0 = _mm_set1_epi32(kHalf), acc1 = acc0, acc2 = acc0, acc3 = acc0;
#pragma GCC unroll 8
  for (int p = 0; p < Pairs; ++p) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * p] + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * p + 1] + x));
    const __m128i lo = _mm_unpacklo_epi8(a, b), hi = _mm_unpackhi_epi8(a, b);
    acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), weights[p]));
    acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), weights[p]));
    acc2 = _mm_add_epi32(acc2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), weights[p]));
    acc3 = _mm_add_epi32(acc3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), weights[p]));
  }
  const __m128i first = _mm_packs_epi32(_mm_srai_epi32(acc0, kBits), _mm_srai_epi32(acc1, kBits));
  const __m128i second = _mm_packs_epi32(_mm_srai_epi32(acc2, kBits), _mm_srai_epi32(acc3, kBits));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(first, second));
}

template <int Pairs>
std::size_t DownSse2(const std::uint8_t* const* rows, std::size_t bytes, const std::int32_t* pairs, std::uint8_t* out) {
  __m128i weights[Pairs];
  for (int p = 0; p < Pairs; ++p) weights[p] = _mm_set1_epi32(pairs[p]);
  std::size_t x = 0;
  for (; x + 16 <= bytes; x += 16) FourPixels<Pairs>(rows, x, weights, out);
  return x;
}
#endif

// A row of `bytes` bytes from the `k.taps` rows of window `y` of `k`, every
// byte weighted alike (each pixel's four channels included), four pixels a
// step: the pass that runs across whole rows.
void Down(const std::uint8_t* const* rows, std::size_t bytes, const Kernel& k, int y, std::uint8_t* out) {
  std::size_t x = 0;
#if defined(__SSE2__)
  const std::int32_t* pairs = &k.pairs[static_cast<std::size_t>(y) * ((k.taps + 1) / 2)];
  if (k.taps % 2 == 0) {
    switch (k.taps / 2) {  // the usual windows, unrolled
      case 1:
        x = DownSse2<1>(rows, bytes, pairs, out);
        break;
      case 2:
        x = DownSse2<2>(rows, bytes, pairs, out);
        break;
      case 3:
        x = DownSse2<3>(rows, bytes, pairs, out);
        break;
      case 4:
        x = DownSse2<4>(rows, bytes, pairs, out);
        break;
      case 5:
        x = DownSse2<5>(rows, bytes, pairs, out);
        break;
      case 6:
        x = DownSse2<6>(rows, bytes, pairs, out);
        break;
      default:
        break;
    }
  }
#endif
  const std::int16_t* w = &k.weights[static_cast<std::size_t>(y) * k.taps];
  for (; x < bytes; ++x) {
    int sum = kHalf;
    for (int t = 0; t < k.taps; ++t) sum += w[t] * rows[t][x];
    out[x] = Clamp(sum);
  }
}

// Pixels are 4 bytes; a plane is `height` rows of `width` pixels, packed.
struct Plane {
  int width = 0, height = 0;
  std::uint8_t* pixels = nullptr;
  std::size_t Stride() const { return static_cast<std::size_t>(width) * 4; }
};

// `dst` (src.height x src.width) = `src` turned about its diagonal.
void Transpose(const Plane& src, const Plane& dst) {
  const auto* in = reinterpret_cast<const std::uint32_t*>(src.pixels);
  auto* out = reinterpret_cast<std::uint32_t*>(dst.pixels);
  const int w = src.width, h = src.height;
  int y = 0;
#if defined(__SSE2__)
  for (; y + 4 <= h; y += 4) {
    int x = 0;
    for (; x + 4 <= w; x += 4) {
      const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (y + 0) * w + x));
      const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (y + 1) * w + x));
      const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (y + 2) * w + x));
      const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (y + 3) * w + x));
      const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpackhi_epi32(r0, r1);
      const __m128i t2 = _mm_unpacklo_epi32(r2, r3), t3 = _mm_unpackhi_epi32(r2, r3);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x + 0) * h + y), _mm_unpacklo_epi64(t0, t2));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x + 1) * h + y), _mm_unpackhi_epi64(t0, t2));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x + 2) * h + y), _mm_unpacklo_epi64(t1, t3));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x + 3) * h + y), _mm_unpackhi_epi64(t1, t3));
    }
    for (; x < w; ++x)
      for (int i = 0; i < 4; ++i) out[x * h + y + i] = in[(y + i) * w + x];
  }
#endif
  for (; y < h; ++y)
    for (int x = 0; x < w; ++x) out[x * h + y] = in[y * w + x];
}

// The rows of the result, each from a window of the source's rows, which
// `rowAt(y)` gives (asked in rising order, the same row possibly more than
// once; null stops the resize).
template <class RowAt>
bool ResizeRows(int inWidth, int inHeight, Picture& result, RowAt rowAt) {
  // A strip of rows at a time, so that nothing larger than a few rows is
  // held besides the result: down the columns into the strip, then, with
  // the strip turned about its diagonal, along its rows (both passes run
  // across whole rows), and turned back into the result.
  constexpr int kStrip = 32;
  const Kernel down = MakeKernel(inHeight, result.height);
  const Kernel along = MakeKernel(inWidth, result.width);
  const std::size_t inBytes = static_cast<std::size_t>(inWidth) * 4;
  const std::size_t outBytes = static_cast<std::size_t>(result.width) * 4;
  Pixels strip(inBytes * kStrip), turned(inBytes * kStrip), narrowed(outBytes * kStrip);
  std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(std::max(down.taps, along.taps)));
  for (int top = 0; top < result.height; top += kStrip) {
    const int n = std::min(kStrip, result.height - top);
    for (int i = 0; i < n; ++i) {
      for (int t = 0; t < down.taps; ++t)
        if ((rows[static_cast<std::size_t>(t)] = rowAt(down.first[top + i] + t)) == nullptr) return false;
      Down(rows.data(), inBytes, down, top + i, strip.data() + inBytes * static_cast<std::size_t>(i));
    }
    Transpose(Plane{inWidth, n, strip.data()}, Plane{n, inWidth, turned.data()});
    const std::size_t column = static_cast<std::size_t>(n) * 4;  // a turned row: one column of the strip
    for (int x = 0; x < result.width; ++x) {
      for (int t = 0; t < along.taps; ++t)
        rows[static_cast<std::size_t>(t)] = turned.data() + column * static_cast<std::size_t>(along.first[x] + t);
      Down(rows.data(), column, along, x, narrowed.data() + column * static_cast<std::size_t>(x));
    }
    Transpose(Plane{n, result.width, narrowed.data()},
              Plane{result.width, n, result.pixels.data() + outBytes * static_cast<std::size_t>(top)});
  }
  return true;
}

Picture Sized(int width, int height) {
  return Picture{width, height, Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
}

}  // namespace

Picture Resize(Picture picture, int width, int height) {
  if (width == picture.width && height == picture.height) return picture;
  Picture result = Sized(width, height);
  const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
  ResizeRows(picture.width, picture.height, result,
             [&picture, stride](int y) { return picture.pixels.data() + stride * static_cast<std::size_t>(y); });
  return result;
}

std::optional<Picture> Resize(int inWidth, int inHeight, int width, int height,
                              const std::function<bool(std::uint8_t* row)>& readRow) {
  // The source's rows pass through as many row buffers as a window holds:
  // a row is read when first asked for, into the buffer of the row a window
  // above it, which no later window needs.
  const int held = std::min(MakeKernel(inHeight, height).taps, inHeight);
  const std::size_t inBytes = static_cast<std::size_t>(inWidth) * 4;
  Pixels buffers(inBytes * static_cast<std::size_t>(held));
  int read = 0;
  const auto rowAt = [&](int y) -> const std::uint8_t* {
    for (; read <= y; ++read)
      if (!readRow(buffers.data() + inBytes * static_cast<std::size_t>(read % held))) return nullptr;
    return buffers.data() + inBytes * static_cast<std::size_t>(y % held);
  };
  Picture result = Sized(width, height);
  if (!ResizeRows(inWidth, inHeight, result, rowAt)) return std::nullopt;
  return result;
}

}  // namespace frame
