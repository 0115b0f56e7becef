// The files built into the Windows program (dorvessa.rc.in).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace frame::win32 {

// The bytes of a built-in resource by the path the program reads it by
// (":/texts/usage.txt"), or none when the program has no such resource.
std::optional<std::string> BuiltInResource(std::string_view path);
// The same bytes where they lie in the loaded program, without a copy; they
// last as long as the program.
std::optional<std::string_view> BuiltInResourceBytes(std::string_view path);

}  // namespace frame::win32
