// COM started only when something first needs it, not with the program,
// and its library loaded then too: what it buys is a start that neither
// loads COM's libraries nor starts it (under Wine a fifth of a second).
// The shell's "open" and assistive technology ask for it.
#pragma once

namespace frame::win32 {

// Starts COM on the GUI thread (apartment-threaded) the first time it is
// needed: by the shell's "open" and by assistive technology, not by the
// start-up. False when it cannot be started.
bool EnsureCom();
// Stops COM if EnsureCom started it (the shut-down).
void StopCom();

}  // namespace frame::win32
