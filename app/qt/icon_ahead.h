// The window icon decoded ahead, on the second core (icon_ahead.cpp).
#pragma once

#include <QImage>

#include <optional>
#include <vector>

namespace frame {

// Starts decoding the window icon on another thread; TakeIconAhead waits
// for it and takes its sizes, or nothing if it was not started (or has been
// taken).
void DecodeIconAhead();
std::optional<std::vector<QImage>> TakeIconAhead();

}  // namespace frame
