// The live windows and what happens to them: loading (plain and modal),
// the requested and the closing destruction, and the program's end when the
// last window has gone.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/input.h"
#include "app/internal.h"
#include "app/loaded_window.h"
#include "app/platform.h"

namespace frame {
namespace {

std::vector<std::shared_ptr<LoadedWindow>>& Live() {
  static std::vector<std::shared_ptr<LoadedWindow>> live;
  return live;
}

bool mainLoopStarted = false;

// The windows whose modal waits are running, innermost last.
std::vector<LoadedWindow*>& ModalWaits() {
  static std::vector<LoadedWindow*> waits;
  return waits;
}

using internal::WindowLife;

Platform& ThePlatform() {
  Platform* p = CurrentPlatform();
  if (p == nullptr) FatalError(Gb("没有可以显示窗口的界面"), 0);
  return *p;
}

// Destroys a window now: it gives back what it disabled and goes, and the
// last window to go brings the quit request once the main loop runs.
void DestroyNow(const std::shared_ptr<LoadedWindow>& w) {
  if (!w->Alive()) return;
  WindowLife::Destroy(*w);
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), w), live.end());
  if (live.empty() && mainLoopStarted)
    ThePlatform().Post([] {
      if (Live().empty()) ThePlatform().Quit(0);
    });
}

// The private message that carries out a destruction: after a close always,
// after RequestDestroy only while the destruction is still pending.
void PostDestroy(const std::shared_ptr<LoadedWindow>& w, bool fromClose) {
  ThePlatform().Post([w, fromClose] {
    if (fromClose || w->DestroyPending()) DestroyNow(w);
  });
}

}  // namespace

LoadedWindow* internal::ModalWindow() { return ModalWaits().empty() ? nullptr : ModalWaits().back(); }

const std::vector<std::shared_ptr<LoadedWindow>>& LiveWindows() { return Live(); }

std::shared_ptr<LoadedWindow> LiveWindow(const Window* window) {
  // By address: a Window that is not a live window of the frame may be any
  // object, or one already gone.
  for (const auto& w : Live())
    if (w.get() == window && w->Alive()) return w;
  return nullptr;
}

Window* FindWindow(std::string_view name) {
  for (const auto& w : Live())
    if (w->Definition().name == name && w->Alive()) return w.get();
  return nullptr;
}

bool LoadWindow(const WindowDef& def, Window* owner, bool modal) {
  const std::shared_ptr<LoadedWindow> ownerWindow = LiveWindow(owner);
  if (owner != nullptr && ownerWindow == nullptr) return false;

  // A definition has at most one live window.
  for (const auto& existing : Live()) {
    if (existing->Definition().name != def.name) continue;
    if (!existing->DestroyPending()) {
      NativeWindow& native = *existing->Native();
      if (native.Minimised()) native.Restore();
      else native.Activate();
      return true;
    }
    DestroyNow(std::shared_ptr<LoadedWindow>(existing));
    break;
  }

  auto w = std::make_shared<LoadedWindow>(def);
  {
    const internal::HeldEvents held;
    const WindowRole role{.taskbarEntry = !modal && def.showInTaskbar, .modal = modal, .belongsTo = ownerWindow.get()};
    if (!WindowLife::Build(*w, ThePlatform(), role)) return false;
  }
  Live().push_back(w);
  internal::Raise(*w, "", Event::Created);
  if (!w->Alive()) return true;
  w->Native()->Show();

  if (modal) {
    WindowLife::DisableOthers(*w, Live());
    // The wait ends when this window has been destroyed; a modal window
    // opened from inside it runs its own wait within this one.
    ModalWaits().push_back(w.get());
    struct EndWait {
      ~EndWait() { ModalWaits().pop_back(); }
    } endWait;
    ThePlatform().RunUntil([w] { return !w->Alive(); });
  }
  return true;
}

void RequestDestroy(Window& window) {
  const auto w = LiveWindow(&window);
  if (w == nullptr) return;
  WindowLife::SetDestroyPending(*w, true);
  PostDestroy(w, false);
}

void Close(LoadedWindow& window) {
  const auto w = LiveWindow(&window);
  if (w == nullptr || !TakesInput(*w)) return;
  if (w->Modal()) WindowLife::ReEnable(*w);
  w->Native()->Hide();
  PostDestroy(w, true);
}

int RunStartWindow(const WindowDef& start) {
  if (!LoadWindow(start, nullptr, false)) FatalError(Gb("无法创建启动窗口"), 0);
  mainLoopStarted = true;
  if (Live().empty()) return 0;
  return ThePlatform().RunMainLoop();
}

void DestroyAllWindows() {
  mainLoopStarted = false;
  for (const auto& w : std::vector(Live())) DestroyNow(w);
}

}  // namespace frame
