/*
 * Finds a built-in file by its exact path, scanning until the null path; an unknown path gives
 * nullopt.
 */
#include "app/web/resources.h"

#include <string>

#include "app/web/platform.h"

namespace frame::web {

std::optional<std::string> WebPlatform::ReadResource(std::string_view path) {
  for (const BuiltInFile* f = kBuiltInFiles; f->path != nullptr; ++f)
    if (path == f->path) return std::string(f->bytes, f->size);
  return std::nullopt;
}

}  // namespace frame::web
