// What an implementation calls when the user acts. It finds the window and
// the control an input message is for, and whether a key is a repeat; the
// frame decides the rest here: which event is raised, what Esc and the keys
// bound to controls do and in which order, whether a window takes input,
// and which modal window or box a press on a blocked window brings back.
#pragma once

#include <string_view>

#include "app/frame.h"
#include "app/loaded_window.h"

namespace frame {

// Whether `w` takes the user's input now: it is alive and enabled, no
// task-modal message box is up and no fatal error has been reported.
bool TakesInput(const LoadedWindow& w);

// The left button going down (`down`) or up on `control` of `w`, at (x, y)
// from the control's top-left corner, with the key state `keys` (a sum of
// KeyState values): raises left button pressed or released on the control
// while the window takes input. The second press of a quick double click is
// not a press: the implementation delivers nothing for it. A release goes
// to the control under the pointer, wherever the press was.
void MouseButton(LoadedWindow& w, std::string_view control, bool down, int x, int y, int keys);

// A menu item of `w` chosen: raises selected on it while the window takes
// input.
void SelectMenuItem(LoadedWindow& w, std::string_view item);

// A key going down or up in a window of the program.
struct KeyStroke {
  bool escape = false;
  // The character on the key, for the keys bindings can name: '0' to '9',
  // 'A' to 'Z', ' ' for Space; 0 for any other key.
  char character = 0;
  bool down = true;
  // A repeat of a key held down (the key was already down).
  bool repeat = false;
  // Ctrl, Shift and Alt held (a sum of KeyState values).
  int keys = 0;
  // An edit box of the window has the focus: it takes the typing.
  bool editBoxFocused = false;
};

// The frame's decision on a key in `w`, in this order: Esc going down
// without Ctrl, Shift or Alt closes a window whose Esc setting is on (a
// repeat too); a key bound to a control, without Ctrl, Shift or Alt and
// while no edit box has the focus, raises left button pressed on its
// control going down and released going up (a repeat raises nothing), when
// the window takes input and the control is shown and enabled. True when
// the key is the frame's, whether or not anything was raised: the
// implementation then keeps it from the controls.
bool KeyInput(LoadedWindow& w, const KeyStroke& key);

// Whether KeyInput would take `key` as the frame's, without acting on it:
// for a platform that must keep a key from its default action at once,
// before the key's turn comes to be handled (a browser page).
bool KeyClaimed(const LoadedWindow& w, const KeyStroke& key);

// Closing a window (its close button, Close on its system menu, Alt+F4,
// Esc): a window loaded modally first gives the windows it disabled their
// state back; then it is hidden and goes when the posted message is taken.
// Nothing happens to a window that does not take input.
void Close(LoadedWindow& w);

// A press on, or the activation of, `pressed` while it takes no input: the
// task-modal message box that is up comes back (Platform::BringBackBox),
// else, when `pressed` is disabled, the innermost modal window whose wait
// is running comes back, shown normally and active (NativeWindow::Restore).
// Nothing after a fatal error.
void BringBackModal(const LoadedWindow& pressed);

// Whether a fatal error has been reported: from then on no handler runs.
bool Dead();

}  // namespace frame
