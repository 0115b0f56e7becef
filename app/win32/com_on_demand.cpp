#include "app/win32/com_on_demand.h"

#include <objbase.h>

namespace frame::win32 {
namespace {

bool comStarted = false;

}  // namespace

bool EnsureCom() {
  if (!comStarted) comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  return comStarted;
}

void StopCom() {
  if (comStarted) CoUninitialize();
  comStarted = false;
}

}  // namespace frame::win32
