// The toolkit's set-up for the program, and its shut-down (start.cpp; Run is
// app/frame.h's).
#pragma once

namespace frame {

// Sets up the toolkit for the program (fonts, translations, the platform)
// once a QApplication exists; ShutDown destroys every window still loaded
// and the platform. Run calls both; tests that own their QApplication call
// them directly.
void InitialiseToolkit();
void ShutDown();

}  // namespace frame
