// The frame's decisions on the user's input, and the raising of events
// through the handler tables.
#include "app/input.h"

#include <memory>
#include <new>
#include <string>

#include "app/internal.h"
#include "app/link.h"

namespace frame {
namespace {

// True once a fatal error has been reported; Raise and TakesInput check it, and BringBackModal
// does nothing.
bool dead = false;
// Counters, so nested holders or boxes keep events or input blocked until the last is destroyed.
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

// The binding of `key` in a window of `def`; null when the key is bound to
// nothing, a modifier is held, or an edit box has the focus.
const KeyBinding* BindingOf(const WindowDef& def, const KeyStroke& key) {
  const char c = BindingCharacter(key);
  if (c == 0 || key.keys != 0 || key.editBoxFocused) return nullptr;
  for (const KeyBinding& b : def.keys)
    if (b.key == c) return &b;
  return nullptr;
}

bool Letter(char c) { return c >= 'A' && c <= 'Z'; }
bool DigitCharacter(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace internal {

void SetDead(bool d) { dead = d; }

HeldEvents::HeldEvents() { ++held; }
HeldEvents::~HeldEvents() { --held; }

TaskModalBox::TaskModalBox() { ++taskModalBoxes; }
TaskModalBox::~TaskModalBox() { --taskModalBoxes; }
bool TaskModalBox::Up() { return taskModalBoxes > 0; }

void Raise(LoadedWindow& w, std::string_view source, Event event, const EventArgs& args) {
  // An event raised while held or dead is dropped, not queued for later.
  if (dead || held > 0) return;
  for (const HandlerEntry& h : w.Definition().handlers) {
    // Only the first row matching both event and source counts; a matching row with an empty
    // handler still ends the search.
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
  // A hyperlink box raises no button events: the press opens its link and the release is
  // swallowed.
  if (const ControlBase* c = w.Find(control); c != nullptr && c->Definition().kind == ControlKind::HyperlinkBox) {
    if (LinkState* link = c->Link(); link != nullptr && down) link->Press();
    return;
  }
  // Coordinates are cast to 16 bits, so a negative offset wraps: x = -1 arrives as 65535.
  internal::Raise(w, control, down ? Event::LeftPressed : Event::LeftReleased,
                  EventArgs{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), keys});
}

bool Pressable(const WindowDef& window, const ControlDef& def) {
  // A hyperlink box is pressable by its address alone; handlers or key bindings on it do not
  // count.
  if (def.kind == ControlKind::HyperlinkBox) return !def.address.empty();
  for (const HandlerEntry& h : window.handlers)
    if (h.source == def.name && (h.event == Event::LeftPressed || h.event == Event::LeftReleased)) return true;
  for (const KeyBinding& k : window.keys)
    if (k.control == def.name) return true;
  return false;
}

void Activate(LoadedWindow& w, std::string_view control) {
  Platform* platform = CurrentPlatform();
  if (platform == nullptr) return;
  // The task runs later, when w may be gone, so the window is held through LiveWindow and
  // rechecked inside.
  platform->Post([window = LiveWindow(&w), name = std::string(control)] {
    if (window == nullptr || !window->Alive()) return;
    const ControlBase* c = window->Find(name);
    if (c == nullptr || !c->Visible() || !c->Definition().enabled || !Pressable(window->Definition(), c->Definition()))
      return;
    const int x = c->Width() / 2, y = c->Height() / 2;
    // Through MouseButton, TakesInput is checked when the task runs, and a hyperlink box opens its
    // address.
    MouseButton(*window, name, true, x, y, 0);
    MouseButton(*window, name, false, x, y, 0);
  });
}

void SelectMenuItem(LoadedWindow& w, std::string_view item) {
  if (TakesInput(w)) internal::Raise(w, item, Event::Selected);
}

char BindingCharacter(const KeyStroke& key) {
  const char c = key.layoutCharacter;
  switch (key.place) {
    case KeyPlace::DigitRow:
    case KeyPlace::Keypad:
      // The digit comes from the key's place, not the layout; a digit outside 0 to 9 binds
      // nothing.
      return key.digit >= 0 && key.digit <= 9 ? static_cast<char>('0' + key.digit) : 0;
    case KeyPlace::Other:
      // Elsewhere on the keyboard a digit character binds nothing, so a layout's 1 on another key
      // is ignored.
      return Letter(c) || c == ' ' ? c : 0;
    case KeyPlace::Unknown:
      break;
  }
  return Letter(c) || DigitCharacter(c) || c == ' ' ? c : 0;
}

bool KeyClaimed(const LoadedWindow& w, const KeyStroke& key) {
  const WindowDef& def = w.Definition();
  // An Esc stroke never falls through to the bindings.
  if (key.escape) return key.down && EscCloses(def, key.keys);
  return BindingOf(def, key) != nullptr;
}

bool KeyInput(LoadedWindow& w, const KeyStroke& key) {
  if (!KeyClaimed(w, key)) return false;
  const WindowDef& def = w.Definition();
  if (key.escape) {
    Close(w);
    return true;
  }
  const KeyBinding* binding = BindingOf(def, key);
  // A repeat or a blocked window still consumes the key, so it never reaches the controls.
  if (key.repeat || !TakesInput(w)) return true;
  const auto& control = static_cast<ControlBase&>(w[binding->control]);
  if (!control.Visible() || !control.Definition().enabled) return true;
  // Raised directly, not through MouseButton, so a bound hyperlink box gets button events rather
  // than opening its address.
  internal::Raise(w, binding->control, key.down ? Event::LeftPressed : Event::LeftReleased, EventArgs{});
  return true;
}

void BringBackModal(const LoadedWindow& pressed) {
  if (dead) return;
  if (taskModalBoxes > 0) {
    if (Platform* platform = CurrentPlatform()) platform->BringBackBox();
    return;
  }
  // Only a disabled window points to a modal wait; an enabled one refuses input for other reasons.
  if (!pressed.Alive() || pressed.Native()->Enabled()) return;
  LoadedWindow* modal = internal::ModalWindow();
  if (modal == nullptr || modal == &pressed || !modal->Alive()) return;
  modal->Native()->Restore();
}

}  // namespace frame
