// The event loops and the posted calls (loop.cpp).
#pragma once

#include <QObject>

#include <memory>

namespace frame {

// The object the platform's posted calls are sent to: it runs each as it
// takes it.
std::unique_ptr<QObject> MakeCallTaker();

}  // namespace frame
