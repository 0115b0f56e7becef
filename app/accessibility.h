// What the controls are to assistive technology such as a screen reader:
// their roles, names and checked states, and what a changed caption
// announces. Each implementation hands these to its platform's
// accessibility interface.
#pragma once

#include <vector>

#include "app/controls.h"
#include "app/frame.h"

namespace frame {

class LoadedWindow;

// The role a control shows: its definition's, or for ByKind a label's
// Label and a hyperlink box's Link (an edit box and a picture box keep
// ByKind: their kinds are their roles).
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
