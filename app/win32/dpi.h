// The scaling to the dots per inch of a window's monitor (dpi.cpp).
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

namespace frame::win32 {

// A number of pixels at 96 dots per inch, at `dpi`.
inline int Scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

}  // namespace frame::win32
