// Fonts on Windows: the faces the program draws with (Simplified Chinese
// ones, falling back from the face asked for), a stored font as a GDI font,
// and the default GUI font.
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

#include <optional>
#include <string>

#include "app/frame.h"

namespace frame::win32 {

// Whether the system has the face `face` with characters of `charset`.
bool FaceExists(const std::wstring& face, BYTE charset);
// A face that draws Simplified Chinese: `wanted` when it exists with the
// GB2312 character set, else the first of the usual Chinese faces that
// does, else any face that does; `wanted` when none at all does.
std::wstring ChineseFace(const std::wstring& wanted);

// A stored font at `dpi` dots per inch: its face (falling back as
// ChineseFace does), the GB2312 character set, weight, and the stored
// character height scaled from 96 dots per inch, or `pixelHeight` (the
// character height in pixels) when given.
HFONT MakeStoredFont(const Font& font, UINT dpi, std::optional<int> pixelHeight = std::nullopt);
// The default GUI font at `dpi`: the system's message font, in a face that
// draws Chinese.
LOGFONTW GuiLogFont(UINT dpi);
HFONT MakeGuiFont(UINT dpi);

}  // namespace frame::win32
