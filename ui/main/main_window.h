// The game's main window: its definition, its handlers and the names of its
// controls.
#pragma once

#include <string_view>

#include "app/frame.h"
#include "dice/kinds.h"

namespace ui {

// The main window's controls and menu items by name. Those the dice read
// and write (the face-list boxes, the result labels, the kind markers) are
// named with the kinds in dice/kinds.h.
namespace main_window {
using namespace dice::main_window;
inline constexpr std::string_view kRollButton = "透明按钮";
inline constexpr std::string_view kBlogLink = "透明标签3";
inline constexpr std::string_view kForumLink = "透明标签6";
inline constexpr std::string_view kHint = "透明标签5";
inline constexpr std::string_view kLogo = "图片框1";
// The captions beside the markers.
inline constexpr std::string_view kIntimateCaption = "透明标签1";
inline constexpr std::string_view kChoresCaption = "透明";
inline constexpr std::string_view kOutingCaption = "透明标签2";
inline constexpr std::string_view kQuarrelCaption = "透明标签4";
// The menu items.
inline constexpr std::string_view kAboutItem = "关于";
inline constexpr std::string_view kExitItem = "退出";
inline constexpr std::string_view kNotesItem = "更新说明";
inline constexpr std::string_view kUsageItem = "使用说明";
}  // namespace main_window

const frame::WindowDef& MainWindowDefinition();

// The About message, lines joined by CR LF.
frame::GbText AboutText();

// Marks the chosen kind, shows its result labels and makes it the current kind.
void SelectKind(frame::Window& w, int kind);

}  // namespace ui
