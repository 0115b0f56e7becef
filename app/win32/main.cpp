// The Windows program's entry: the game's main window on the Win32 frame.
#include <windows.h>
#undef FindWindow

#include "app/frame.h"
#include "ui/main/main_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return frame::Run(0, nullptr, ui::MainWindowDefinition()); }
