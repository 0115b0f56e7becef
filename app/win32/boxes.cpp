// Message boxes and the fatal-error report on Windows: MessageBoxW without
// owner, task-modal or system-modal, the activation handed back when one
// closes, and a task-modal box brought back when a window it blocks is
// pressed or activated.
#include <string_view>

#include "app/win32/platform.h"
#include "app/win32/text.h"

namespace frame::win32 {

int Win32Platform::ShowMessageBox(const GbText& text, int style, const GbText& title) {
  // Without owner: task-modal disables every window of the program while
  // it is up; a system-modal box stays above every window and disables none.
  UINT type = MB_OK | ((style & kSystemModal) ? MB_SYSTEMMODAL : MB_TASKMODAL);
  if (style & kIconError) type |= MB_ICONERROR;
  // The box has one button: Esc and the close button (IDCANCEL under Wine)
  // choose it too. 0: the box could not be shown.
  const HWND active = GetActiveWindow();
  const int answer = MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(), type);
  // A box without owner hands the activation back to nobody in particular
  // (under Wine to no window at all): the window that had it takes it back,
  // so that its keys work again at once.
  if (active != nullptr && IsWindow(active) && IsWindowEnabled(active)) SetActiveWindow(active);
  return answer != 0 ? kOkButton : kNoButton;
}

void Win32Platform::BringBackBox() {
  // The box is the thread's visible dialog window that is enabled.
  HWND box = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM out) -> BOOL {
        wchar_t name[16];
        if (GetClassNameW(hwnd, name, 16) > 0 && std::wstring_view(name) == L"#32770" && IsWindowVisible(hwnd) &&
            IsWindowEnabled(hwnd)) {
          *reinterpret_cast<HWND*>(out) = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) return;
  if (IsIconic(box)) ShowWindow(box, SW_RESTORE);
  SetForegroundWindow(box);
  SetActiveWindow(box);
}

void Win32Platform::ShowFatalReport(const GbText& text) {
  // Not task-modal: the windows stay on screen, but no handler runs any more.
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(Gb("错误")).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace frame::win32
