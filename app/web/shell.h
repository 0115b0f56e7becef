// Opening an address in the browser: the shell's "open" is a new tab
// (window.open), which succeeds only when the browser really opened one;
// there is no registered browser to hand an address to besides.
#pragma once

namespace frame::web {

// The page's opening `request` has its outcome.
void Opened(int request, bool succeeded);

}  // namespace frame::web
