// A second reference for the start-up figures: the game's main window drawn
// the plainest way Qt Widgets offers, with nothing of the game's own frame.
// The same definition gives the content: a menu bar with the same menus, the
// background and the logo as QLabels holding pixmaps that Qt's own image
// reader decodes at their size in device pixels, and one QLabel
// per visible caption, in the same embedded faces, sizes, weights, colours
// and places (a shadowed caption is a second, black QLabel under it). No
// work is moved to other threads and none is skipped.
//
// Where the minimal program is the floor of any Qt program that shows
// Chinese, this one is the floor of a Qt program that shows what the game
// shows; startup.py prints both. It reports its first paint as startup_game
// does, once the client area has painted.
#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResource>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/geometry.h"
#include "app/look.h"
#include "app/qt/fonts.h"
#include "app/qt/painting.h"
#include "app/qt/text.h"
#include "bench/first_paint.h"
#include "ui/main/main_window.h"

namespace {

// Adds the face built into the program at `resource`; its families, as the
// face names them (empty when it could not be added).
QStringList AddFont(const char* resource) {
  const QResource font(QString::fromLatin1(resource));
  const int id = QFontDatabase::addApplicationFontFromData(
      QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), static_cast<qsizetype>(font.size())));
  return id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
}

// The picture at `path` decoded to cover `size` on this screen: Qt's JPEG
// reader scales in the decoder where it can and smooths the rest.
QPixmap Picture(const std::string& path, QSize size, qreal ratio) {
  QImageReader reader(QString::fromStdString(path));
  reader.setScaledSize(QSize(static_cast<int>(std::lround(size.width() * ratio)),
                             static_cast<int>(std::lround(size.height() * ratio))));
  QPixmap pixmap = QPixmap::fromImage(reader.read());
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

Qt::Alignment AlignmentOf(const frame::ControlDef& c) {
  Qt::Alignment a = c.hAlign == frame::HAlign::Left     ? Qt::AlignLeft
                    : c.hAlign == frame::HAlign::Centre ? Qt::AlignHCenter
                                                        : Qt::AlignRight;
  a |= c.vAlign == frame::VAlign::Top      ? Qt::AlignTop
       : c.vAlign == frame::VAlign::Centre ? Qt::AlignVCenter
                                           : Qt::AlignBottom;
  return a;
}

QLabel* Caption(QWidget* parent, const frame::ControlDef& c, QColor colour, int dx, int dy) {
  auto* label = new QLabel(frame::ToQString(c.text), parent);
  label->setGeometry(c.left + dx, c.top + dy, c.width, c.height);
  label->setFont(frame::ToQFont(c.font));
  label->setAlignment(AlignmentOf(c));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

}  // namespace

int main(int argc, char** argv) {
  const char* after = std::getenv("BENCH_AFTER_PAINT");
  const bool stay = after != nullptr && std::string_view(after) == "stay";
  QWidget* client = nullptr;
  bench::WatchFirstPaint([&client](QWidget* w) { return w == client; },
                         [stay] {
                           if (!stay) QCoreApplication::quit();
                         });
  QApplication app(argc, argv);
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  const QStringList song = AddFont(":/fonts/song.ttf");
  const QStringList sans = AddFont(":/fonts/sans.ttf");
  if (song.isEmpty() || sans.isEmpty()) {
    std::fprintf(stderr, "startup_content: the built-in faces could not be added\n");
    return 1;
  }
  QFont::insertSubstitutions(QStringLiteral("宋体"), song);
  QFont gui = QGuiApplication::font();
  gui.setFamilies(sans);
  QApplication::setFont(gui);

  const frame::WindowDef& def = ui::MainWindowDefinition();
  QWidget window;
  window.setWindowTitle(frame::ToQString(def.title));
  auto* bar = new QMenuBar(&window);
  for (const frame::MenuItemDef& top : def.menu) {
    QMenu* menu = bar->addMenu(frame::ToQString(top.caption));
    for (const frame::MenuItemDef& item : top.items) {
      if (frame::IsSeparator(item)) menu->addSeparator();
      else menu->addAction(frame::ToQString(item.caption));
    }
  }
  const int barHeight = bar->sizeHint().height();
  const frame::Size clientSize = frame::ClientSize({def.width, def.height}, frame::FrameMetrics{.menuBar = barHeight});
  const int width = clientSize.width;
  const int height = clientSize.height;
  bar->setGeometry(0, 0, width, barHeight);
  client = new QWidget(&window);
  client->setGeometry(0, barHeight, width, height);
  window.setFixedSize(width, barHeight + height);

  const qreal ratio = window.devicePixelRatioF();
  auto* background = new QLabel(client);
  background->setGeometry(0, 0, width, height);
  background->setPixmap(Picture(def.background, QSize(width, height), ratio));
  for (const frame::ControlDef& c : def.controls) {
    if (!c.visible) continue;
    if (c.kind == frame::ControlKind::PictureBox) {
      auto* picture = new QLabel(client);
      picture->setGeometry(c.left, c.top, c.width, c.height);
      picture->setPixmap(Picture(c.picture, QSize(c.width, c.height), ratio));
    } else if (c.kind == frame::ControlKind::TransparentLabel && !c.text.empty()) {
      for (const frame::TextPass& pass : frame::TextPasses(c.effect, c.colour))
        Caption(client, c, frame::ToQColor(pass.colour), pass.dx, pass.dy);
    }
  }
  window.show();
  return QApplication::exec();
}
