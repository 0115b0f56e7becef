// Handing web addresses to the desktop's browser (the shell's "open"), one
// policy for every implementation: each supplies the two ways it has
// (Platform::OpenWithShell, Platform::OpenWithBrowser).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace frame::shell {

// Told once whether an open succeeded.
using Done = std::function<void(bool succeeded)>;

// The window command the shell is given with an address: show-normal for
// the link labels, the plain show command for a hyperlink box.
enum class Show { Normal, Plain };

// How an address is opened: the shell's "open" with the show-normal
// command alone (a link label), or the shell's "open" with the plain show
// command and, when the shell refuses, the browser the platform has
// registered for web pages (a hyperlink box).
enum class Way { Shell, ShellThenBrowser };

// An address without a scheme is taken as an http address.
std::string QualifyAddress(std::string_view address);

// Opens an address through the platform without waiting. `done`, if given,
// is told whether it succeeded, later or at once; an empty address, or no
// platform, fails at once.
void OpenAddress(std::string_view address, Done done = {}, Way way = Way::Shell);

}  // namespace frame::shell
