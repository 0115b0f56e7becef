// The program's code-page-936 texts as the UTF-16 the W functions take, with
// the system's own conversion: the same characters whatever the ANSI code
// page of the machine.
#include "app/win32/text.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace frame::win32 {
namespace {

std::wstring ToWide(UINT page, std::string_view text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

}  // namespace

std::wstring Wide(const GbText& text) { return ToWide(936, text); }

std::wstring WideFromUtf8(std::string_view text) { return ToWide(CP_UTF8, text); }

GbText FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  GbText gb(static_cast<std::size_t>(std::max(n, 0)), '\0');
  if (n > 0)
    WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), gb.data(), n, nullptr,
                        nullptr);
  return gb;
}

}  // namespace frame::win32
