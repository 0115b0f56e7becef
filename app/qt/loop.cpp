// The event loops: the main loop, the nested loops of the modal waits, the
// frame's posted calls and the quit request.
#include "app/qt/loop.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>

#include <functional>
#include <utility>

#include "app/qt/platform.h"

namespace frame {
namespace {

// A private message: runs its call when the call taker takes it.
struct PostedCall : QEvent {
  static const QEvent::Type kType;
  explicit PostedCall(std::function<void()> c) : QEvent(kType), call(std::move(c)) {}
  std::function<void()> call;
};

const QEvent::Type PostedCall::kType = static_cast<QEvent::Type>(QEvent::registerEventType());

// Runs each posted call as it takes it.
class CallTaker : public QObject {
 protected:
  bool event(QEvent* e) override {
    if (e->type() != PostedCall::kType) return QObject::event(e);
    static_cast<PostedCall*>(e)->call();
    return true;
  }
};

}  // namespace

std::unique_ptr<QObject> MakeCallTaker() { return std::make_unique<CallTaker>(); }

int QtPlatform::RunMainLoop() { return QApplication::exec(); }

void QtPlatform::RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    QEventLoop loop;
    waits_.push_back(&loop);
    loop.exec();
    waits_.pop_back();
  }
}

void QtPlatform::WakeWaits() {
  for (QEventLoop* loop : waits_) loop->quit();
}

void QtPlatform::Post(std::function<void()> call) {
  QCoreApplication::postEvent(calls_.get(), new PostedCall(std::move(call)));
}

void QtPlatform::Quit(int status) { QCoreApplication::exit(status); }

}  // namespace frame
