// The game as shipped (same frame, same window definition, same resources),
// plus the first-paint watch of first_paint.h: the Windows counterpart of
// bench/startup_game.cpp, measured by bench/win32/startup.py against
// label_window.exe. After the report the main window gets WM_CLOSE and the
// program ends through its own exit path.
#include "app/frame.h"
#include "bench/win32/first_paint.h"
#include "ui/main/main_window.h"

int main(int argc, char** argv) {
  bench::WatchFirstPaint();
  return frame::Run(argc, argv, ui::MainWindowDefinition());
}
