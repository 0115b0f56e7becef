#include "app/win32/wic_without_com.h"

#include "app/win32/com_on_demand.h"

// The imaging factory without COM: exported by windowscodecs.dll (Vista
// and later) though not declared by the SDK's headers; it is what the
// factory's class object itself calls.
extern "C" HRESULT WINAPI WICCreateImagingFactory_Proxy(UINT version, IWICImagingFactory** factory);

namespace frame::win32 {

bool MakeImagingFactory(IWICImagingFactory** factory) {
  // The factory directly: starting COM for it would cost the first paint a
  // fifth of a second under Wine. Through COM only should that fail.
  return SUCCEEDED(WICCreateImagingFactory_Proxy(WINCODEC_SDK_VERSION, factory)) ||
         (EnsureCom() && SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                                    __uuidof(IWICImagingFactory), reinterpret_cast<void**>(factory))));
}

}  // namespace frame::win32
