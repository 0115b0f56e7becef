// The input the frame examines before the controls get it (input.cpp).
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

#include "app/loaded_window.h"

namespace frame::win32 {

// Whether the frame consumes `m`, a message a loop of the frame has taken,
// once it has examined it: a press or release on a control is raised and
// goes on to the control; Esc, Tab and the bound keys are the frame's.
bool Examine(const MSG& m);

// The key state (KeyState) of Ctrl, Shift and Alt now.
int KeysNow();

// Whether the frame takes `message`, sent to the top-level window `hwnd` of
// `window`, before the window procedure does: a press on the window or its
// activation while it is blocked (disabled by a modal window or a
// task-modal box) brings the one that blocks it back. The procedure's
// answer then in `result`.
bool ExamineBlocked(LoadedWindow& window, HWND hwnd, UINT message, WPARAM w, LPARAM l, LRESULT& result);

}  // namespace frame::win32
