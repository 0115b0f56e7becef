/*
 * Places a window's outer rectangle on screen and converts between outer size and client area by
 * the frame metrics.
 */
#include "app/geometry.h"

namespace frame {

Point Centred(int width, int height, int screenWidth, int screenHeight) {
  return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

Point StartPosition(const WindowDef& def, int width, int height, int screenWidth, int screenHeight) {
  return def.centred ? Centred(width, height, screenWidth, screenHeight) : Point{def.left, def.top};
}

Size ClientSize(Size outer, const FrameMetrics& frame) {
  // Default metrics, no menu bar: outer 400 x 300 gives client 394 x 271.
  return {outer.width - 2 * frame.border, outer.height - 2 * frame.border - frame.caption - frame.menuBar};
}

Size OuterSize(Size client, const FrameMetrics& frame) {
  return {client.width + 2 * frame.border, client.height + 2 * frame.border + frame.caption + frame.menuBar};
}

}  // namespace frame
