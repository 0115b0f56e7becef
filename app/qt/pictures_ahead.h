// The first window's pictures decoded ahead, on the second core, while the
// window is built (pictures_ahead.cpp).
#pragma once

#include <QImage>
#include <QSize>

#include <optional>
#include <string>

#include "app/frame.h"

namespace frame {

// The first window's pictures (its background and picture boxes), decoded
// and resized on a worker thread while the rest of the window is built, for
// the screen's device pixel ratio `ratio`: StretchedPicture takes them from
// there at the first paint, the same pixels it would make itself. Where the
// client area's height still waits on the menu bar, the worker waits for
// the client area (PictureSizeKnown); a picture made for another size or
// ratio is dropped.
void DecodePicturesAhead(const WindowDef& def, qreal ratio);
// The size, in device-independent pixels, a picture of DecodePicturesAhead
// is shown at, once it is known.
void PictureSizeKnown(const std::string& resourcePath, QSize size);
// The picture made ahead for `resourcePath`, once the worker has finished
// it, if it was made for this size, ratio and smoothing; nothing otherwise.
// Either way it is no longer held.
std::optional<QImage> TakePictureAhead(const std::string& resourcePath, QSize size, qreal ratio, bool smooth);
// Ends the worker and drops what nobody took.
void DropPicturesAhead();

}  // namespace frame
