// The tick count: the boot-time clock, which goes on counting while the
// machine sleeps, as a millisecond count since start-up does. Where there is
// no boot-time clock (a browser has none) the monotonic clock, which every
// system has: the time since the page started, never the same 0 at each
// start, which would seed the dice alike.
#include <time.h>

#include <cstdint>

#include "app/frame.h"

namespace frame {

std::uint32_t TickCount() {
  timespec ts{};
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

}  // namespace frame
