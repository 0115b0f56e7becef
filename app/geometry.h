// Where windows go and how big their parts are: the start position of a
// window's outer rectangle, and its client area from its outer size (window
// definitions give outer sizes, frame and caption and menu bar included).
#pragma once

#include "app/frame.h"

namespace frame {

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Where a rectangle of `width` x `height` lies when centred on a screen of
// `screenWidth` x `screenHeight` (each division truncating towards zero).
Point Centred(int width, int height, int screenWidth, int screenHeight);
// Where a window's outer rectangle of `width` x `height` starts: centred on
// the screen when its definition says so, else at the stored left and top.
Point StartPosition(const WindowDef& def, int width, int height, int screenWidth, int screenHeight);

// The frame round a window's client area, in the definition's pixels: a
// border on each side, a caption above, and the menu bar (0 without one)
// between the caption and the client area.
struct FrameMetrics {
  int border = 3;
  int caption = 23;
  int menuBar = 0;
};

// The client area of a window of outer size `outer` in the frame `frame`,
// and the outer size round a client area.
Size ClientSize(Size outer, const FrameMetrics& frame);
Size OuterSize(Size client, const FrameMetrics& frame);

}  // namespace frame
