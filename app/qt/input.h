// The input to the program's windows (input.cpp).
#pragma once

#include <QObject>

#include <memory>

namespace frame {

// Examines the input to the program's windows before their widgets get it,
// as an event filter of each one's native window.
std::unique_ptr<QObject> MakeInputExaminer();

}  // namespace frame
