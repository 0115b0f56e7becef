// A hyperlink box's state and what it shows, for every implementation: the
// colour of its caption, the text it shows, and what a press does (it opens
// the address, the shell first and the registered browser after, and takes
// the opened colour only when one of them succeeded).
#pragma once

#include <functional>
#include <memory>

#include "app/frame.h"

namespace frame {

class LinkState {
 public:
  explicit LinkState(const ControlDef& def) : def_(def) {}
  LinkState(const LinkState&) = delete;
  LinkState& operator=(const LinkState&) = delete;

  // The caption's colour: the over-colour while the pointer is over the
  // box, else the opened colour once an open has succeeded, else the
  // normal colour.
  Rgb Colour() const;
  // The text the box shows for `caption`: the address when it is empty.
  GbText Shown(const GbText& caption) const;

  bool Hovered() const { return hovered_; }
  bool Opened() const { return opened_; }
  // The pointer came over the box or left it; true when the colour changed.
  bool SetHovered(bool hovered);

  // A press of the left button (not the second press of a double click):
  // with an address, opens it without waiting. `changed` is called once the
  // outcome of this press is known and the opened state follows it, if it
  // is still the latest press and the state still lives (later, or at once
  // when the platform knows at once). Without an address nothing happens.
  void Press(std::function<void()> changed);

 private:
  const ControlDef& def_;
  bool hovered_ = false;
  bool opened_ = false;
  unsigned presses_ = 0;  // tells the latest press's outcome from earlier ones
  std::shared_ptr<LinkState*> self_ = std::make_shared<LinkState*>(this);  // gone with the state
};

}  // namespace frame
