// The Win32 frame's start-up and shut-down (start.cpp).
#pragma once

namespace frame::win32 {

// Sets up the program for the frame (the top-level windows' class, the
// platform) and installs the platform; ShutDown destroys every window still
// loaded and the platform, and stops COM if something started it. Run calls
// both; tests call them around their cases.
void StartUp();
void ShutDown();

}  // namespace frame::win32
