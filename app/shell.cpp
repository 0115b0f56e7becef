// Opening an address: the shell first, and for a hyperlink box the
// registered browser when the shell refuses.
#include "app/shell.h"

#include <memory>
#include <string>
#include <utility>

#include "app/platform.h"

namespace frame::shell {

std::string QualifyAddress(std::string_view address) {
  if (address.find("://") != std::string_view::npos || address.rfind("mailto:", 0) == 0) return std::string(address);
  return "http://" + std::string(address);
}

void OpenAddress(std::string_view address, Done done, Way way) {
  Platform* platform = CurrentPlatform();
  if (address.empty() || platform == nullptr) {
    if (done) done(false);
    return;
  }
  std::string full = QualifyAddress(address);
  if (way == Way::Shell) {
    platform->OpenWithShell(full, Show::Normal, std::move(done));
    return;
  }
  platform->OpenWithShell(full, Show::Plain, [full, done = std::move(done)](bool succeeded) mutable {
    Platform* now = CurrentPlatform();
    if (succeeded || now == nullptr) {
      if (done) done(succeeded);
      return;
    }
    now->OpenWithBrowser(full, std::move(done));
  });
}

}  // namespace frame::shell
