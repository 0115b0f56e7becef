// The second reference for the Windows start-up figures: the game's main
// window written the plain Win32 way, with nothing of the game's own frame.
// The same definition gives the content: a window of the same size and
// styles with its menu bar (the same menus) and the program's icon; the
// photograph and the logo, built into the program as the game has them,
// decoded by the system's imaging component (WIC) and drawn stretched with
// HALFTONE at every paint; and the visible captions drawn with DrawTextW in
// the same faces, sizes, weights, colours and places (a shadowed caption
// drawn black first, offset). The stored fonts are made once per face, size
// and weight, with the same settings as the game's so that both draw the
// same pixels; a caption without a font is in the message font's size.
// Everything happens on the one thread, in the order a Windows developer
// would write it: COM, the pictures, the window, the paint.
//
// Where label_window.cpp is the floor of any Win32 program that shows
// Chinese, this one is the floor of a Win32 program that shows what the game
// shows; bench/win32/startup.py runs both beside the game. It reports its
// first paint as the game's probe does (first_paint.h).
#include <windows.h>
#include <wincodec.h>

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/frame.h"
#include "app/look.h"
#include "bench/win32/first_paint.h"
#include "ui/main/main_window.h"

namespace {

struct Picture {
  HBITMAP bitmap = nullptr;
  int width = 0, height = 0;
};

struct Caption {
  std::wstring text;
  HFONT font = nullptr;
  COLORREF colour = 0;
  int dx = 0, dy = 0;
  UINT format = 0;
};

// What the client area shows, from the bottom up.
struct Item {
  const Picture* picture = nullptr;  // else a caption
  RECT place{};                      // at 96 dots per inch
  Caption caption;
};

UINT dpi = 96;
Picture background, logo;
std::vector<Item> items;
std::map<std::tuple<std::string, int, int>, HFONT> storedFonts;
HFONT messageFont = nullptr;

int Scale(int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

RECT Scale(const RECT& r) { return RECT{Scale(r.left), Scale(r.top), Scale(r.right), Scale(r.bottom)}; }

std::wstring Wide(UINT page, const std::string& text) {
  const int n = MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// The JPEG built into the program as the RCDATA resource `path` (":/x.jpg"
// is the resource "X.JPG"), decoded to a 32-bit DIB section.
Picture Decode(IWICImagingFactory* wic, const std::string& path) {
  Picture picture;
  const std::wstring name = Wide(CP_UTF8, path.substr(path.rfind(":/") == 0 ? 2 : 0));
  HRSRC found = FindResourceW(nullptr, name.c_str(), RT_RCDATA);
  HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
  if (loaded == nullptr) return picture;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT width = 0, height = 0;
  if (SUCCEEDED(wic->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(static_cast<BYTE*>(LockResource(loaded)),
                                             SizeofResource(nullptr, found))) &&
      SUCCEEDED(wic->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(wic->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                      WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(converter->GetSize(&width, &height))) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib != nullptr &&
        SUCCEEDED(converter->CopyPixels(nullptr, width * 4, width * height * 4, static_cast<BYTE*>(bits)))) {
      picture = {dib, static_cast<int>(width), static_cast<int>(height)};
    } else if (dib != nullptr) {
      DeleteObject(dib);
    }
  }
  for (IUnknown* object : {static_cast<IUnknown*>(converter), static_cast<IUnknown*>(frame),
                           static_cast<IUnknown*>(decoder), static_cast<IUnknown*>(stream)})
    if (object != nullptr) object->Release();
  return picture;
}

HFONT StoredFont(const frame::Font& font) {
  HFONT& made = storedFonts[{font.face, font.height, font.weight}];
  if (made == nullptr) {
    const int height = Scale(font.height);
    made = CreateFontW(height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, std::abs(height) <= 16 ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, Wide(CP_UTF8, font.face).c_str());
  }
  return made;
}

// The visible pictures and captions of the definition, from the bottom of
// its stacking order (the end of the list) up.
void Lay(const frame::WindowDef& def) {
  for (auto c = def.controls.rbegin(); c != def.controls.rend(); ++c) {
    if (!c->visible) continue;
    const RECT place{c->left, c->top, c->left + c->width, c->top + c->height};
    if (c->kind == frame::ControlKind::PictureBox) {
      items.push_back({&logo, place, {}});
    } else if (c->kind == frame::ControlKind::TransparentLabel && !c->text.empty()) {
      UINT format = DT_SINGLELINE;
      format |= c->hAlign == frame::HAlign::Left ? DT_LEFT : c->hAlign == frame::HAlign::Centre ? DT_CENTER : DT_RIGHT;
      format |= c->vAlign == frame::VAlign::Top ? DT_TOP : c->vAlign == frame::VAlign::Centre ? DT_VCENTER : DT_BOTTOM;
      HFONT font = c->font ? StoredFont(*c->font) : messageFont;
      for (const frame::TextPass& pass : frame::TextPasses(c->effect, c->colour))
        items.push_back(
            {nullptr,
             place,
             {Wide(936, c->text), font, RGB(pass.colour.r, pass.colour.g, pass.colour.b), pass.dx, pass.dy, format}});
    }
  }
}

void Stretch(HDC dc, HDC from, const Picture& picture, const RECT& to) {
  if (picture.bitmap == nullptr) return;
  SelectObject(from, picture.bitmap);
  StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, from, 0, 0, picture.width, picture.height,
             SRCCOPY);
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  HDC from = CreateCompatibleDC(dc);
  HGDIOBJ original = SelectObject(from, background.bitmap);
  Stretch(dc, from, background, client);
  SetBkMode(dc, TRANSPARENT);
  for (const Item& item : items) {
    if (item.picture != nullptr) {
      Stretch(dc, from, *item.picture, Scale(item.place));
      continue;
    }
    const Caption& c = item.caption;
    RECT at = Scale(item.place);
    OffsetRect(&at, Scale(c.dx), Scale(c.dy));
    SelectObject(dc, c.font);
    SetTextColor(dc, c.colour);
    DrawTextW(dc, c.text.c_str(), static_cast<int>(c.text.size()), &at, c.format);
  }
  SelectObject(from, original);
  DeleteDC(from);
  EndPaint(window, &ps);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers the client area
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

HMENU MakeMenu(const std::vector<frame::MenuItemDef>& items, bool popup) {
  HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
  UINT command = 1;
  for (const frame::MenuItemDef& item : items) {
    if (frame::IsSeparator(item)) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    else if (!item.items.empty())
      AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(MakeMenu(item.items, true)),
                  Wide(936, item.caption).c_str());
    else AppendMenuW(menu, MF_STRING, command++, Wide(936, item.caption).c_str());
  }
  return menu;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  bench::WatchFirstPaint();
  const frame::WindowDef& def = ui::MainWindowDefinition();
  dpi = GetDpiForSystem();

  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  IWICImagingFactory* wic = nullptr;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&wic)))) return 1;
  background = Decode(wic, def.background);
  for (const frame::ControlDef& c : def.controls)
    if (c.kind == frame::ControlKind::PictureBox && c.visible) logo = Decode(wic, c.picture);
  wic->Release();
  if (background.bitmap == nullptr || logo.bitmap == nullptr) return 1;

  // The message font's size and weight in the Song face: the message face
  // of a Western system (and Wine's) has no Chinese.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
  metrics.lfMessageFont.lfCharSet = GB2312_CHARSET;
  lstrcpynW(metrics.lfMessageFont.lfFaceName, L"宋体", LF_FACESIZE);
  messageFont = CreateFontIndirectW(&metrics.lfMessageFont);
  Lay(def);

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                             GetSystemMetricsForDpi(SM_CXSMICON, dpi),
                                             GetSystemMetricsForDpi(SM_CYSMICON, dpi), LR_DEFAULTCOLOR));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"ContentWindow";
  RegisterClassExW(&wc);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  const int width = Scale(def.width), height = Scale(def.height);
  HWND window = CreateWindowExW(0, wc.lpszClassName, Wide(936, def.title).c_str(), style,
                                (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                                MakeMenu(def.menu, false), instance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  for (const auto& [key, font] : storedFonts) DeleteObject(font);
  DeleteObject(messageFont);
  DeleteObject(background.bitmap);
  DeleteObject(logo.bitmap);
  CoUninitialize();
  return static_cast<int>(msg.wParam);
}
