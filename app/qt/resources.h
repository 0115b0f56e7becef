// The files built into the program (resources.cpp).
#pragma once

namespace frame {

// Registers the resources compiled into the frame library; any number of
// calls. InitialiseToolkit and ReadResource make it.
void EnsureResources();

}  // namespace frame
