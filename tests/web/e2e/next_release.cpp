// A later release of the game, for the update test (site.test.mjs): the
// same game with its hint line reworded, built into a site of its own that
// replaces the released one on the host.
#include "app/frame.h"
#include "ui/main/main_window.h"

int main(int argc, char** argv) {
  static frame::WindowDef next = ui::MainWindowDefinition();
  for (frame::ControlDef& c : next.controls)
    if (c.name == ui::main_window::kHint) c.text = frame::Gb("使用说明：1.先选骰子的种类。2.点击摇骰子就可以了");
  return frame::Run(argc, argv, next);
}
