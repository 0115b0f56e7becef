// Edit boxes defined hidden, made only when needed (hidden_edit_boxes.cpp).
#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "app/frame.h"
#include "app/qt/controls.h"

namespace frame {

// The control of an edit box, whose widget it makes in `client` when the
// box first needs one: at once for a box defined visible or with a content
// its document would change, else when it is shown or given such a content.
std::unique_ptr<QtControl> MakeEditControl(const std::string& windowName, const ControlDef& def, QWidget* client);

}  // namespace frame
