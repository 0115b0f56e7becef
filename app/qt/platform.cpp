// The Qt platform: the event loops and the posted calls, the message box
// and the fatal-error box, the resources compiled into this library, and
// the shell's "open" through child processes.
#include <QApplication>

#include <utility>

#include "app/qt/frame_qt.h"
#include "app/qt/x11.h"

namespace frame {
namespace {

QtPlatform* current = nullptr;

}  // namespace

QtPlatform* TheQtPlatform() { return current; }

QtPlatform::QtPlatform()
    : calls_(MakeCallTaker()), input_(MakeInputExaminer()), frameWatch_(x11::WatchFrames()) {
  current = this;
}

QtPlatform::~QtPlatform() {
  if (current == this) current = nullptr;
}

QWidget* QtPlatform::HiddenOwner() {
  if (hiddenOwner_ == nullptr) {
    hiddenOwner_ = std::make_unique<QWidget>();
    hiddenOwner_->winId();  // a native window that is never shown
  }
  return hiddenOwner_.get();
}

}  // namespace frame
