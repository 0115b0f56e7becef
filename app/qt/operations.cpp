// The operations handlers call besides loading: requesting a destruction, and
// the Qt sides of the message box and the fatal-error report; and reading the
// resources compiled into this library.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>

#include <vector>

#include "app/qt/frame_qt.h"
#include "app/resources.h"

namespace frame {

void RequestDestroy(Window& window) {
  auto w = Shared(dynamic_cast<LoadedWindow*>(&window));
  if (!w || !w->alive) return;
  w->destroyPending = true;
  PostDestroy(w, false);
}

QString DisplayText(const GbText& text) {
  QString s = ToQString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

int ShowBox(const GbText& text, int style, const GbText& title) {
  QMessageBox box(style & kIconError ? QMessageBox::Critical : QMessageBox::NoIcon, ToQString(title),
                  DisplayText(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  FitTitle(box);
  if (style & kSystemModal) {
    // Above every window, and no window of the program disabled: the call
    // still waits for the answer. (Setting the modality resets the flags.)
    box.setWindowModality(Qt::NonModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    BelongToProgram(&box);  // after the flags: changing them makes a new native window
    QEventLoop loop;
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec();
  } else {
    box.setWindowModality(Qt::ApplicationModal);  // no window of the program takes input meanwhile
    BelongToProgram(&box);
    box.exec();
  }
  // Esc and the close button choose the box's one button too.
  return box.clickedButton() != nullptr && box.clickedButton() == box.button(QMessageBox::Ok)
             ? kOkButton
             : kNoButton;
}

void ReportFatal(const GbText& text) {
  FrameState& s = State();
  s.dead = true;
  if (qApp == nullptr) return;
  // Not task-modal: the windows stay on screen, but no handler runs any more.
  auto* box = new QMessageBox(QMessageBox::Critical, ToQString(Gb("错误")), DisplayText(text),
                              QMessageBox::Ok);
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::NonModal);
  FitTitle(*box);
  BelongToProgram(box);
  QEventLoop loop;
  QObject::connect(box, &QMessageBox::finished, &loop, &QEventLoop::quit);
  box->show();
  loop.exec();
  delete box;
  for (const auto& w : std::vector(s.live)) {
    w->alive = false;
    delete w->top;
    w->top = nullptr;
  }
}

std::string ReadResource(std::string_view path) {
  EnsureResources();
  const QString name = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly))
    FatalError(Gb("程序缺少资源 " + std::string(path)), 0);
  return file.readAll().toStdString();
}

}  // namespace frame
