// The input the frame examines before the controls get it (input.cpp).
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

namespace frame::win32 {

// Whether the frame consumes `m`, a message a loop of the frame has taken,
// once it has examined it: a press or release on a control is raised and
// goes on to the control; Esc, Tab and the bound keys are the frame's.
bool Examine(const MSG& m);

// The key state (KeyState) of Ctrl, Shift and Alt now.
int KeysNow();

}  // namespace frame::win32
