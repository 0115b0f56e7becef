// The shell's "open" and the registered browser (shell.cpp): starting the
// programs that open addresses, as children of the program whose exit the
// event loop reports. Which programs they are is browsers.h's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"

namespace frame::shell {

// Starts `program` with `args` (no shell involved) without waiting, and
// tells `done` once whether it exited with status 0: later, from the event
// loop, or at once when the program cannot be started.
using Launcher = std::function<void(const std::string& program, const std::vector<std::string>& args, Done done)>;

// How programs are started: by default as child processes; tests record
// launches instead of starting browsers. An empty function restores the
// child processes.
void SetLauncher(Launcher launcher);
const Launcher& CurrentLauncher();

}  // namespace frame::shell
