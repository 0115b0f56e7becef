// The two information windows: usage instructions and update notes.
#pragma once

#include <string_view>

#include "app/frame.h"

namespace ui {

// The information windows' controls by name (each window has its own
// 编辑框1; only the usage window has the link).
namespace info_window {
inline constexpr std::string_view kTextBox = "编辑框1";
inline constexpr std::string_view kFeedbackLink = "超级链接框1";
}  // namespace info_window

const frame::WindowDef& UsageWindowDefinition();
const frame::WindowDef& NotesWindowDefinition();

}  // namespace ui
