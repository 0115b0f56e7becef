// Start-up and shut-down: Run, the toolkit's set-up for the program with the
// platform installed, and the final clean-up. What the start-up does ahead on
// the second core is called here by name: SetUpFontconfigAhead,
// DecodeIconAhead, DecodePicturesAhead.
#include "app/qt/start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <cstdio>
#include <memory>

#include "app/platform.h"
#include "app/qt/accessible.h"
#include "app/qt/fontconfig_ahead.h"
#include "app/qt/fonts.h"
#include "app/qt/icon_ahead.h"
#include "app/qt/pictures_ahead.h"
#include "app/qt/platform.h"
#include "app/qt/qt_messages.h"
#include "app/qt/resources.h"

namespace frame {

int Run(int argc, char** argv, const WindowDef& start) {
  HandleQtMessages();
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() && qgetenv("DISPLAY").isEmpty() && qgetenv("WAYLAND_DISPLAY").isEmpty()) {
    std::fprintf(stderr, "dorvessa: cannot open a window: no display is set (DISPLAY is empty)\n");
    return 1;
  }
  // Fontconfig's set-up (its configuration and the cache of every installed
  // face), which the toolkit uses, runs on a second core while the toolkit
  // connects to the display.
  SetUpFontconfigAhead();
  PlatformStarting();
  QApplication app(argc, argv);
  PlatformStarted();
  // The icon and the pictures of the first window are decoded on a second
  // core while the fonts are set up and the window is built (the icon is
  // needed only when the window is shown).
  EnsureResources();
  DecodeIconAhead();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) DecodePicturesAhead(start, screen->devicePixelRatio());
  InitialiseToolkit();
  const int status = RunStartWindow(start);
  ShutDown();
  return status;
}

namespace {
std::unique_ptr<QtPlatform> platform;
}  // namespace

void InitialiseToolkit() {
  EnsureResources();
  QApplication::setQuitOnLastWindowClosed(false);
  // A menu bar is part of its window's fixed layout (the client area starts
  // below it), so it stays in the window on every desktop; nor does the
  // toolkit then ask the session bus, while the window is being built,
  // whether the desktop shows menus elsewhere.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  InstallAccessibility();
  // The toolkit's own texts (buttons, edit menus) in Simplified Chinese.
  static QTranslator translator;
  if (translator.isEmpty() &&
      translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&translator);
  QGuiApplication::setDesktopFileName(QStringLiteral("io.example.dorvessa"));
  if (platform == nullptr) platform = std::make_unique<QtPlatform>();
  // Last, so that what Run started on other threads has had the most time.
  InstallFonts();
  SetPlatform(platform.get());
}

void ShutDown() {
  DestroyAllWindows();
  DropPicturesAhead();
  SetPlatform(nullptr);
  platform.reset();
}

}  // namespace frame
