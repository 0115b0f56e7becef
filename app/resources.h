// The files built into the program: the pictures, the icon and the texts of
// the information windows (listed in resources/resources.qrc), named by
// their paths (":/texts/usage.txt"). Each implementation builds them in its
// own way and reads them for the frame (Platform::ReadResource).
#pragma once

#include <string>
#include <string_view>

namespace frame {

// The bytes of a resource (":/texts/usage.txt"). A path that names no
// resource is a fatal error: the program was built without a file it needs.
std::string ReadResource(std::string_view path);

}  // namespace frame
