// Start-up and shutdown: the toolkit's set-up for the program, Run's main
// loop, the final clean-up, and what becomes of Qt's own messages.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/qt/frame_qt.h"

// The resources (resources/resources.qrc) are compiled into this static
// library; naming their initialiser here links it into every program that
// starts the frame. Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterResources() { Q_INIT_RESOURCE(resources); }

namespace frame {
namespace {

// What the platform layer said before a fatal message: the plugin it could
// not load, and whether a display server could not be reached.
struct PlatformNotes {
  QString plugin;
  bool displayUnreachable = false;
};
PlatformNotes& Notes() {
  static PlatformNotes notes;
  return notes;
}

// The fatal message's list of the platform plugins there are.
QString AvailablePlugins(const QString& message) {
  const QString marker = QStringLiteral("Available platform plugins are:");
  const qsizetype at = message.indexOf(marker);
  if (at < 0) return {};
  QString list = message.mid(at + marker.size()).trimmed();
  if (list.endsWith(QLatin1Char('.'))) list.chop(1);
  return list.simplified();
}

// Qt's own messages ("could not connect to display") end in abort(); this
// turns a fatal one into one or two clear lines and a plain non-zero exit.
void QtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    // The platform layer's notes (a display it could not reach before the
    // fatal message, what the offscreen platform cannot do) are not for
    // users; what they say goes into the fatal message's place.
    const bool unreachable = message.contains(QLatin1String("could not connect to display")) ||
                             message.contains(QLatin1String("Failed to create wl_display"));
    const bool platformNote = unreachable || (context.category != nullptr &&
                                              std::string_view(context.category).rfind("qt.qpa", 0) == 0);
    if (platformNote) {
      if (unreachable) Notes().displayUnreachable = true;
      const qsizetype open = message.indexOf(QLatin1String("platform plugin \""));
      if (open >= 0) {
        const qsizetype from = open + 17;
        const qsizetype to = message.indexOf(QLatin1Char('"'), from);
        if (to > from) Notes().plugin = message.mid(from, to - from);
      }
    }
    if (type != QtDebugMsg && type != QtInfoMsg && !platformNote)
      std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return;
  }
  const bool platform = message.contains(QLatin1String("platform plugin"));
  if (Notes().displayUnreachable || (!platform && message.contains(QLatin1String("display")))) {
    std::fprintf(stderr, "dorvessa: cannot open a window: no display could be reached\n");
  } else if (platform) {
    const QString name = Notes().plugin.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : Notes().plugin;
    std::fprintf(stderr, "dorvessa: cannot open a window: the platform plugin \"%s\" could not be loaded\n",
                 name.toLocal8Bit().constData());
    const QString available = AvailablePlugins(message);
    std::fprintf(stderr, "dorvessa: the platform plugins there are: %s\n",
                 available.isEmpty() ? "none" : available.toLocal8Bit().constData());
  } else {
    std::fprintf(stderr, "dorvessa: %s\n", message.toLocal8Bit().constData());
  }
  std::fflush(stderr);
  std::_Exit(1);
}

// The faces the program draws with. Both come from Debian font packages the
// game depends on; the later names are only tried when those are missing.
// Naming the faces (rather than leaving the choice to fontconfig's fallback
// for the locale) keeps the Chinese in Simplified forms whatever the locale:
// the generic fallback picks Japanese forms with Noto CJK installed and no
// zh_CN locale.
struct DeclaredFace {
  const char* package;
  QStringList families;
};
const DeclaredFace kSongFace{"fonts-arphic-uming", {QStringLiteral("AR PL UMing CN"),
                                                     QStringLiteral("Noto Serif CJK SC")}};
const DeclaredFace kGuiFace{"fonts-wqy-microhei", {QStringLiteral("WenQuanYi Micro Hei"),
                                                    QStringLiteral("Noto Sans CJK SC"),
                                                    QStringLiteral("AR PL UMing CN")}};

void InstallFonts() {
  // "宋体" is the Song face the window definitions ask for.
  QFont::insertSubstitutions(QStringLiteral("宋体"), kSongFace.families);
  // The default GUI font (menus, the hint line, edit boxes, links, message
  // boxes) keeps the toolkit's size and takes the declared sans face.
  QFont gui = QGuiApplication::font();
  gui.setFamilies(kGuiFace.families);
  QApplication::setFont(gui);

  const QStringList installed = QFontDatabase::families();
  std::string missing;
  for (const DeclaredFace* face : {&kSongFace, &kGuiFace})
    if (!installed.contains(face->families.front()))
      missing += std::string(missing.empty() ? "" : " ") + face->package;
  static bool told = false;
  if (!missing.empty() && !told)
    std::fprintf(stderr,
                 "dorvessa: some of the game's fonts are missing; install the package(s) %s "
                 "for the intended look\n",
                 missing.c_str());
  told = true;
}

}  // namespace

void EnsureResources() {
  static const bool registered = (RegisterResources(), true);
  (void)registered;
}

int Run(int argc, char** argv, const WindowDef& start) {
  qInstallMessageHandler(QtMessages);
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() && qgetenv("DISPLAY").isEmpty() && qgetenv("WAYLAND_DISPLAY").isEmpty()) {
    std::fprintf(stderr, "dorvessa: cannot open a window: no display is set (DISPLAY is empty)\n");
    return 1;
  }
  QApplication app(argc, argv);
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
  InstallFonts();
  InstallAccessibility();
  // The toolkit's own texts (buttons, edit menus) in Simplified Chinese.
  static QTranslator translator;
  if (translator.isEmpty() &&
      translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&translator);
  // One icon in every size the desktop may ask for; each file is read when first drawn.
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("io.example.dorvessa"));
  if (platform == nullptr) platform = std::make_unique<QtPlatform>();
  SetPlatform(platform.get());
}

void ShutDown() {
  DestroyAllWindows();
  SetPlatform(nullptr);
  platform.reset();
}

}  // namespace frame
