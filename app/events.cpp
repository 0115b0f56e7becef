#include "app/events.h"

#include <memory>
#include <new>
#include <string>

namespace frame {
namespace {

bool dead = false;
int held = 0;  // HeldEvents alive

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

}  // namespace

bool Dead() { return dead; }
void SetDead(bool d) { dead = d; }

HeldEvents::HeldEvents() { ++held; }
HeldEvents::~HeldEvents() { --held; }

void Raise(LoadedWindow& w, std::string_view source, Event event, const EventArgs& args) {
  if (dead || held > 0) return;
  for (const HandlerEntry& h : w.Definition().handlers) {
    if (h.event != event || h.source != source) continue;
    if (h.run) RunHandler(w, h.run, args);
    return;
  }
}

EventArgs MouseArguments(int x, int y, int keys) {
  return EventArgs{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), keys};
}

bool TakesInput(const LoadedWindow& w) { return !dead && w.Alive() && w.Native()->Enabled(); }

bool EscCloses(const WindowDef& def, int keys) { return keys == 0 && def.escCloses; }

const KeyBinding* BindingOf(const WindowDef& def, char key, int keys, bool editBoxFocused) {
  if (keys != 0 || editBoxFocused) return nullptr;
  for (const KeyBinding& b : def.keys)
    if (b.key == key) return &b;
  return nullptr;
}

void PressBoundKey(LoadedWindow& w, const KeyBinding& binding, bool pressed) {
  if (!TakesInput(w)) return;
  const auto& control = static_cast<ControlBase&>(w[binding.control]);
  if (!control.Visible() || !control.Definition().enabled) return;
  Raise(w, binding.control, pressed ? Event::LeftPressed : Event::LeftReleased, EventArgs{});
}

}  // namespace frame
