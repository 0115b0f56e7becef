// The files built into the program: the pictures, the long texts and the
// faces, compiled into this library.
#include "app/qt/resources.h"

#include <QFile>
#include <QString>

#include "app/qt/platform.h"

// The resources (resources/resources.qrc, and the faces cmake/fonts.cmake
// cuts) are compiled into this static library; naming their initialisers here
// links them into every program that starts the frame. Q_INIT_RESOURCE must
// be used outside any namespace.
static void RegisterResources() {
  Q_INIT_RESOURCE(resources);
  Q_INIT_RESOURCE(fonts);
}

namespace frame {

void EnsureResources() {
  static const bool registered = (RegisterResources(), true);
  (void)registered;
}

std::optional<std::string> QtPlatform::ReadResource(std::string_view path) {
  EnsureResources();
  QFile file(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}

}  // namespace frame
