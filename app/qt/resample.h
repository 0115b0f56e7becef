// Resizing a decoded picture to the device pixels it covers, in one step.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/qt/jpeg.h"

namespace frame {

// `picture` resized to width x height (each at least 1) with a Catmull-Rom
// cubic filter, widened by the reduction factor when the picture shrinks, so
// every source pixel counts and edges stay sharp; each axis is resampled on
// its own (the picture may be stretched). Channels are 8-bit, weights are
// fixed point, and the result is the same with and without SIMD. A picture
// already at that size is handed back as it is.
Picture Resize(Picture picture, int width, int height);

// The same for a picture of inWidth x inHeight whose rows come one at a
// time, top to bottom, from `readRow` (each written into the buffer given,
// inWidth native 32-bit words): only a filter's window of them is held.
// Nothing when readRow fails; it is not asked again then.
std::optional<Picture> Resize(int inWidth, int inHeight, int width, int height,
                              const std::function<bool(std::uint8_t* row)>& readRow);

}  // namespace frame
