// Handing addresses to the shell: ShellExecuteW's "open", and the browser
// the system has registered for the address's scheme, started directly.
// The shell's libraries are loaded on the first open, not with the program.
#include "app/win32/shell.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <string>
#include <utility>

#include "app/win32/com_on_demand.h"
#include "app/win32/dlls_on_demand.h"
#include "app/win32/platform.h"
#include "app/win32/text.h"

namespace frame::win32 {
namespace {

bool ShellExecuteOpen(const std::wstring& address, int show) {
  // Looked up on the first call only, as a static; a null result makes every open report failure.
  static auto* execute = SystemFunction<decltype(ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
  if (execute == nullptr) return false;
  EnsureCom();  // the shell's handlers may be COM objects
  const auto result = reinterpret_cast<INT_PTR>(execute(nullptr, L"open", address.c_str(), nullptr, nullptr, show));
  return result > 32;  // 32 and below are the shell's errors
}

bool StartRegisteredBrowser(const std::wstring& address) {
  const std::size_t colon = address.find(L':');
  if (colon == std::wstring::npos || colon == 0) return false;
  const std::wstring scheme = address.substr(0, colon);
  static auto* query = SystemFunction<decltype(AssocQueryStringW)>(L"shlwapi.dll", "AssocQueryStringW");
  if (query == nullptr) return false;
  EnsureCom();
  wchar_t program[MAX_PATH * 2];
  DWORD size = MAX_PATH * 2;
  // With ASSOCF_NOTRUNCATE, a path longer than the buffer fails the query instead of coming back
  // cut short.
  if (FAILED(query(ASSOCF_NOTRUNCATE, ASSOCSTR_EXECUTABLE, scheme.c_str(), L"open", program, &size))) return false;
  // The program and the address are each quoted so that spaces in either stay one argument.
  // CreateProcessW may write into the command line, hence the mutable copy.
  std::wstring command = L"\"" + std::wstring(program) + L"\" \"" + address + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  // The browser is not waited on, so both handles are closed at once.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// The replaceable opener starts as ShellExecuteOpen, and SetShellOpen swaps it.
ShellOpen& Shell() {
  static ShellOpen open = ShellExecuteOpen;
  return open;
}

BrowserOpen& Browser() {
  static BrowserOpen open = StartRegisteredBrowser;
  return open;
}

}  // namespace

// An empty function restores the shell's own opener rather than leaving nothing to call.
void SetShellOpen(ShellOpen open) { Shell() = open ? std::move(open) : ShellOpen(ShellExecuteOpen); }

bool OpenWithShell(const std::wstring& address, int show) { return Shell()(address, show); }

void SetBrowserOpen(BrowserOpen open) { Browser() = open ? std::move(open) : BrowserOpen(StartRegisteredBrowser); }

bool OpenWithRegisteredBrowser(const std::wstring& address) { return Browser()(address); }

// ---- The platform's part ----

void Win32Platform::OpenWithShell(const std::string& address, shell::Show show, shell::Done done) {
  // Show::Normal maps to SW_SHOWNORMAL and any other value to SW_SHOW. `done` gets the result
  // before this returns.
  const bool opened = win32::OpenWithShell(WideFromUtf8(address),
                                           show == shell::Show::Normal ? SW_SHOWNORMAL : SW_SHOW);
  if (done) done(opened);
}

void Win32Platform::OpenWithBrowser(const std::string& address, shell::Done done) {
  const bool opened = OpenWithRegisteredBrowser(WideFromUtf8(address));
  if (done) done(opened);
}

}  // namespace frame::win32
