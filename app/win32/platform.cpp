// The Win32 platform: the message loops and what they examine before
// dispatching (presses and releases on controls, Esc, Tab, the bound keys),
// the posted calls, the quit request, the message boxes and the fatal-error
// box, the built-in resources and the shell's "open".
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "app/win32/com_on_demand.h"
#include "app/win32/frame_win32.h"

namespace frame::win32 {
namespace {

constexpr wchar_t kOwnerClass[] = L"DorvessaOwner";
constexpr wchar_t kMessagesClass[] = L"DorvessaMessages";
constexpr UINT kPostedCall = WM_APP + 1;

// The posted calls, in the order posted: each kPostedCall message runs the
// oldest.
std::deque<std::function<void()>>& Calls() {
  static std::deque<std::function<void()>> calls;
  return calls;
}

LRESULT CALLBACK MessagesProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (message != kPostedCall) return DefWindowProcW(hwnd, message, w, l);
  if (!Calls().empty()) {
    std::function<void()> call = std::move(Calls().front());
    Calls().pop_front();
    call();
  }
  return 0;
}

void RegisterPlatformClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kOwnerClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = &MessagesProc;
  wc.lpszClassName = kMessagesClass;
  RegisterClassExW(&wc);
}

std::unique_ptr<Win32Platform>& ThePlatform() {
  static std::unique_ptr<Win32Platform> platform;
  return platform;
}

}  // namespace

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

// ---- Win32Platform ----

Win32Platform::Win32Platform() {
  RegisterPlatformClasses();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  owner_ = CreateWindowExW(0, kOwnerClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  messages_ = CreateWindowExW(0, kMessagesClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
}

Win32Platform::~Win32Platform() {
  Calls().clear();
  if (messages_ != nullptr) DestroyWindow(messages_);
  if (owner_ != nullptr) DestroyWindow(owner_);
}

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
  Calls().push_back(std::move(call));
  PostMessageW(messages_, kPostedCall, 0, 0);
}

void Win32Platform::Quit(int status) { PostQuitMessage(status); }

// ---- Start-up and shut-down ----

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
