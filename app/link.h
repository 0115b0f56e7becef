// A hyperlink box's state and what it shows, for every implementation: the
// colour of its caption, the text it shows, and what a press does (it opens
// the address, the shell first and the registered browser after, and takes
// the opened colour only when one of them succeeded). How the box is drawn
// is look.h's LinkLayout; when a press reaches it is input.h's MouseButton.
#pragma once

#include <functional>
#include <memory>

#include "app/frame.h"

namespace frame {

class LinkState {
 public:
  // `redraw` draws the box again, in its new colour; called whenever the
  // colour changes.
  LinkState(const ControlDef& def, std::function<void()> redraw) : def_(def), redraw_(std::move(redraw)) {}
  LinkState(const LinkState&) = delete;
  LinkState& operator=(const LinkState&) = delete;

  // The caption's colour: the over-colour while the pointer is over the
  // box, else the opened colour once an open has succeeded, else the
  // normal colour.
  Rgb Colour() const;
  // The text the box shows for `caption`: the address when it is empty.
  GbText Shown(const GbText& caption) const;

  bool Hovered() const { return hovered_; }
  // Whether the latest open succeeded: the box shows the opened colour, and
  // a screen reader hears a visited link.
  bool Opened() const { return opened_; }
  // The pointer came over the box or left it; redraws it when the colour
  // changed, and says whether it did.
  bool SetHovered(bool hovered);

  // Opens the address without waiting; once the outcome of this press is
  // known (later, or at once when the platform knows at once) the opened
  // state follows it and the box is redrawn, if it is still the latest
  // press and the state still lives. Without an address nothing happens.
  // (MouseButton decides when a press comes here.)
  void Press();

 private:
  const ControlDef& def_;
  std::function<void()> redraw_;
  bool hovered_ = false;
  bool opened_ = false;
  unsigned presses_ = 0;  // tells the latest press's outcome from earlier ones
  std::shared_ptr<LinkState*> self_ = std::make_shared<LinkState*>(this);  // gone with the state
};

}  // namespace frame
