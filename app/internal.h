// The frame's own: what the files of app/ share among themselves and with
// their tests. No implementation includes it; they go through platform.h,
// input.h and the headers beside them.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/frame.h"
#include "app/loaded_window.h"
#include "app/platform.h"

namespace frame::internal {

// Raises `event` from `source` (empty: the window itself; else a control's
// or a menu item's name) on `w`: runs the handler its table binds to it, if
// any. Nothing runs after a fatal error, nor while events are held back. A
// failed allocation that escapes the handler is the fatal error
// "分配 n 字节内存失败!".
void Raise(LoadedWindow& w, std::string_view source, Event event, const EventArgs& args = {});

// A fatal error has been reported (or, false, not: as after SetPlatform).
void SetDead(bool dead);

// Holds events back while it lives: no handler runs.
class HeldEvents {
 public:
  HeldEvents();
  ~HeldEvents();
  HeldEvents(const HeldEvents&) = delete;
  HeldEvents& operator=(const HeldEvents&) = delete;
};

// Counts a task-modal message box while it lives: no window of the program
// takes input meanwhile.
class TaskModalBox {
 public:
  TaskModalBox();
  ~TaskModalBox();
  TaskModalBox(const TaskModalBox&) = delete;
  TaskModalBox& operator=(const TaskModalBox&) = delete;
  static bool Up();
};

// The innermost modal window whose wait is running, or null.
LoadedWindow* ModalWindow();

// The life of a live window, as loading and destruction carry it out.
class WindowLife {
 public:
  // Makes the native window, hidden, with its controls. False when the
  // platform could not make it.
  static bool Build(LoadedWindow& w, Platform& platform, const WindowRole& role);
  // Marks `w` modal and disables every other live window, recording each
  // with its enabled state from before, in the order disabled.
  static void DisableOthers(LoadedWindow& w, const std::vector<std::shared_ptr<LoadedWindow>>& live);
  // Gives the windows DisableOthers disabled their recorded state back.
  static void ReEnable(LoadedWindow& w);
  static void SetDestroyPending(LoadedWindow& w, bool pending) { w.destroyPending_ = pending; }
  // Destroys the native window now: the pending mark cleared, the windows
  // it disabled re-enabled, then the native window and its controls gone.
  static void Destroy(LoadedWindow& w);
};

}  // namespace frame::internal
