// What becomes of Qt's own messages: what Qt says while its platform starts
// is held back, and a fatal message, which would end in abort(), becomes one
// or two clear lines and a plain non-zero exit.
#include "app/qt/qt_messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace frame {
namespace {

// Whether a message is in `category` or one below it ("qt.qpa" takes in
// "qt.qpa.xcb").
bool In(const QMessageLogContext& context, std::string_view category) {
  if (context.category == nullptr) return false;
  const std::string_view c = context.category;
  return c.substr(0, category.size()) == category && (c.size() == category.size() || c[category.size()] == '.');
}

struct Message {
  QtMsgType type;
  bool platformNote;  // the platform layer's (qt.qpa): not for users
  bool pluginNote;    // the plugin loader's (qt.qpa.plugin)
  QString text;
};

// What Qt says while its platform starts (while the QApplication is being
// made) is held back: if the platform cannot start, the notes say why in
// place of Qt's fatal message; once it has started, they go out as any
// other message does.
struct StartUp {
  bool starting = false;
  std::vector<Message> held;
};
StartUp& Starting() {
  static StartUp startUp;
  return startUp;
}

void Show(const Message& m) {
  if (m.type != QtDebugMsg && m.type != QtInfoMsg && !m.platformNote)
    std::fprintf(stderr, "%s\n", m.text.toLocal8Bit().constData());
}

// The fatal message's list of the platform plugins there are.
QString AvailablePlugins(const QString& fatal) {
  const QString marker = QStringLiteral("Available platform plugins are:");
  const qsizetype at = fatal.indexOf(marker);
  if (at < 0) return {};
  QString list = fatal.mid(at + marker.size()).trimmed();
  if (list.endsWith(QLatin1Char('.'))) list.chop(1);
  return list.simplified();
}

// Why the platform could not start, in one or two lines. The plugin loader
// names the plugin it tried last in quotes: in a warning when there is no
// such plugin, in information when it was found but could not start, which
// is when it could not reach its display.
void SayWhyThePlatformDidNotStart(const QString& fatal) {
  const Message* tried = nullptr;
  for (const Message& m : Starting().held)
    if (m.pluginNote) tried = &m;
  if (tried == nullptr) {
    std::fprintf(stderr, "dorvessa: %s\n", fatal.toLocal8Bit().constData());
  } else if (tried->type == QtInfoMsg) {
    std::fprintf(stderr, "dorvessa: cannot open a window: no display could be reached\n");
  } else {
    std::fprintf(stderr, "dorvessa: cannot open a window: the platform plugin \"%s\" could not be loaded\n",
                 tried->text.section(QLatin1Char('"'), 1, 1).toLocal8Bit().constData());
    const QString available = AvailablePlugins(fatal);
    std::fprintf(stderr, "dorvessa: the platform plugins there are: %s\n",
                 available.isEmpty() ? "none" : available.toLocal8Bit().constData());
  }
}

// Qt's own messages: a fatal one would end in abort(); it becomes one or two
// clear lines and a plain non-zero exit.
void QtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const Message m{type, In(context, "qt.qpa"), In(context, "qt.qpa.plugin"), text};
  if (type != QtFatalMsg) {
    if (Starting().starting) Starting().held.push_back(m);
    else Show(m);
    return;
  }
  if (Starting().starting) SayWhyThePlatformDidNotStart(text);
  else std::fprintf(stderr, "dorvessa: %s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

void HandleQtMessages() { qInstallMessageHandler(QtMessages); }

void PlatformStarting() { Starting().starting = true; }

void PlatformStarted() {
  Starting().starting = false;
  for (const Message& m : Starting().held) Show(m);
  Starting().held.clear();
}

}  // namespace frame
