/*
 * Derives a hyperlink box's caption colour and shown text, and turns hovers and presses into state
 * changes that call the redraw callback. A press's outcome arrives later and reaches the state
 * only through a weak pointer and a press count.
 */
#include "app/link.h"

#include <utility>

#include "app/shell.h"

namespace frame {

Rgb LinkState::Colour() const {
  if (hovered_) return def_.overColour;
  return opened_ ? def_.openedColour : def_.colour;
}

GbText LinkState::Shown(const GbText& caption) const { return caption.empty() ? GbText(def_.address) : caption; }

bool LinkState::SetHovered(bool hovered) {
  if (hovered == hovered_) return false;
  const Rgb before = Colour();
  hovered_ = hovered;
  if (Colour() == before) return false;
  if (redraw_) redraw_();
  return true;
}

void LinkState::Press() {
  if (def_.address.empty()) return;
  const unsigned press = ++presses_;
  std::weak_ptr<LinkState*> alive = self_;
  shell::OpenAddress(
      def_.address,
      [alive, press](bool succeeded) {
        const std::shared_ptr<LinkState*> self = alive.lock();
        // The window went, or a later press decides.
        if (self == nullptr || press != (*self)->presses_) return;
        LinkState& state = **self;
        state.opened_ = succeeded;
        if (state.redraw_) state.redraw_();
      },
      shell::Way::ShellThenBrowser);
}

}  // namespace frame
