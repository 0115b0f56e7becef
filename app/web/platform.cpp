// The browser platform's own state: which platform is installed.
#include "app/web/platform.h"

namespace frame::web {
namespace {
WebPlatform* current = nullptr;
}  // namespace

WebPlatform::WebPlatform() { current = this; }

WebPlatform::~WebPlatform() {
  if (current == this) current = nullptr;
}

WebPlatform* TheWebPlatform() { return current; }

}  // namespace frame::web
