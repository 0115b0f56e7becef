// What a driver offers the frame's conformance suite (frame_conformance.h):
// the few things a scenario does to, or asks of, one implementation of the
// frame. Everything else a scenario does is the frame's own: LoadWindow,
// FindWindow, RequestDestroy, ShowMessageBox, the controls' properties, and
// the log the test windows' handlers write (test_windows.h).
//
// A driver delivers input through the implementation's REAL input path, the
// way the system hands it to the program (Qt: QTest events on the native
// window; Win32: SendInput and posted key messages), so that the
// implementation finds the window, the control and the key state itself
// and hands them to app/input.h. A platform with no input path of its own
// (the fake one) calls app/input.h as an implementation would.
//
// Every action returns once the messages it brings have been taken, as the
// program's loop would take them; waits wait for a state, never for a
// length of time. Points are in a window's client area, in the
// definition's pixels (the driver scales them to the device's).
//
// A new implementation gets a driver of these members and instantiates the
// suite with it (see fake_test.cpp, qt_test.cpp, win32_test.cpp).
#pragma once

#include <concepts>
#include <functional>
#include <string_view>

#include "app/frame.h"

namespace conformance {

// Keys held down during an input (a sum). Ctrl, Shift and Alt are the
// frame's key state (frame::KeyState); the logo key (Windows, Meta) is none.
enum Held : int {
  kNoKey = 0,
  kCtrlHeld = frame::kCtrl,
  kShiftHeld = frame::kShift,
  kAltHeld = frame::kAlt,
  kLogoHeld = 8,
};

// The keys scenarios strike: Esc, and the characters bindings name ('0' to
// '9', 'A' to 'Z', ' ' for Space; a letter types its small letter into an
// edit box).
inline constexpr char kEsc = '\x1b';

// A key going down, repeating while held (the system's auto-repeat, as the
// platform marks it) or going up; or a quick tap: down and up both on
// their way before the program takes either.
enum class KeyMove { Down, Repeat, Up, Tap };

// A case of a scenario a platform genuinely cannot run, named as the
// scenario names it, and why. A driver lists them, if any, in
//   static constexpr LeftOut kLeftOut[] = {{"case", "reason"}};
// and the scenario leaves them out, saying so in the test's output.
struct LeftOut {
  std::string_view scenarioCase;
  std::string_view reason;
};

template <typename D>
concept Driver = requires(D d, frame::Window& w, std::string_view name, int x, int y, int held, char key, KeyMove move,
                          bool on, std::function<void()> call) {
  // ---- Messages ----
  // Takes every message waiting, as the frame's loop does.
  d.TakeMessages();
  // Runs `call` from the frame's loop once the messages already queued have
  // been taken: inside the modal wait that starts next.
  d.Soon(call);

  // ---- Pointer ----
  // The left button going down or up at (x, y) of `w` with the keys `held`.
  d.Press(w, x, y, held);
  d.Release(w, x, y, held);
  // A quick double click there: down, up, down, up.
  d.DoubleClick(w, x, y);

  // ---- Keyboard ----
  // A key in `w` with the keys `held`: to the control with the focus when
  // it is one of `w`'s, else to the window.
  d.Key(w, key, move, held);
  // Gives the keyboard focus to the control `name` of `w` (empty: to the
  // window itself, no control).
  d.Focus(w, name);

  // ---- The desktop and the system ----
  // The menu item `name` of `w` chosen.
  d.ChooseMenuItem(w, name);
  // The desktop asks `w` to close (its close button).
  d.RequestClose(w);
  // The desktop activates `w` (its taskbar entry chosen, say), minimises it,
  // or enables or disables it (as another program could).
  d.Activate(w);
  d.Minimise(w);
  d.SetEnabled(w, on);
  // Runs `show`, which shows a message box; while the box is up `whileUp`
  // runs, then the box is answered with OK.
  d.WithBoxUp(call, call);

  // ---- What is on screen ----
  { d.Shown(w) } -> std::same_as<bool>;
  { d.Enabled(w) } -> std::same_as<bool>;
  { d.Minimised(w) } -> std::same_as<bool>;
  // `w` is the active window (has the keyboard).
  { d.Active(w) } -> std::same_as<bool>;
  // The message box that is up is the active window.
  { d.BoxActive() } -> std::same_as<bool>;
  // The control's own native window or widget is on screen.
  { d.ControlShown(w, name) } -> std::same_as<bool>;
  // Runs `call` at the moment the native window of `w` is destroyed.
  d.WhenGone(w, call);

  // Checks, after each scenario, that it left the platform as it found it
  // (no button held down).
  d.Finish();
};

}  // namespace conformance
