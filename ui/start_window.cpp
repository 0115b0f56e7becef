// The game's start window: its main window.
#include "app/frame.h"
#include "ui/main/main_window.h"

const frame::WindowDef& frame::StartWindow() { return ui::MainWindowDefinition(); }
