// The message boxes' width for their titles (boxes.cpp).
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

#include <string>

namespace frame::win32 {

// The outer width a window needs at `dpi` for its caption to show `title`
// whole beside the icon and every caption button a window manager may add.
int CaptionWidth(const std::wstring& title, UINT dpi);

// Widens the dialog box `box` to CaptionWidth when it is narrower, its
// contents staying centred in it and the box centred where it was.
void FitTitle(HWND box, const std::wstring& title);

}  // namespace frame::win32
