// The faces the program draws with, and a stored font as Qt's font.
#pragma once

#include <QFont>

#include <optional>

#include "app/frame.h"

namespace frame {

// Declares the faces the program draws with to the toolkit, once fontconfig
// has been set up: the built-in faces, the Song face for "宋体", the sans
// face for the default GUI font; any number of calls.
void InstallFonts();

// The stored font as a Qt font: "宋体" goes through the substitution the
// frame sets up; a missing font means the default GUI font.
QFont ToQFont(const std::optional<Font>& font);

}  // namespace frame
