// The files built into the Windows program: RCDATA resources of the .exe
// (dorvessa.rc.in) named by the path the Qt build reads them by, without
// ":/" - ":/texts/usage.txt" is the resource "TEXTS/USAGE.TXT" (the system
// compares resource names without regard to case).
#include "app/win32/resources.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "app/win32/platform.h"

namespace frame::win32 {
namespace {

std::wstring ResourceName(std::string_view path) {
  if (path.substr(0, 2) == ":/") path.remove_prefix(2);
  std::wstring name(path.size(), L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), name.data(),
                                    static_cast<int>(name.size()));
  name.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return name;
}

}  // namespace

std::optional<std::string_view> BuiltInResourceBytes(std::string_view path) {
  const std::wstring name = ResourceName(path);
  HRSRC found = name.empty() ? nullptr : FindResourceW(nullptr, name.c_str(), RT_RCDATA);
  HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  return std::string_view(static_cast<const char*>(bytes), SizeofResource(nullptr, found));
}

std::optional<std::string> BuiltInResource(std::string_view path) {
  const std::optional<std::string_view> bytes = BuiltInResourceBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(*bytes);
}

// ---- The platform's part ----

std::optional<std::string> Win32Platform::ReadResource(std::string_view path) { return BuiltInResource(path); }

}  // namespace frame::win32
