// The Linux program's entry: the program's start window on the Qt frame.
#include "app/frame.h"

int main(int argc, char** argv) { return frame::Run(argc, argv, frame::StartWindow()); }
