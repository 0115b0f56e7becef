// The message loops, the posted calls and the quit request (loop.cpp).
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

#include <deque>
#include <functional>

namespace frame::win32 {

// Takes `message` from a loop of the frame: the input the frame examines
// first (presses and releases on controls, Esc, Tab, the bound keys) and
// then, unless the frame consumed it, translation and dispatch.
void Deliver(const MSG& message);
// Takes every message waiting now (as the loops do) and returns.
void TakeMessages();

// The posted calls not yet run, oldest first; the platform drops them when
// it goes.
std::deque<std::function<void()>>& PostedCalls();
// The procedure of the message-only window that runs the posted calls.
LRESULT CALLBACK MessagesProc(HWND hwnd, UINT message, WPARAM w, LPARAM l);

}  // namespace frame::win32
