// The window icon decoded ahead, on the second core, while the fonts are set
// up and the first window is built; the window takes it when it is first
// shown. The toolkit's image reader loads its image plugins the first time it
// reads a picture; done here on another thread, that spares the GUI thread
// the loading when the style reads its own icons (the menu bar's). Together
// that takes some 4.4 million instructions off the GUI thread
// (docs/performance.md).
#include "app/qt/icon_ahead.h"

#include <future>

#include "app/qt/window.h"

namespace frame {
namespace {

// The icon's sizes, when Run has started decoding them on another thread.
std::future<std::vector<QImage>> iconAhead;

}  // namespace

void DecodeIconAhead() { iconAhead = std::async(std::launch::async, DecodeWindowIcon); }

std::optional<std::vector<QImage>> TakeIconAhead() {
  if (!iconAhead.valid()) return std::nullopt;
  return iconAhead.get();
}

}  // namespace frame
