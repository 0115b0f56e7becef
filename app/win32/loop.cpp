// The message loops: the main loop and the nested loops of the modal waits
// (a quit request one of these meets stays for the main loop), each message
// delivered once the frame has examined it (input.cpp); the posted calls,
// run by a message-only window; the quit request.
#include "app/win32/loop.h"

#include <optional>
#include <utility>

#include "app/win32/input.h"
#include "app/win32/platform.h"

namespace frame::win32 {
namespace {

constexpr UINT kPostedCall = WM_APP + 1;

}  // namespace

// The posted calls, in the order posted: each kPostedCall message runs the
// oldest.
std::deque<std::function<void()>>& PostedCalls() {
  static std::deque<std::function<void()>> calls;
  return calls;
}

LRESULT CALLBACK MessagesProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (message != kPostedCall) return DefWindowProcW(hwnd, message, w, l);
  if (!PostedCalls().empty()) {
    std::function<void()> call = std::move(PostedCalls().front());
    PostedCalls().pop_front();
    call();
  }
  return 0;
}

void Deliver(const MSG& message) {
  if (Examine(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void TakeMessages() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));  // stays for the main loop
      return;
    }
    Deliver(m);
  }
}

// ---- The platform's part ----

int Win32Platform::RunMainLoop() {
  MSG m;
  for (;;) {
    const BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(m.wParam);  // WM_QUIT with the status
    if (got < 0) return 1;
    Deliver(m);
  }
}

void Win32Platform::RunUntil(const std::function<bool()>& done) {
  std::optional<int> quit;
  MSG m;
  while (!done()) {
    const BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got < 0) break;
    if (got == 0) {
      quit = static_cast<int>(m.wParam);
      continue;
    }
    Deliver(m);
  }
  // A quit request met meanwhile is the main loop's.
  if (quit) PostQuitMessage(*quit);
}

void Win32Platform::Post(std::function<void()> call) {
  PostedCalls().push_back(std::move(call));
  PostMessageW(messages_, kPostedCall, 0, 0);
}

void Win32Platform::Quit(int status) { PostQuitMessage(status); }

}  // namespace frame::win32
