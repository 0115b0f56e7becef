// What the frame must say to or ask of the X server itself, beyond what Qt
// says: keeping a window out of the taskbar, how a held key repeats, whether
// a key is down, and the window manager's frame arriving. The only file that includes X11 headers;
// on other platforms (Wayland, offscreen) each does nothing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QMargins>
#include <QWindow>

#include <memory>

namespace frame::x11 {

// Whether the program's windows are on an X server.
bool Running();

// Asks the window manager to keep `window` (not yet shown) out of the
// taskbar and, when `modal`, to treat it as modal for the window it is
// transient for (the focus goes to it rather than to that window). Qt would
// give the modal hint for a window with Qt's own modality, but Qt then
// drops a press on the window it blocks before the frame sees it, and that
// press is what brings a minimised modal window back where no window
// manager does.
void KeepOffTaskbar(QWindow* window, bool modal);

// Asks the X server to send a held key's repeats as presses alone, without
// the release before each (XKB's detectable auto-repeat). Otherwise a repeat
// comes as a release and a press, which only the key's state at the server
// tells from a real release. The answer is read the first time Granted is
// called, so asking costs the start-up no wait for the server.
class RepeatWithoutRelease {
 public:
  RepeatWithoutRelease();
  ~RepeatWithoutRelease();
  RepeatWithoutRelease(const RepeatWithoutRelease&) = delete;
  RepeatWithoutRelease& operator=(const RepeatWithoutRelease&) = delete;

  // Whether the server does.
  bool Granted();

 private:
  void* connection_ = nullptr;                 // null once answered, or off X
  unsigned int useExtension_ = 0, flags_ = 0;  // the requests' sequence numbers
  bool granted_ = false;
};

// Whether the key with X key code `code` is down now.
bool KeyDown(quint32 code);

// The event posted to a window of the program once the window manager has
// published a new frame for it (its _NET_FRAME_EXTENTS).
QEvent::Type FrameChanged();

// The frame the window manager has put round `window`, as it publishes it in
// the window's _NET_FRAME_EXTENTS; null until it has (and without a window
// manager). The toolkit's own frame margins read the window tree when that
// property is missing, and while the window manager is still building the
// frame that gives margins that are not the frame's: a window centred by
// them stays off centre.
QMargins PublishedFrame(QWindow* window);

// Watches the X server's events for new frames while the returned filter
// lives; null when the program does not run on an X server. The atoms the
// frame uses are asked for here, so that their answers are in by the time
// the first window needs them.
std::unique_ptr<QAbstractNativeEventFilter> WatchFrames();

}  // namespace frame::x11
