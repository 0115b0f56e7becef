// Opening an address on a Linux desktop: the desktop's own opener, and the
// browsers the system has registered, each tried in turn.
#pragma once

#include <string>
#include <vector>

#include "app/qt/shell.h"

namespace frame::shell {

using Commands = std::vector<std::vector<std::string>>;

// The shell's "open" of `url` on a Linux desktop: the desktop's opener,
// xdg-open.
Commands ShellCommands(const std::string& url);
// The browsers registered for web pages, in the order they are tried: the
// system's (x-www-browser), then each command of $BROWSER (a
// colon-separated list; "%s" marks where the address goes, else it is the
// last argument).
Commands BrowserCommands(const std::string& url);

// Runs the first of `commands` that succeeds, each started through `launch`
// only once the one before has failed; `done`, if given, is told whether
// one of them succeeded.
void OpenWithCommands(Commands commands, Launcher launch, Done done);

}  // namespace frame::shell
