/*
 * Holds what all control kinds share: the fatal errors for a property a kind lacks and for an
 * unknown kind, removal of mnemonic marks from captions, and conversions between pixel heights and
 * point sizes.
 */
#include "app/controls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/platform.h"

namespace frame {

void ControlBase::Lacks(const char* property) const {
  FatalError(Gb("窗口 " + windowName_ + " 的控件 " + def_.name + " 没有属性 " + property), 0);
}

void UnknownControlKind(const std::string& windowName, const ControlDef& def) {
  FatalError(Gb("窗口 " + windowName + " 的控件 " + def.name + " 的种类未知"), 0);
}

GbText WithoutMnemonic(const GbText& caption) {
  // "&" (0x26) is never the second byte of a two-byte character.
  GbText text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // An "&" followed by a byte is dropped and that byte kept: "&File" gives "File" and "a&&b"
    // gives "a&b"; a final "&" stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

int InitialFontSize(const ControlDef& def) {
  if (def.font) return PointsOfHeight(def.font->height);
  const Platform* platform = CurrentPlatform();
  // Without a platform and without a stored font, the size is 0.
  return platform != nullptr ? PointsOfHeight(platform->GuiFontHeight()) : 0;
}

// The sign is dropped, so heights of -16 and 16 both give 12 points.
int PointsOfHeight(int height) { return static_cast<int>(std::lround(std::abs(height) * 72.0 / 96.0)); }

// Never below 1 pixel: 12 points at 96 dpi give 16, and 0 points give 1.
int PixelsOfPoints(int points, double dpi) { return std::max(1, static_cast<int>(std::lround(points * dpi / 72.0))); }

}  // namespace frame
