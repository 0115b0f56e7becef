// Handing web addresses to the desktop's browser (the shell's "open"), one
// policy for every implementation: each supplies the two ways it has
// (Platform::OpenWithShell, Platform::OpenWithBrowser). Only web addresses
// are opened: http, https and mailto.
#pragma once

#include <functional>
#include <optional>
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

// The full web address `address` stands for, or none when it is not a web
// address. A web address is an http or https address with a host, or a
// mailto address; a bare host name, with a port and a path if any
// ("example.com", "example.com:8080/a/b"), is an http address. Anything
// else is not: another scheme ("javascript:", "file:", "ftp:"), a path, a
// bare address with "://" in it, spaces or control characters anywhere.
std::optional<std::string> WebAddress(std::string_view address);

// Opens an address through the platform without waiting. `done`, if given,
// is told whether it succeeded, later or at once. An address that is not a
// web address is refused: nothing is opened, a line on stderr names it, and
// it fails at once; so do an empty address (none at all, quietly) and any
// address without a platform.
void OpenAddress(std::string_view address, Done done = {}, Way way = Way::Shell);

}  // namespace frame::shell
