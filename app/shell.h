// Handing web addresses to the desktop's browser (the shell's "open").
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace frame::shell {

// Told once whether an open succeeded.
using Done = std::function<void(bool succeeded)>;

// An address without a scheme is taken as an http address.
std::string QualifyAddress(std::string_view address);

// Opens an address through the platform without waiting. `done`, if given,
// is told whether it succeeded, later or at once; an empty address, or no
// platform, fails at once.
void OpenAddress(std::string_view address, Done done = {});

}  // namespace frame::shell
