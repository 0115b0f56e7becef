/*
 * Starts COM apartment-threaded on the calling thread through ole32 looked up at first need, and
 * stops it only if that start succeeded. A failed start leaves the flag false, so each later
 * EnsureCom tries again.
 */
#include "app/win32/com_on_demand.h"

#include <objbase.h>

#include "app/win32/dlls_on_demand.h"

namespace frame::win32 {
namespace {

bool comStarted = false;

}  // namespace

bool EnsureCom() {
  if (comStarted) return true;
  // ole32 itself is loaded here, not with the program.
  static auto* initialise = SystemFunction<decltype(CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
  // The lookup happens once, being static; a missing ole32 function reads as failure.
  comStarted = initialise != nullptr &&
               SUCCEEDED(initialise(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  return comStarted;
}

void StopCom() {
  if (comStarted)
    if (auto* uninitialise = SystemFunction<decltype(CoUninitialize)>(L"ole32.dll", "CoUninitialize")) uninitialise();
  comStarted = false;
}

}  // namespace frame::win32
