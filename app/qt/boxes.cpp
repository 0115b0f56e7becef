// The message boxes and the fatal-error box: Qt's message box, belonging to
// the program's window in front and as wide as its title needs.
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>

#include "app/qt/desktop.h"
#include "app/qt/platform.h"
#include "app/qt/text.h"
#include "app/qt/window.h"

namespace frame {
namespace {

// Shows a box that belongs to the program's window in front and waits until
// it is dismissed: task-modal (no window of the program takes input
// meanwhile), or not modal, then above every window with `onTop`.
void RunBox(QMessageBox& box, bool taskModal, bool onTop = false) {
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(taskModal ? Qt::ApplicationModal : Qt::NonModal);
  if (onTop) box.setWindowFlag(Qt::WindowStaysOnTopHint);  // after the modality, which resets the flags
  FitTitle(box);
  GiveWindowIcon();
  BelongToProgram(&box);  // after the flags: changing them makes a new native window
  if (taskModal) {
    box.exec();
    return;
  }
  QEventLoop loop;
  QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
  box.show();
  loop.exec();
}

}  // namespace

int QtPlatform::ShowMessageBox(const GbText& text, int style, const GbText& title) {
  QMessageBox box(style & kIconError ? QMessageBox::Critical : QMessageBox::NoIcon, ToQString(title), DisplayText(text),
                  QMessageBox::Ok);
  // System-modal: above every window, and no window of the program
  // disabled; the call still waits for the answer.
  const bool systemModal = style & kSystemModal;
  RunBox(box, !systemModal, systemModal);
  // Esc and the close button choose the box's one button too.
  return box.clickedButton() != nullptr && box.clickedButton() == box.button(QMessageBox::Ok) ? kOkButton : kNoButton;
}

void QtPlatform::BringBackBox() { RaiseModalBox(); }

void QtPlatform::ShowFatalReport(const GbText& text, const GbText& title) {
  if (qApp == nullptr) return;
  // Not task-modal: the windows stay on screen, but no handler runs any more.
  QMessageBox box(QMessageBox::Critical, ToQString(title), DisplayText(text), QMessageBox::Ok);
  RunBox(box, false);
}

}  // namespace frame
