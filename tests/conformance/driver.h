// What a driver offers the frame's conformance suite (frame_conformance.h):
// the few things a scenario does to, or asks of, one implementation of the
// frame. Everything else a scenario does is the frame's own: LoadWindow,
// FindWindow, RequestDestroy, ShowMessageBox, the controls' properties, and
// the log the test windows' handlers write (test_windows.h).
//
// A driver delivers input through the implementation's REAL input path, the
// way the system hands it to the program (Qt: QTest events on the native
// window; Win32: SendInput and posted key messages; the page: a mouse's and
// a keyboard's DOM events on the elements under the point or with the
// focus), so that the implementation finds the window, the control and the
// key state itself and hands them to app/input.h. A platform with no input path of its own
// (the fake one) calls app/input.h as an implementation would.
//
// Every action returns once the messages it brings have been taken, as the
// program's loop would take them; waits wait for a state, never for a
// length of time. Points are in a window's client area, in the
// definition's pixels (the driver scales them to the device's).
//
// A new implementation gets a driver of these members and instantiates the
// suite with it (see fake_test.cpp, qt_test.cpp, win32_test.cpp,
// web_test.cpp).
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame.h"
#include "app/look.h"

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

// A key by its place on the keyboard, named as a browser's KeyboardEvent.code
// names it ("Digit1", "Numpad1", "KeyA", "Space"), struck with the French
// (AZERTY) layout: the digit row gives "&", "é" ... without Shift, and the
// keys of a US keyboard's A and Q give "q" and "a". The keypad's keys give
// their digits with Num Lock on, else what they move (End, Page Up ...).
struct FrenchKey {
  std::string_view code;
  bool numLock = true;
};

// A control's picture as drawn, in device pixels, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<frame::Rgb> pixels;
  frame::Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// What a screen reader gets of one control: its role ("label", "check
// box", "link", "push button", "text box", "image"), its name and its
// checked and visited states.
struct Read {
  std::string role;
  std::string name;  // UTF-8
  bool checked = false;
  bool visited = false;
  friend bool operator==(const Read&, const Read&) = default;
};

// What a message box showed: its title and text (UTF-8, line breaks as
// "\n"), whether it has an error icon, how many buttons, and whether it
// stays above every window.
struct SeenBox {
  std::string title, text;
  bool errorIcon = false;
  int buttons = 0;
  bool onTop = false;
};

// How a box is answered: its OK button, Enter, Esc, its close button, or
// taken away without an answer.
enum class Answer { Ok, Enter, Esc, CloseButton, None };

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
                          bool on, std::function<void()> call, FrenchKey french, Answer answer) {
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
  // The pointer moves to (x, y) of `w`, no button down.
  d.Hover(w, x, y);

  // ---- Keyboard ----
  // A key in `w` with the keys `held`: to the control with the focus when
  // it is one of `w`'s, else to the window.
  d.Key(w, key, move, held);
  // A key on the French layout in `w`, as Key.
  d.Key(w, french, move, held);
  // Gives the keyboard focus to the control `name` of `w` (empty: to the
  // window itself, no control).
  d.Focus(w, name);
  // The caret of the edit box `name` goes to the end of its content and
  // the view with it, as a player's Ctrl+End takes them.
  d.CaretToEnd(w, name);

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
  // runs, then the box is answered with OK, or as `answer` says.
  d.WithBoxUp(call, call);
  d.WithBoxUp(call, call, answer);
  // A screen reader activates the control `name` of `w` (its default
  // action).
  d.ActivateForScreenReader(w, name);

  // ---- Opening addresses ----
  // Whether the system's opener and the registered browser succeed from
  // now on (both do at first).
  d.OpenersSucceed(on, on);
  // What reached the system since the scenario began, in order: "shell
  // ADDRESS" for its opener, "browser ADDRESS" for the registered browser.
  { d.Opened() } -> std::same_as<std::vector<std::string>>;

  // ---- What is on screen ----
  { d.Shown(w) } -> std::same_as<bool>;
  { d.Enabled(w) } -> std::same_as<bool>;
  { d.Minimised(w) } -> std::same_as<bool>;
  // `w` is the active window (has the keyboard).
  { d.Active(w) } -> std::same_as<bool>;
  // The message box that is up is the active window.
  { d.BoxActive() } -> std::same_as<bool>;
  // The message box that is up, as shown.
  { d.BoxUp() } -> std::same_as<SeenBox>;
  // The box that is up is wide enough for its caption to show its whole
  // title.
  { d.BoxTitleWhole() } -> std::same_as<bool>;
  // The control's own native window or widget is on screen.
  { d.ControlShown(w, name) } -> std::same_as<bool>;
  // Runs `call` at the moment the native window of `w` is destroyed.
  d.WhenGone(w, call);
  // The control's picture as drawn, and the face colour of dialogs.
  { d.Drawn(w, name) } -> std::same_as<Picture>;
  { d.FaceColour() } -> std::same_as<frame::Rgb>;
  // The pointer's shape at (x, y) of `w`.
  { d.CursorAt(w, x, y) } -> std::same_as<frame::PointerShape>;
  // The default GUI font's size in points, as the platform gives it.
  { d.GuiFontPoints() } -> std::same_as<int>;
  // The edit box's caret (characters before it) and the first line in its
  // view (0 for the first).
  { d.Caret(w, name) } -> std::same_as<int>;
  { d.TopLine(w, name) } -> std::same_as<int>;
  // What a screen reader reads of the client area of `w`, in its order: the
  // controls it is given and shown, less those with nothing to read (a
  // label with an empty caption).
  { d.ScreenReader(w) } -> std::same_as<std::vector<Read>>;

  // Checks, after each scenario, that it left the platform as it found it
  // (no button held down).
  d.Finish();
};

}  // namespace conformance
