// Handing web addresses to the desktop's browser.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace frame::shell {

// Told once whether a launch succeeded: the program started and exited
// with status 0.
using Done = std::function<void(bool succeeded)>;

// Starts `program` with `args` (no shell involved) without waiting for it,
// and calls `done` once the outcome is known: later, from the event loop,
// or at once when the program cannot be started.
using Launcher =
    std::function<void(const std::string& program, const std::vector<std::string>& args, Done done)>;

// Replaces the launcher (tests record launches instead of starting browsers).
// An empty function restores the real one.
void SetLauncher(Launcher launcher);

// An address without a scheme is taken as an http address.
std::string QualifyAddress(std::string_view address);

// Opens an address without waiting: the desktop's own opener first, then
// the browser the system has registered (x-www-browser, then each command
// of $BROWSER), each tried only once the one before has failed. `done`, if
// given, is told whether one of them succeeded; an empty address fails at
// once.
void OpenAddress(std::string_view address, Done done = {});

}  // namespace frame::shell
