// The tick count on Windows: the system's milliseconds since start-up.
#include <windows.h>

#include "app/frame.h"

namespace frame {

std::uint32_t TickCount() { return GetTickCount(); }

}  // namespace frame
