// Drawing the windows and their controls (painting.cpp).
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

namespace frame::win32 {

struct Part;
class Win32Window;

// Paints `area` of `target` (a device context whose origin lies at
// `origin` in `window`'s client area) from the window's scene, through a
// memory bitmap, so nothing flickers.
void PaintBuffered(Win32Window& window, HDC target, const RECT& area, POINT origin);
// Draws a label or a picture box into the scene.
void DrawPart(HDC dc, Part& part);
// Paints a label's or picture box's window from its window's scene (WM_PAINT).
void PaintPart(Part& part, HWND hwnd);
// Paints a hyperlink box's window (WM_PAINT): its text in the colour of its
// state, centred on the face colour, through a memory bitmap.
void PaintLink(Part& part, HWND hwnd);

}  // namespace frame::win32
