// The event loops over the page's one queue. The page only queues what the
// player does (and the posted calls' turns); the main loop and every nested
// loop take the next entry through one suspending import and dispatch it,
// so a nested loop is a deeper C++ call, as under a native message loop, and
// only one stack is ever suspended.
#pragma once

#include <cstdint>
#include <functional>

namespace frame::web {

// An entry of the page's queue, as page.js writes it (Page.Kind).
struct PageEvent {
  enum Kind : std::int32_t {
    kPointer = 1,    // window, control, down, x, y, keys, clicks, touch, time
    kHover = 2,      // window, control, over
    kMenu = 3,       // window, item
    kKey = 4,        // window, escape, place (0 unknown, 1 digit row, 2 keypad, 3 other), digit, layout's
                     // character, down, repeat, keys, edit box focused
    kClose = 5,      // window
    kBlocked = 6,    // window: a press on it, or its activation, while it is blocked
    kBox = 7,        // box, answered with OK
    kPosted = 8,     // the turn of the oldest posted call
    kOpened = 9,     // request, succeeded
    kActivate = 10,  // window, control: a screen reader's activation
  };
  std::int32_t kind = 0;
  std::int32_t window = 0;
  std::int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
};

// Takes the next entry of the page's queue and dispatches it: input to
// input.cpp, a box's answer to boxes.cpp, an outcome of opening to
// shell.cpp, a posted call's turn to the call.
void TakeAndDispatch();

}  // namespace frame::web
