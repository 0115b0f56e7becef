// The controls of a live window over their child windows (controls.cpp).
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

#include <memory>
#include <optional>
#include <string>

#include "app/controls.h"
#include "app/link.h"
#include "app/win32/pictures.h"

namespace frame::win32 {

class Win32Window;

// One control of a live window: its child window, its place in the
// definition's pixels (96 dots per inch) and what its kind draws from.
struct Part : std::enable_shared_from_this<Part> {
  Part(Win32Window& w, const ControlDef& d) : window(&w), def(d) {}
  Win32Window* window;  // null once the window has gone
  const ControlDef& def;
  HWND hwnd = nullptr;
  int width = 0, height = 0;  // the place stays as defined
  // A label or a link: its caption, as stored and as drawn.
  GbText caption;
  std::wstring text;
  std::optional<int> points;  // set by a handler; else the stored height
  HFONT font = nullptr;
  // A hyperlink box.
  std::unique_ptr<LinkState> link;
  // A picture box.
  StretchedPicture picture;

  ~Part();
  RECT Rect() const;  // in the window's client area, in device pixels
  bool Shown() const;
  // The label's font at its window's dots per inch, made again.
  void MakeFont();
};

// The control `hwnd` is the child window of, or null.
Part* PartOf(HWND hwnd);

// Makes the child window of a part, below `above` in the stacking order
// (null: at the top), with its stored settings; an edit box defined hidden
// gets its window only when it is shown (hidden_edit_boxes.h).
bool CreatePartWindow(Part& part, HWND parent, HWND above);
// Makes the child window of a part now, as CreatePartWindow describes.
bool MakeChildWindow(Part& part, HWND parent, HWND above);
// The control of the frame over a part, for the handlers.
std::unique_ptr<ControlBase> MakeControl(const std::string& windowName, const std::shared_ptr<Part>& part);

}  // namespace frame::win32
