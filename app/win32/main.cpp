// The Windows program's entry: the program's start window on the Win32 frame.
#include <windows.h>
#undef FindWindow

#include "app/frame.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return frame::Run(0, nullptr, frame::StartWindow()); }
