// Edit boxes defined hidden, made only when needed: what it buys is a start
// that makes no edit box for the main window's five face lists, which stay
// hidden for good (under Wine the first edit box alone loads and sets up the
// system's edit control and its theme: docs/performance.md).
#pragma once

namespace frame::win32 {

struct Part;

// Whether the edit box `part` is left without its child window until it is
// needed: it is defined hidden. Its content waits in the part meanwhile.
bool MadeWhenNeeded(const Part& part);

// Makes the child window of an edit box left for later (hidden, with the
// content it holds, in its place in the stacking order); true once it has
// one.
bool MakeNow(Part& part);

}  // namespace frame::win32
