// The scaling to the dots per inch of a window's monitor: the definitions'
// places and sizes are at 96 dots per inch, and a window that moves to a
// monitor of other dots per inch is laid out again at its scale.
#include "app/win32/dpi.h"

#include "app/win32/controls.h"
#include "app/win32/fonts.h"
#include "app/win32/window.h"

namespace frame::win32 {

void Win32Window::Relayout(UINT dpi) {
  dpi_ = dpi;
  if (guiFont_ != nullptr) DeleteObject(guiFont_);
  guiFont_ = MakeGuiFont(dpi_);
  scaledBackground_.Reset();
  for (const auto& part : parts_) {
    if (part->hwnd == nullptr) continue;  // an edit box not made yet takes the scale when it is
    const RECT r = part->Rect();
    SetWindowPos(part->hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    part->picture.Reset();
    if (part->def.kind == ControlKind::TransparentLabel) part->MakeFont();
    if (part->def.kind == ControlKind::EditBox)
      SendMessageW(part->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont_), FALSE);
  }
  SetIcons();
  InvalidateRect(hwnd_, nullptr, FALSE);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

}  // namespace frame::win32
