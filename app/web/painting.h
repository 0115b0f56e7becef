// How the page draws each control: a label's caption with its font, colour,
// alignment and text passes (app/look.h), a hyperlink box in its state's
// colour (app/link.h), a text box, and the window's background.
#pragma once

#include "app/frame.h"
#include "app/geometry.h"
#include "app/link.h"

namespace frame::web {

// A label's style, its font at a character height of `pixels` (0: the
// stored one).
void PaintLabel(int window, int index, const ControlDef& def, int pixels);
// A hyperlink box's style, its caption in the colour of `state`.
void PaintLink(int window, int index, const ControlDef& def, const LinkState& state);
// A text box's style.
void PaintEditBox(int window, int index, const ControlDef& def);
// The client area's background: the picture stretched to it, else the face
// colour.
void PaintBackground(int window, const WindowDef& def, Size client);

}  // namespace frame::web
