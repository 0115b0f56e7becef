// The tick count on Linux: the boot-time clock, which goes on counting
// while the machine sleeps, as a millisecond count since start-up does.
#include <time.h>

#include <cstdint>

#include "app/frame.h"

namespace frame {

std::uint32_t TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

}  // namespace frame
