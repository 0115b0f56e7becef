// Run: sets up the page for the program, installs the platform, runs the
// start window until the last window has gone, then shuts down and tells the
// page the program has ended (its status: 0, or -1 after a fatal error,
// which ends through the page's exit handler instead).
#include <emscripten/emscripten.h>

#include "app/web/fonts.h"
#include "app/web/platform.h"

namespace frame {
namespace {

EM_JS(void, page_ended, (int status), { Page.ended(status); });

}  // namespace

int Run(int, char**, const WindowDef& start) {
  web::SetUpFonts();
  web::WebPlatform platform;
  SetPlatform(&platform);
  const int status = RunStartWindow(start);
  DestroyAllWindows();
  SetPlatform(nullptr);
  page_ended(status);
  return status;
}

}  // namespace frame
