// Start-up probes on Windows: notice the first complete paint of a program's
// first visible top-level window, the same way for the game and for the
// minimal reference window.
//
// WatchFirstPaint installs a computer-based-training hook on the calling
// thread before any window exists; as each window of the thread is made,
// the hook wraps its procedure, which then sees every WM_PAINT reach the
// window, sent (UpdateWindow) or taken from the queue, and end. (Hooks on
// messages themselves would cost every message the program sends or takes
// a few round trips to the Wine server: with the game's dozens of windows
// that alone made its start 1.6 times as many requests as the plain
// programs'.) The first WM_PAINT of a visible window names the top-level
// window to watch. When a paint of it or of a child ends and no window of
// the thread is waiting to be painted any more, the first paint is
// complete: the hook goes, and the probe prints
//   painted since_creation_ms=<ms> peak_working_set_kib=<KiB>
// (milliseconds since the process was created, for the record; the driver
// takes its own time when the line arrives) and closes the window the normal
// way (WM_CLOSE), unless BENCH_AFTER_PAINT=stay. At a normal exit it prints
//   exit peak_working_set_kib=<KiB>
#pragma once

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace bench {

struct PaintWatch {
  HHOOK made = nullptr;
  HWND top = nullptr;
  bool done = false;
  bool stay = false;
  std::map<HWND, WNDPROC> wrapped;
};

inline PaintWatch& Watch() {
  static PaintWatch* watch = new PaintWatch;  // lives as long as the process
  return *watch;
}

inline unsigned long long PeakWorkingSetKib() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.PeakWorkingSetSize / 1024;
}

inline double SinceCreationMs() {
  FILETIME created{}, exited{}, kernel{}, user{}, now{};
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimePreciseAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(now) - ticks(created)) / 1e4;  // 100 ns units
}

inline void ReportAtExit() {
  std::printf("exit peak_working_set_kib=%llu\n", PeakWorkingSetKib());
  std::fflush(stdout);
}

// A WM_PAINT is about to reach `window`: true when it belongs to the watched
// top-level window (the first visible one painted).
inline bool Watched(HWND window) {
  PaintWatch& watch = Watch();
  if (watch.done || window == nullptr) return false;
  HWND root = GetAncestor(window, GA_ROOT);
  if (watch.top == nullptr && IsWindowVisible(root)) watch.top = root;
  return watch.top != nullptr && watch.top == root;
}

// A paint of the watched window or a child has ended.
inline void PaintEnded() {
  PaintWatch& watch = Watch();
  if (watch.done || (HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT)) return;
  watch.done = true;
  UnhookWindowsHookEx(watch.made);
  GdiFlush();
  std::printf("painted since_creation_ms=%.3f peak_working_set_kib=%llu\n", SinceCreationMs(), PeakWorkingSetKib());
  std::fflush(stdout);
  if (!watch.stay) PostMessageW(watch.top, WM_CLOSE, 0, 0);
}

inline LRESULT CALLBACK WrappedProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  const bool paint = message == WM_PAINT && Watched(window);
  const LRESULT result = CallWindowProcW(Watch().wrapped[window], window, message, w, l);
  if (paint) PaintEnded();
  return result;
}

inline LRESULT CALLBACK MadeHook(int code, WPARAM w, LPARAM l) {
  PaintWatch& watch = Watch();
  if (code == HCBT_CREATEWND && !watch.done) {
    HWND window = reinterpret_cast<HWND>(w);
    watch.wrapped[window] = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC,
                                                                        reinterpret_cast<LONG_PTR>(&WrappedProc)));
  }
  return CallNextHookEx(watch.made, code, w, l);
}

// Call on the GUI thread before any window is made.
inline void WatchFirstPaint() {
  const char* after = std::getenv("BENCH_AFTER_PAINT");
  Watch().stay = after != nullptr && std::strcmp(after, "stay") == 0;
  Watch().made = SetWindowsHookExW(WH_CBT, &MadeHook, nullptr, GetCurrentThreadId());
  std::atexit(&ReportAtExit);
}

}  // namespace bench
