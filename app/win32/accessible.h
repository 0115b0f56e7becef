// What the controls show to assistive technology (accessible.cpp).
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

#include <string>

#include "app/codepage.h"

namespace frame {
class ControlBase;
}  // namespace frame

namespace frame::win32 {

struct Part;

// The answer to WM_GETOBJECT for a control's window.
LRESULT AccessibleObject(Part& part, WPARAM w, LPARAM l);
// The answer to WM_GETOBJECT for a top-level window of the program: its
// client area's children in the frame's reading order.
LRESULT WindowAccessibleObject(HWND window, WPARAM w, LPARAM l);
// The frame's control over a part, or null once its window has gone.
const ControlBase* ControlOf(const Part& part);
// The name, role and state a control shows to assistive technology, and
// whether it has a default action (a press and a release).
std::wstring AccessibleName(const Part& part);
long AccessibleRoleOf(const Part& part);
long AccessibleStateOf(const Part& part, long standard);
bool Pressable(const Part& part);
// What a label's or link's caption is to assistive technology, and the
// events that announce a change.
void CaptionChanged(Part& part, const GbText& before);

}  // namespace frame::win32
