// The frame's decisions on the user's input, and the raising of events
// through the handler tables.
#include "app/input.h"

#include <memory>
#include <new>
#include <string>

#include "app/internal.h"

namespace frame {
namespace {

bool dead = false;
int held = 0;            // HeldEvents alive
int taskModalBoxes = 0;  // TaskModalBox alive

// Runs a handler; a failed allocation that escapes it is a fatal error.
void RunHandler(LoadedWindow& w, const Handler& run, const EventArgs& args) {
  const auto keep = LiveWindow(&w);  // the record outlives its own handler
  try {
    run(w, args);
  } catch (const AllocationFailure& e) {
    FatalError(Gb("分配 " + std::to_string(e.bytes) + " 字节内存失败!"), 0);
  } catch (const std::bad_alloc&) {
    FatalError(Gb("分配 0 字节内存失败!"), 0);
  }
}

// Whether Esc pressed with the key state `keys` closes a window of `def`:
// without Ctrl, Shift or Alt, where the Esc setting is on.
bool EscCloses(const WindowDef& def, int keys) { return keys == 0 && def.escCloses; }

// The binding of the key with character `key` in a window of `def`, pressed
// with the key state `keys`; null when the key is bound to nothing, a
// modifier is held, or an edit box has the focus.
const KeyBinding* BindingOf(const WindowDef& def, char key, int keys, bool editBoxFocused) {
  if (key == 0 || keys != 0 || editBoxFocused) return nullptr;
  for (const KeyBinding& b : def.keys)
    if (b.key == key) return &b;
  return nullptr;
}

}  // namespace

namespace internal {

void SetDead(bool d) { dead = d; }

HeldEvents::HeldEvents() { ++held; }
HeldEvents::~HeldEvents() { --held; }

TaskModalBox::TaskModalBox() { ++taskModalBoxes; }
TaskModalBox::~TaskModalBox() { --taskModalBoxes; }
bool TaskModalBox::Up() { return taskModalBoxes > 0; }

void Raise(LoadedWindow& w, std::string_view source, Event event, const EventArgs& args) {
  if (dead || held > 0) return;
  for (const HandlerEntry& h : w.Definition().handlers) {
    if (h.event != event || h.source != source) continue;
    if (h.run) RunHandler(w, h.run, args);
    return;
  }
}

}  // namespace internal

bool Dead() { return dead; }

bool TakesInput(const LoadedWindow& w) { return !dead && taskModalBoxes == 0 && w.Alive() && w.Native()->Enabled(); }

void MouseButton(LoadedWindow& w, std::string_view control, bool down, int x, int y, int keys) {
  if (!TakesInput(w)) return;
  internal::Raise(w, control, down ? Event::LeftPressed : Event::LeftReleased,
                  EventArgs{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), keys});
}

void SelectMenuItem(LoadedWindow& w, std::string_view item) {
  if (TakesInput(w)) internal::Raise(w, item, Event::Selected);
}

bool KeyClaimed(const LoadedWindow& w, const KeyStroke& key) {
  const WindowDef& def = w.Definition();
  if (key.escape) return key.down && EscCloses(def, key.keys);
  return BindingOf(def, key.character, key.keys, key.editBoxFocused) != nullptr;
}

bool KeyInput(LoadedWindow& w, const KeyStroke& key) {
  if (!KeyClaimed(w, key)) return false;
  const WindowDef& def = w.Definition();
  if (key.escape) {
    Close(w);
    return true;
  }
  const KeyBinding* binding = BindingOf(def, key.character, key.keys, key.editBoxFocused);
  if (key.repeat || !TakesInput(w)) return true;
  const auto& control = static_cast<ControlBase&>(w[binding->control]);
  if (!control.Visible() || !control.Definition().enabled) return true;
  internal::Raise(w, binding->control, key.down ? Event::LeftPressed : Event::LeftReleased, EventArgs{});
  return true;
}

void BringBackModal(const LoadedWindow& pressed) {
  if (dead) return;
  if (taskModalBoxes > 0) {
    if (Platform* platform = CurrentPlatform()) platform->BringBackBox();
    return;
  }
  if (!pressed.Alive() || pressed.Native()->Enabled()) return;
  LoadedWindow* modal = internal::ModalWindow();
  if (modal == nullptr || modal == &pressed || !modal->Alive()) return;
  modal->Native()->Restore();
}

}  // namespace frame
