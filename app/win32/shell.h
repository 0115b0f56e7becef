// Handing addresses to the shell: ShellExecuteW's "open", and the browser
// the system has registered for the address's scheme, started directly.
#pragma once

#include <functional>
#include <string>

namespace frame::win32 {

// How the program hands an address to the shell: ShellExecuteW's "open"
// with a show command; true when the shell reports success (a result above
// 32). Tests put a recorder in its place; an empty one restores the shell.
using ShellOpen = std::function<bool(const std::wstring& address, int show)>;
void SetShellOpen(ShellOpen open);
bool OpenWithShell(const std::wstring& address, int show);
// Hands the address directly to the browser registered for web pages (the
// executable of the address's scheme's "open" verb); true when it started.
using BrowserOpen = std::function<bool(const std::wstring& address)>;
void SetBrowserOpen(BrowserOpen open);
bool OpenWithRegisteredBrowser(const std::wstring& address);

}  // namespace frame::win32
