// The Win32 platform's own windows: the hidden owner of the windows that keep
// out of the taskbar, and the message-only window that runs the posted
// calls (loop.cpp).
#include "app/win32/platform.h"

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

}  // namespace

Win32Platform::Win32Platform() {
  RegisterPlatformClasses();
  messages_ = CreateWindowExW(0, kMessagesClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
}

HWND Win32Platform::HiddenOwner() {
  if (owner_ == nullptr)
    owner_ = CreateWindowExW(0, kOwnerClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  return owner_;
}

Win32Platform::~Win32Platform() {
  PostedCalls().clear();
  if (messages_ != nullptr) DestroyWindow(messages_);
  if (owner_ != nullptr) DestroyWindow(owner_);
}

}  // namespace frame::win32
