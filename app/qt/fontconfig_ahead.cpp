// Fontconfig set up on the second core. The toolkit finds its faces through
// fontconfig, whose set-up (its configuration and the cache of every
// installed face) runs here while the toolkit connects to the display, and
// without the forty-odd templates fontconfig ships, which FcInit parses only
// to describe them to tools that list them. That takes some 22 million
// instructions off the GUI thread, and the set-up costs 1.5 million where
// FcInit's costs 22.5 million (docs/performance.md).
#include "app/qt/fontconfig_ahead.h"

#include <future>

#include <fontconfig/fontconfig.h>

namespace frame {
namespace {

// Fontconfig's set-up, when Run has started it on another thread.
std::future<void> fontconfigAhead;

}  // namespace

// Every configuration file fontconfig ships as a template (some forty) is
// parsed by FcInit only to describe them to tools that list them; that is
// most of FcInit's time.
FcConfig* LoadFontconfig() {
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return nullptr;
  bool made = FcConfigParseAndLoad(config, nullptr, FcTrue);
  if (made) {
    FcStrList* caches = FcConfigGetCacheDirs(config);
    made = caches != nullptr && FcStrListNext(caches) != nullptr;
    if (caches != nullptr) FcStrListDone(caches);
  }
  made = made && FcConfigBuildFonts(config);
  if (made) return config;
  FcConfigDestroy(config);
  return nullptr;
}

namespace {

// Fontconfig's set-up, as FcInit would make it when LoadFontconfig cannot.
void SetUpFontconfig() {
  FcConfig* config = LoadFontconfig();
  // The current configuration holds a reference of its own, which the
  // toolkit gives up at its end, as it does FcInit's.
  const bool current = config != nullptr && FcConfigSetCurrent(config);
  if (config != nullptr) FcConfigDestroy(config);
  if (!current) FcInit();
}

}  // namespace

void SetUpFontconfigAhead() { fontconfigAhead = std::async(std::launch::async, SetUpFontconfig); }

void WaitForFontconfigAhead() {
  if (fontconfigAhead.valid()) fontconfigAhead.get();
}

}  // namespace frame
