// The files built into the program, through the platform.
#include "app/resources.h"

#include <optional>
#include <string>

#include "app/platform.h"

namespace frame {

std::string ReadResource(std::string_view path) {
  Platform* platform = CurrentPlatform();
  std::optional<std::string> bytes = platform != nullptr ? platform->ReadResource(path) : std::nullopt;
  if (!bytes) FatalError(Gb("程序缺少资源 " + std::string(path)), 0);
  return std::move(*bytes);
}

}  // namespace frame
