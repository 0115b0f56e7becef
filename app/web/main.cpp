// The browser program's entry: the program's start window on the page's
// frame.
#include "app/frame.h"

int main(int argc, char** argv) { return frame::Run(argc, argv, frame::StartWindow()); }
