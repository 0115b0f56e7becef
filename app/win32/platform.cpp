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
#include "app/win32/loop.h"

namespace frame::win32 {
namespace {

constexpr wchar_t kOwnerClass[] = L"DorvessaOwner";
constexpr wchar_t kMessagesClass[] = L"DorvessaMessages";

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
