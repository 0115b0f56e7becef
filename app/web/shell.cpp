#include "app/web/shell.h"

#include <emscripten/emscripten.h>

#include <map>
#include <utility>

#include "app/web/platform.h"

namespace frame::web {
namespace {

// The page opens the address in a new tab as soon as the browser lets it:
// at once within the player's gesture, else at the gesture's next step (a
// finger's press is not yet one, its lifting is); it queues the outcome.
EM_JS(void, page_open, (int request, const char* address), { Page.open(request, UTF8ToString(address)); });

std::map<int, shell::Done>& Requests() {
  static std::map<int, shell::Done> requests;
  return requests;
}

}  // namespace

void Opened(int request, bool succeeded) {
  const auto it = Requests().find(request);
  if (it == Requests().end()) return;
  shell::Done done = std::move(it->second);
  Requests().erase(it);
  if (done) done(succeeded);
}

void WebPlatform::OpenWithShell(const std::string& address, shell::Show, shell::Done done) {
  static int lastRequest = 0;
  const int request = ++lastRequest;
  Requests()[request] = std::move(done);
  page_open(request, address.c_str());
}

void WebPlatform::OpenWithBrowser(const std::string&, shell::Done done) {
  if (done) done(false);
}

}  // namespace frame::web
