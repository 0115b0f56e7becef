// The files built into the browser program: the texts of the information
// windows, compiled into the WebAssembly (resources.cmake writes them out).
// The pictures and the icon are the site's own files, which the page shows.
#pragma once

#include <cstddef>

namespace frame::web {

struct BuiltInFile {
  const char* path;  // ":/texts/usage.txt"
  const char* bytes;
  std::size_t size;
};

// The built-in files (resources.cmake), ending with a null path.
extern const BuiltInFile kBuiltInFiles[];

}  // namespace frame::web
