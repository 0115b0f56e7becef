// The program's texts (code page 936, line breaks as CR LF) as Qt's strings
// and back.
#include "app/qt/text.h"

#include "app/codepage.h"

namespace frame {

QString ToQString(const GbText& text) { return QString::fromStdString(Utf8(text)); }

GbText FromQString(const QString& text) { return Gb(text.toStdString()); }

QString DisplayText(const GbText& text) {
  QString s = ToQString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

}  // namespace frame
