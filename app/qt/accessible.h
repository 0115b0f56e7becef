// What the frame's windows show to assistive technology (accessible.cpp).
#pragma once

#include <QAccessible>

#include <functional>

#include "app/frame.h"

namespace frame {

class QtControl;

// Shows the windows' controls to assistive technology as their definitions
// say; any number of calls.
void InstallAccessibility();

// Announces to assistive technology that a control's caption was `before`
// and has changed: its name, a check box's checked state, and the names of
// the controls it names.
void CaptionChanged(const QtControl& control, const GbText& before);

// Sees each accessibility event the frame raises before the platform's
// bridge gets it (which takes them only while assistive technology is
// listening); an empty one sees nothing.
using AccessibilityWatcher = std::function<void(QAccessibleEvent&)>;
void WatchAccessibility(AccessibilityWatcher watcher);

}  // namespace frame
