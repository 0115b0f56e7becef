// The files built into the program: the pictures, the icon and the texts of
// the information windows (resources/resources.qrc). They are compiled into
// the Qt frame library, which reads them; this header is free of toolkit types.
#pragma once

#include <string>
#include <string_view>

namespace frame {

// The bytes of a resource (":/texts/usage.txt"). A path that names no
// resource is a fatal error: the program was built without a file it needs.
std::string ReadResource(std::string_view path);

}  // namespace frame
