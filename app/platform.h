// What an implementation of the frame supplies: native windows, the event
// loop and its messages, message boxes, the fatal-error report, the built-in
// resources and the two ways it has to open an address. Everything else the
// frame does (the live windows, loading, modal waits, destruction, the
// program's end, the handlers, fatal errors, and every decision on input,
// looks and opening) is shared and lives beside this file; it calls the
// platform through this interface and nothing else.
//
// The implementation fills in Platform and NativeWindow, makes one control
// object per control definition (a ControlBase, controls.h), installs itself
// with SetPlatform, hands the user's input to the shared code through
// input.h, and draws as look.h, link.h, geometry.h and accessibility.h say
// (an edit box as controls.h says).
// Every call happens on the one GUI thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame.h"
#include "app/shell.h"

namespace frame {

class ControlBase;
class LoadedWindow;

// The native top-level window of a loaded window. The frame owns it through
// its LoadedWindow; destroying the object destroys the native window and
// its controls at once, raising no event of the program.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  // The first show: shown, above the program's other windows and active.
  virtual void Show() = 0;
  // Makes it the active window.
  virtual void Activate() = 0;
  virtual bool Minimised() const = 0;
  // Brings it back, whatever minimised or hid it (the desktop, the system,
  // a key): shown normally, in front and active.
  virtual void Restore() = 0;
  virtual bool Enabled() const = 0;
  // A disabled window takes no mouse or keyboard input.
  virtual void SetEnabled(bool enabled) = 0;
  // Takes it off the screen, before it is destroyed.
  virtual void Hide() = 0;
};

// How a window is to be made, beyond its definition.
struct WindowRole {
  // A window of its own in the taskbar. Without: it keeps out of the taskbar
  // and stays enabled when the program's other windows are disabled.
  bool taskbarEntry = true;
  // Loaded modally: the desktop may be told it is modal for the window it
  // belongs to.
  bool modal = false;
  // The window it belongs to, for the desktop to place it over: the owner
  // given to LoadWindow; null lets the platform choose (the program's
  // window in front).
  const LoadedWindow* belongsTo = nullptr;
};

// A window made hidden, with its controls.
struct NativeParts {
  std::unique_ptr<NativeWindow> window;  // null: it could not be made
  // One per control definition, in definition order, each built from that
  // definition and named by it.
  std::vector<std::unique_ptr<ControlBase>> controls;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // ---- Windows ----

  // Makes the window of `window`'s definition, hidden: frame, caption
  // buttons, title and icon as its settings say, its outer rectangle at
  // StartPosition (loaded_window.h), its menu bar (each leaf item raises
  // selected under its name), and its controls in definition order, the
  // first on top of the stacking order, each shown (without activation) or
  // hidden and enabled or disabled as its definition says. Raises nothing.
  virtual NativeParts MakeWindow(LoadedWindow& window, const WindowRole& role) = 0;

  // ---- The event loop ----

  // Runs the main loop until Quit; returns the status Quit was given.
  virtual int RunMainLoop() = 0;
  // Runs a nested loop, taking and dispatching messages, until `done`
  // holds. `done` only turns true when the frame destroys a native window,
  // so the loop need only look at it again after a window has gone (or
  // after every message). A quit request met meanwhile stays for the main
  // loop.
  virtual void RunUntil(const std::function<bool()>& done) = 0;
  // Posts a private message: `call` runs from the loop once the messages
  // already queued have been taken, never from within Post.
  virtual void Post(std::function<void()> call) = 0;
  // Ends the main loop with `status` once it next takes its messages.
  virtual void Quit(int status) = 0;

  // ---- Boxes ----

  // A message box without owner, titled `title`: `text` (CR LF line
  // breaks), one OK button, an error icon with kIconError; task-modal (every
  // window of the program disabled while it is up) unless kSystemModal asks
  // for one above every window that disables none. A box is at least as wide
  // as its caption needs to show the whole title. Returns once dismissed:
  // kOkButton when OK was chosen (Enter, Esc and the close button choose it
  // too), else kNoButton.
  virtual int ShowMessageBox(const GbText& text, int style, const GbText& title) = 0;
  // Brings the task-modal message box that is up back: shown normally, in
  // front and active.
  virtual void BringBackBox() = 0;
  // The fatal-error report: a box titled `title`, with an error icon and one
  // OK button, not task-modal, showing `text`, as wide as a message box for
  // its title; returns once it is dismissed. The frame runs no handler from
  // the moment it is called.
  virtual void ShowFatalReport(const GbText& text, const GbText& title) = 0;

  // ---- Fonts ----

  // The default GUI font's character height in pixels at 96 dots per inch
  // (negative: without internal leading, as stored fonts give it).
  virtual int GuiFontHeight() const = 0;

  // ---- Files built into the program, and the shell ----

  // The bytes of a built-in resource (":/texts/usage.txt"), or none.
  virtual std::optional<std::string> ReadResource(std::string_view path) = 0;
  // The shell's "open" on a full address (with its scheme), with the window
  // command `show`, without waiting; `done` is told once, later or at once,
  // whether it succeeded.
  virtual void OpenWithShell(const std::string& address, shell::Show show, shell::Done done) = 0;
  // Hands a full address directly to the browser the platform has
  // registered for web pages, without waiting; `done` as above. A platform
  // without such a registry fails at once.
  virtual void OpenWithBrowser(const std::string& address, shell::Done done) = 0;
};

// Installs the platform the frame runs on (null: none, as before start-up
// and after shut-down). It clears the state a fatal error leaves.
void SetPlatform(Platform* platform);
// The platform installed, or null.
Platform* CurrentPlatform();

// Loads `start` (a fatal error when it cannot be made) and runs the main
// loop until the last window has gone; returns the exit status. The
// platform's Run calls it once its toolkit is ready.
int RunStartWindow(const WindowDef& start);

// Destroys every window still loaded; the main loop counts as not started
// again. For the platform's shut-down.
void DestroyAllWindows();

}  // namespace frame
