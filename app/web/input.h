// The player's input as the page queues it, examined before the controls
// get it and handed to the frame's decisions (app/input.h): presses and
// releases on controls (the window's own press points decide which control;
// a tap target's padding only where no control lies), the second press of a
// double click, keys and whether they are the frame's, menu choices, the
// close buttons, and presses on blocked windows.
#pragma once

#include "app/web/loop.h"

namespace frame::web {

// Hands one entry of the page's queue (not a box's answer, a posted call's
// turn or an outcome of opening) to the frame.
void HandleInput(const PageEvent& e);

}  // namespace frame::web
