#include "app/win32/fonts.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "app/win32/platform.h"
#include "app/win32/text.h"

namespace frame::win32 {
namespace {

int CALLBACK CountFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

int CALLBACK FirstFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM first) {
  // A vertical face ("@宋体") is not for horizontal text.
  if (font->lfFaceName[0] == L'@' || !(type & TRUETYPE_FONTTYPE)) return 1;
  *reinterpret_cast<std::wstring*>(first) = font->lfFaceName;
  return 0;
}

// The Chinese faces Windows ships, in the order they are tried: the Song
// face the definitions name and its other names, then the UI faces.
constexpr std::array<const wchar_t*, 8> kChineseFaces = {
    L"宋体", L"SimSun", L"新宋体", L"NSimSun", L"Microsoft YaHei UI", L"Microsoft YaHei", L"微软雅黑", L"SimHei"};

}  // namespace

bool FaceExists(const std::wstring& face, BYTE charset) {
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = charset;
  std::wcscpy(query.lfFaceName, face.c_str());
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, &CountFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

std::wstring ChineseFace(const std::wstring& wanted) {
  if (FaceExists(wanted, GB2312_CHARSET)) return wanted;
  for (const wchar_t* face : kChineseFaces)
    if (FaceExists(face, GB2312_CHARSET)) return face;
  LOGFONTW query{};
  query.lfCharSet = GB2312_CHARSET;
  std::wstring first;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, &FirstFace, reinterpret_cast<LPARAM>(&first), 0);
  ReleaseDC(nullptr, screen);
  return first.empty() ? wanted : first;
}

namespace {

void SetFace(LOGFONTW& font, const std::wstring& face) {
  std::wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  font.lfFaceName[LF_FACESIZE - 1] = L'\0';
}

}  // namespace

HFONT MakeStoredFont(const Font& font, UINT dpi, std::optional<int> pixelHeight) {
  LOGFONTW lf{};
  // A negative height is the height of the characters without internal
  // leading, as stored.
  lf.lfHeight = pixelHeight ? -*pixelHeight : MulDiv(font.height, static_cast<int>(dpi), 96);
  lf.lfWeight = font.weight;
  lf.lfCharSet = GB2312_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  // Up to 16 pixels the Song face is drawn unsmoothed, from its own bitmaps,
  // as Windows draws it anyway (and Wine then emboldens bold captions, which
  // it does not do for smoothed ones); larger sizes smoothed.
  lf.lfQuality = std::abs(lf.lfHeight) <= 16 ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
  const std::wstring face = WideFromUtf8(font.face);
  static std::wstring lastWanted, lastChosen;  // one face asked for again and again
  if (face != lastWanted) {
    lastWanted = face;
    lastChosen = ChineseFace(face);
  }
  SetFace(lf, lastChosen);
  return CreateFontIndirectW(&lf);
}

LOGFONTW GuiLogFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    metrics.lfMessageFont = LOGFONTW{};
    metrics.lfMessageFont.lfHeight = -MulDiv(9, static_cast<int>(dpi), 72);
    metrics.lfMessageFont.lfWeight = FW_NORMAL;
    SetFace(metrics.lfMessageFont, L"Microsoft YaHei UI");
  }
  LOGFONTW font = metrics.lfMessageFont;
  // The message font of a Western Windows (Segoe UI) has no Chinese: the
  // same size in a face that has.
  static std::wstring lastWanted, lastChosen;
  const std::wstring wanted = font.lfFaceName;
  if (wanted != lastWanted) {
    lastWanted = wanted;
    lastChosen = FaceExists(wanted, GB2312_CHARSET) ? wanted : ChineseFace(L"Microsoft YaHei UI");
  }
  if (lastChosen != wanted) {
    SetFace(font, lastChosen);
    font.lfCharSet = GB2312_CHARSET;
  }
  return font;
}

int Win32Platform::GuiFontHeight() const { return GuiLogFont(96).lfHeight; }

HFONT MakeGuiFont(UINT dpi) {
  const LOGFONTW font = GuiLogFont(dpi);
  return CreateFontIndirectW(&font);
}

}  // namespace frame::win32
