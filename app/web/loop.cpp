// The main loop, the nested loops, the posted calls and the quit request.
#include "app/web/loop.h"

#include <emscripten/emscripten.h>

#include <deque>
#include <optional>
#include <utility>

#include "app/web/boxes.h"
#include "app/web/input.h"
#include "app/web/platform.h"
#include "app/web/shell.h"

namespace frame::web {
namespace {

// Waits, suspended, for the page's next entry and writes it to `out` (ten
// 32-bit integers, as PageEvent).
EM_ASYNC_JS(void, page_next_event, (std::int32_t * out), {
  const e = await Page.next();
  for (let i = 0; i < 10; ++i) HEAP32[(out >> 2) + i] = e[i] | 0;
});

// Tells the page that a posted call waits: its turn comes after what the
// page has queued already.
EM_JS(void, page_post, (), { Page.post(); });

std::deque<std::function<void()>>& Posted() {
  static std::deque<std::function<void()>> posted;
  return posted;
}

std::optional<int> quitStatus;

}  // namespace

void TakeAndDispatch() {
  static_assert(sizeof(PageEvent) == 10 * sizeof(std::int32_t));
  PageEvent e;
  page_next_event(&e.kind);
  switch (e.kind) {
    case PageEvent::kPosted: {
      if (Posted().empty()) return;
      std::function<void()> call = std::move(Posted().front());
      Posted().pop_front();
      call();
      return;
    }
    case PageEvent::kBox:
      BoxAnswered(e.window, e.a != 0);
      return;
    case PageEvent::kOpened:
      Opened(e.window, e.a != 0);
      return;
    default:
      HandleInput(e);
      return;
  }
}

int WebPlatform::RunMainLoop() {
  quitStatus.reset();
  while (!quitStatus) TakeAndDispatch();
  const int status = *quitStatus;
  quitStatus.reset();
  return status;
}

void WebPlatform::RunUntil(const std::function<bool()>& done) {
  while (!done()) TakeAndDispatch();
}

void WebPlatform::Post(std::function<void()> call) {
  Posted().push_back(std::move(call));
  page_post();
}

void WebPlatform::Quit(int status) {
  if (!quitStatus) quitStatus = status;
}

}  // namespace frame::web
