// What an implementation calls when the user acts. It finds the window and
// the control an input message is for, where a key lies on the keyboard and
// whether it is a repeat; the frame decides the rest here: which event is
// raised, when a press opens a hyperlink box, which character a key stands
// for, what Esc and the keys bound to controls do and in which order,
// whether a window takes input, what a screen reader's activation does and
// which controls take presses, and which modal window or box a press on a
// blocked window brings back.
#pragma once

#include <string_view>

#include "app/frame.h"
#include "app/loaded_window.h"

namespace frame {

// Whether `w` takes the user's input now: it is alive and enabled, no
// task-modal message box is up and no fatal error has been reported.
bool TakesInput(const LoadedWindow& w);

// The left button going down (`down`) or up on `control` of `w` (any kind),
// at (x, y) from the control's top-left corner, with the key state `keys` (a
// sum of KeyState values), while the window takes input: on a hyperlink box
// the button going down opens its address (LinkState::Press) and nothing is
// raised; on any other control it raises left button pressed or released.
// The second press of a quick double click is not a press: the
// implementation delivers nothing for it. A release goes to the control
// under the pointer, wherever the press was.
void MouseButton(LoadedWindow& w, std::string_view control, bool down, int x, int y, int keys);

// Whether a press on a control of a window of `window` can do anything: a
// hyperlink box with an address, or a control whose left button a handler
// binds or a key stands for. (A platform may give such a control a larger
// target, and tells screen readers it can be activated.)
bool Pressable(const WindowDef& window, const ControlDef& def);

// A screen reader's activation of `control` of `w` (its default action): a
// press and a release at the middle of the control, with no key held, when
// it is pressable, shown and enabled. Carried out from the loop, after the
// messages already waiting, never within the screen reader's own call.
void Activate(LoadedWindow& w, std::string_view control);

// A menu item of `w` chosen: raises selected on it while the window takes
// input.
void SelectMenuItem(LoadedWindow& w, std::string_view item);

// Where a key lies on the keyboard, as far as the frame's decisions go: one
// of the ten keys of the digit row, one of the keypad's ten digit keys
// (whatever Num Lock), another key, or a key whose place the platform did
// not tell.
enum class KeyPlace : unsigned char { Unknown, DigitRow, Keypad, Other };

// A key going down or up in a window of the program.
struct KeyStroke {
  bool escape = false;
  // The key's place, and on the digit row or the keypad the digit its
  // place stands for (the digit row's keys are 1 to 9 and then 0 from the
  // left, whatever a layout prints on them).
  KeyPlace place = KeyPlace::Unknown;
  int digit = 0;
  // The character the keyboard layout gives the key without Shift, as the
  // platform tells it: a letter as its capital, ' ' for Space, a digit or
  // another printable character; 0 for a key that gives none.
  char layoutCharacter = 0;
  bool down = true;
  // A repeat of a key held down (the key was already down).
  bool repeat = false;
  // Ctrl, Shift and Alt held (a sum of KeyState values).
  int keys = 0;
  // An edit box of the window has the focus: it takes the typing.
  bool editBoxFocused = false;
};

// The character bindings name ('0' to '9', 'A' to 'Z', ' ') that `key`
// stands for, or 0: the keys of the digit row and the keypad's digit keys
// by their place, whatever the layout prints on them (a French keyboard's
// "&" key is 1); a letter and Space by the layout's character; a key whose
// place is unknown by its layout's character, digits too.
char BindingCharacter(const KeyStroke& key);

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
