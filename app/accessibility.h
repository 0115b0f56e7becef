// What the controls are to assistive technology such as a screen reader:
// their roles, names, checked and visited states, the order they are read
// in, and what a changed caption announces. Each implementation hands these
// to its platform's accessibility interface. (A screen reader's activation
// of a control is input.h's Activate.)
#pragma once

#include <cstddef>
#include <vector>

#include "app/controls.h"
#include "app/frame.h"

namespace frame {

class LoadedWindow;

// The role a control shows: its definition's, or for ByKind a label's
// Label and a hyperlink box's Link (an edit box keeps ByKind, its kind
// being its role; so does a picture box another control names, and one
// that nothing names is decoration: None).
AccessibleRole RoleOf(const ControlDef& def);

// Whether a control shown as a check box is checked while its caption is
// `caption`.
bool CheckedWith(const ControlDef& def, const GbText& caption);

// What a control's caption `caption` reads as: a label's as drawn (without
// its mnemonic marks), a hyperlink box's as shown (its address when the
// caption is empty); nothing for an edit box or a picture box.
GbText ReadCaption(const ControlDef& def, const GbText& caption);

// A control's name: the read caption of the control of its window that
// names it (a check box named by the caption beside it), else its own.
GbText AccessibleName(const LoadedWindow& window, const ControlBase& control);

// Whether a control shows the visited state: a hyperlink box whose latest
// open succeeded.
bool Visited(const ControlBase& control);

// The order a screen reader reads a window's controls in, as indices into
// its definition's controls: by lines from the top, a line holding the
// controls whose middles lie within 12 pixels of its first one's, and
// from the left within a line (definition order where they tie). Every
// control is listed; those whose role is None are kept from the reader.
std::vector<std::size_t> ReadingOrder(const WindowDef& def);

// What a caption change announces: the control's new name (unless another
// control names it), its checked state, and the new names of the controls
// it names. Nothing when the caption is the same or the control is kept
// from assistive technology.
struct CaptionNews {
  bool name = false;
  bool checked = false;
  std::vector<const ControlBase*> renamed;
};
CaptionNews CaptionChange(const LoadedWindow& window, const ControlBase& control, const GbText& before,
                          const GbText& after);

}  // namespace frame
