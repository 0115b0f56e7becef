// The program's texts (code page 936) as Qt's strings and back.
#pragma once

#include <QString>

#include "app/frame.h"

namespace frame {

QString ToQString(const GbText& text);
GbText FromQString(const QString& text);
// A text for a Qt box: CR LF becomes a plain line break.
QString DisplayText(const GbText& text);

}  // namespace frame
