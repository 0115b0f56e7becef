// The Qt platform: the one QtPlatform, made with the objects it keeps for
// the program's life. Each of its methods lies in its concept's file:
// window.cpp, loop.cpp, boxes.cpp, resources.cpp, shell.cpp.
#include "app/qt/platform.h"

#include "app/qt/input.h"
#include "app/qt/loop.h"
#include "app/qt/x11.h"

namespace frame {
namespace {

QtPlatform* current = nullptr;

}  // namespace

QtPlatform* TheQtPlatform() { return current; }

QtPlatform::QtPlatform() : calls_(MakeCallTaker()), input_(MakeInputExaminer()), frameWatch_(x11::WatchFrames()) {
  current = this;
}

QtPlatform::~QtPlatform() {
  if (current == this) current = nullptr;
}

}  // namespace frame
