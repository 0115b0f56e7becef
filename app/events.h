// What an implementation of the frame calls when the user acts: raising a
// window's events through its handler table, closing a window, and the
// decisions on the keys the frame examines itself (Esc and the keys bound to
// controls). The implementation finds the window and the control an input
// message is for and whether it is a repeat; the rest is decided here.
#pragma once

#include <string_view>

#include "app/frame.h"
#include "app/loaded_window.h"

namespace frame {

// Raises `event` from `source` (empty: the window itself; else a control's
// or a menu item's name) on `w`: runs the handler its table binds to it, if
// any. Nothing runs after a fatal error, nor while a window is being built.
// A failed allocation that escapes the handler is the fatal error
// "分配 n 字节内存失败!".
void Raise(LoadedWindow& w, std::string_view source, Event event, const EventArgs& args = {});

// The mouse arguments of a press or release at (x, y) from the control's
// top-left corner, with the key state `keys` (a sum of KeyState values).
EventArgs MouseArguments(int x, int y, int keys);

// Closing a window (its close button, Close on its system menu, Alt+F4,
// Esc): a window loaded modally first gives the windows it disabled their
// state back; then it is hidden and goes when the posted message is taken.
// Nothing happens to a disabled window, or after a fatal error.
void Close(LoadedWindow& w);

// Whether `w` takes the user's input now: it is alive and enabled and no
// fatal error has been reported. (The platform adds its own conditions,
// such as a message box being up.)
bool TakesInput(const LoadedWindow& w);

// Whether Esc pressed with the key state `keys` closes a window of `def`:
// without Ctrl, Shift or Alt, where the Esc setting is on. The frame
// consumes such a key whether or not the window then takes input.
bool EscCloses(const WindowDef& def, int keys);

// The binding of the key with character `key` ('0'-'9', 'A'-'Z', ' ') in a
// window of `def`, pressed with the key state `keys`; null when the key is
// bound to nothing, a modifier is held, or an edit box has the focus (it
// takes the typing). The frame consumes a bound key, its repeats too.
const KeyBinding* BindingOf(const WindowDef& def, char key, int keys, bool editBoxFocused);

// A bound key going down (`pressed`) or up: left button pressed or released
// on its control, with no position and no key state, if the window takes
// input and the control is shown and enabled.
void PressBoundKey(LoadedWindow& w, const KeyBinding& binding, bool pressed);

// Whether a fatal error has been reported: from then on no handler runs.
bool Dead();

// ---- The frame's own ----

void SetDead(bool dead);

// Holds events back while it lives: no handler runs.
class HeldEvents {
 public:
  HeldEvents();
  ~HeldEvents();
  HeldEvents(const HeldEvents&) = delete;
  HeldEvents& operator=(const HeldEvents&) = delete;
};

}  // namespace frame
