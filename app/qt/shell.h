// Starting the programs that open addresses, as children of the program
// whose exit the event loop reports.
#pragma once

#include "app/qt/browsers.h"

namespace frame::shell {

// How programs are started: by default as child processes; tests record
// launches instead of starting browsers. An empty function restores the
// child processes.
void SetLauncher(Launcher launcher);
const Launcher& CurrentLauncher();

}  // namespace frame::shell
