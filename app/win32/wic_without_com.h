// The imaging factory made without starting COM: what it buys is a first
// paint without COM's start (under Wine a fifth of a second), for the
// first window's pictures are decoded before it shows. Through COM only
// should the direct way fail.
#pragma once

#include <wincodec.h>
// The frame has a FindWindow of its own.
#undef FindWindow

namespace frame::win32 {

// Puts a new imaging factory in `factory`; false when none can be made.
bool MakeImagingFactory(IWICImagingFactory** factory);

}  // namespace frame::win32
