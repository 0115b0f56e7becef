// The platform the frame runs on.
#include "app/platform.h"

#include "app/internal.h"

namespace frame {
namespace {
Platform* platform = nullptr;
}  // namespace

void SetPlatform(Platform* p) {
  platform = p;
  internal::SetDead(false);
}

Platform* CurrentPlatform() { return platform; }

}  // namespace frame
