// Fontconfig set up on the second core (fontconfig_ahead.cpp).
#pragma once

struct _FcConfig;
using FcConfig = struct _FcConfig;

namespace frame {

// Starts fontconfig's set-up (LoadFontconfig's, else FcInit's) on another
// thread; WaitForFontconfigAhead waits for it to end, if it was started.
void SetUpFontconfigAhead();
void WaitForFontconfigAhead();

// Fontconfig's configuration as FcInit makes it (the file fontconfig would
// read, its fonts and caches), without parsing the templates fontconfig
// ships; null if it cannot be made so, or names no cache directory (without
// one every start would scan the fonts). The caller owns the reference.
FcConfig* LoadFontconfig();

}  // namespace frame
