// The reference for the Windows start-up figures: the smallest plain Win32
// program that shows a window of the game's client size (371 x 303) with one
// Chinese label in the system's message font. Same manifest as the game. It
// reports its first paint like the game's probe (first_paint.h) and then
// closes (or stays open with BENCH_AFTER_PAINT=stay).
#include <windows.h>

#include "bench/win32/first_paint.h"

namespace {

HFONT messageFont = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  bench::WatchFirstPaint();

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"LabelWindow";
  RegisterClassExW(&wc);

  RECT frame{0, 0, 371, 303};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"startup_minimal", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                nullptr);
  if (window == nullptr) return 1;

  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  messageFont = CreateFontIndirectW(&metrics.lfMessageFont);
  HWND label = CreateWindowExW(0, L"STATIC", L"情侣骰子", WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 140, 371, 24, window,
                               nullptr, instance, nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(messageFont), FALSE);

  ShowWindow(window, show);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DeleteObject(messageFont);
  return static_cast<int>(msg.wParam);
}
