// Drawing: a window's scene (the background photograph, then the transparent
// labels with their text passes and the picture boxes, from the bottom of
// the stacking order up) through one memory bitmap, for the window and for
// each label's and picture box's window, which shows the scene beneath it;
// the hyperlink box's face.
#include "app/win32/painting.h"

#include <string>

#include "app/look.h"
#include "app/win32/controls.h"
#include "app/win32/dpi.h"
#include "app/win32/text.h"
#include "app/win32/window.h"

namespace frame::win32 {
namespace {

bool IsKind(const Part& part, ControlKind kind) { return part.def.kind == kind; }

COLORREF ToColorRef(Rgb c) { return RGB(c.r, c.g, c.b); }

// DrawText's flags for a caption laid out so.
UINT TextFlags(const CaptionLayout& layout) {
  UINT flags = DT_SINGLELINE | (layout.mnemonics ? 0 : DT_NOPREFIX);
  flags |= layout.h == HAlign::Left ? DT_LEFT : layout.h == HAlign::Centre ? DT_CENTER : DT_RIGHT;
  flags |= layout.v == VAlign::Top ? DT_TOP : layout.v == VAlign::Centre ? DT_VCENTER : DT_BOTTOM;
  return flags;
}

}  // namespace

void PaintBuffered(Win32Window& window, HDC target, const RECT& area, POINT origin) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT scene = area;
  OffsetRect(&scene, origin.x, origin.y);
  SetViewportOrgEx(memory, -scene.left, -scene.top, nullptr);
  window.PaintScene(memory, scene);
  SetViewportOrgEx(memory, 0, 0, nullptr);
  BitBlt(target, area.left, area.top, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

void PaintPart(Part& part, HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (part.window != nullptr) {
    const RECT r = part.Rect();
    PaintBuffered(*part.window, dc, ps.rcPaint, POINT{r.left, r.top});
  }
  EndPaint(hwnd, &ps);
}

void PaintLink(Part& part, HWND hwnd) {
  PAINTSTRUCT ps;
  HDC target = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width > 0 && height > 0 && part.window != nullptr) {
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const CaptionLayout layout = LinkLayout();
    if (layout.overFaceColour) FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, part.window->GuiFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(part.link->Colour()));
    const std::wstring text = Wide(part.link->Shown(part.caption));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, TextFlags(layout));
    BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  EndPaint(hwnd, &ps);
}

void Win32Window::PaintScene(HDC dc, const RECT& area) {
  RECT client;
  GetClientRect(hwnd_, &client);
  if (!scaledBackground_.Draw(dc, client, area)) FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  // From the bottom of the stacking order up.
  for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
    Part& part = **it;
    if (part.def.kind != ControlKind::TransparentLabel && part.def.kind != ControlKind::PictureBox) continue;
    if (!part.Shown()) continue;
    RECT r = part.Rect(), overlap;
    if (IntersectRect(&overlap, &r, &area)) DrawPart(dc, part);
  }
}

void DrawPart(HDC dc, Part& part) {
  const RECT r = part.Rect();
  if (IsKind(part, ControlKind::PictureBox)) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    part.picture.Draw(dc, r, r);
    return;
  }
  if (part.text.empty() || part.window == nullptr) return;
  const int saved = SaveDC(dc);
  // Text that does not fit is cut off at the label's edges, its shadow too.
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, part.font != nullptr ? part.font : part.window->GuiFont());
  SetBkMode(dc, TRANSPARENT);
  const ControlDef& c = part.def;
  const UINT flags = TextFlags(LabelLayout(c)) | DT_NOCLIP;
  const UINT dpi = part.window->Dpi();
  for (const TextPass& pass : TextPasses(c.effect, c.colour)) {
    SetTextColor(dc, ToColorRef(pass.colour));
    RECT at = r;
    OffsetRect(&at, Scaled(pass.dx, dpi), Scaled(pass.dy, dpi));
    DrawTextW(dc, part.text.c_str(), static_cast<int>(part.text.size()), &at, flags);
  }
  RestoreDC(dc, saved);
}

}  // namespace frame::win32
