// The Win32 frame's start-up and shut-down: the top-level windows' class,
// the platform made and installed, every window still loaded destroyed,
// and frame::Run around the start window.
#include "app/win32/start.h"

#include <memory>

#include "app/win32/com_on_demand.h"
#include "app/win32/platform.h"
#include "app/win32/window.h"

namespace frame::win32 {
namespace {

std::unique_ptr<Win32Platform>& ThePlatform() {
  static std::unique_ptr<Win32Platform> platform;
  return platform;
}

}  // namespace

void StartUp() {
  if (ThePlatform() != nullptr) return;
  RegisterClasses();
  ThePlatform() = std::make_unique<Win32Platform>();
  SetPlatform(ThePlatform().get());
}

void ShutDown() {
  DestroyAllWindows();
  SetPlatform(nullptr);
  ThePlatform().reset();
  StopCom();
}

}  // namespace frame::win32

namespace frame {

int Run(int, char**, const WindowDef& start) {
  win32::StartUp();
  const int status = RunStartWindow(start);
  win32::ShutDown();
  return status;
}

}  // namespace frame
