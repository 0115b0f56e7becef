// Message boxes and the fatal-error report on Windows: MessageBoxW without
// owner, task-modal or system-modal and as wide as its title needs, the
// activation handed back when one closes, and a task-modal box brought back
// when a window it blocks is pressed or activated.
#include "app/win32/boxes.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/win32/platform.h"
#include "app/win32/text.h"

namespace frame::win32 {
namespace {

bool IsDialogBox(HWND hwnd) {
  wchar_t name[16];
  return GetClassNameW(hwnd, name, 16) > 0 && std::wstring_view(name) == L"#32770";
}

// The box MessageBoxW is about to show, while it is being shown.
struct Widening {
  HHOOK hook = nullptr;
  const std::wstring* title = nullptr;
};
Widening widening;

// MessageBoxW makes its box as wide as the text and the button need: a
// short text leaves the caption no room for the title once the icon and
// the caption buttons have theirs. The box is widened, its contents kept
// centred in it and the box kept centred where it was, once it has laid
// itself out (its WM_INITDIALOG handled) and before it is shown.
LRESULT CALLBACK WidenBox(int code, WPARAM w, LPARAM l) {
  const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(l);
  if (code == HC_ACTION && call->message == WM_INITDIALOG && widening.title != nullptr && IsDialogBox(call->hwnd)) {
    FitTitle(call->hwnd, *widening.title);
    widening.title = nullptr;
  }
  return CallNextHookEx(nullptr, code, w, l);
}

// MessageBoxW with the box widened for its title.
int ShowBox(const std::wstring& text, const std::wstring& title, UINT type) {
  widening.title = &title;
  widening.hook = SetWindowsHookExW(WH_CALLWNDPROCRET, &WidenBox, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(nullptr, text.c_str(), title.c_str(), type);
  if (widening.hook != nullptr) UnhookWindowsHookEx(widening.hook);
  widening = {};
  return answer;
}

}  // namespace

int CaptionWidth(const std::wstring& title, UINT dpi) {
  // The caption font is the system's (a window manager may draw with its
  // own: this one stands for it). A caption centres its title between the
  // buttons, which take about the same room on either side: the icon and
  // the window menu on one, minimise, maximise and close on the other (a
  // window manager may offer the first two even to a window that asks for
  // none), each a caption button wide.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) return 0;
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE text{};
  GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &text);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  const int button = std::max<int>(metrics.iCaptionWidth, GetSystemMetricsForDpi(SM_CXSIZE, dpi));
  const int border = GetSystemMetricsForDpi(SM_CXFIXEDFRAME, dpi) + GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
  return text.cx + 2 * (3 * button + tm.tmHeight / 2 + border);
}

void FitTitle(HWND box, const std::wstring& title) {
  RECT outer;
  if (!GetWindowRect(box, &outer)) return;
  const int width = outer.right - outer.left;
  const int wanted = CaptionWidth(title, GetDpiForWindow(box));
  if (wanted <= width) return;
  const int grow = wanted - width;
  // The contents move by half the growth: centred as before.
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(child, nullptr, r.left + grow / 2, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The box keeps its centre, on its monitor's work area.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& area = monitor.rcWork;
  int left = outer.left - grow / 2;
  left = std::max<int>(area.left, std::min<int>(left, area.right - wanted));
  SetWindowPos(box, nullptr, left, outer.top, wanted, outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

int Win32Platform::ShowMessageBox(const GbText& text, int style, const GbText& title) {
  // Without owner: task-modal disables every window of the program while
  // it is up; a system-modal box stays above every window and disables none.
  UINT type = MB_OK | ((style & kSystemModal) ? MB_SYSTEMMODAL : MB_TASKMODAL);
  if (style & kIconError) type |= MB_ICONERROR;
  // The box has one button: Esc and the close button (IDCANCEL under Wine)
  // choose it too. 0: the box could not be shown.
  const HWND active = GetActiveWindow();
  const int answer = ShowBox(Wide(text), Wide(title), type);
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
        if (IsDialogBox(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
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

void Win32Platform::ShowFatalReport(const GbText& text, const GbText& title) {
  // Not task-modal: the windows stay on screen, but no handler runs any more.
  ShowBox(Wide(text), Wide(title), MB_OK | MB_ICONERROR);
}

}  // namespace frame::win32
