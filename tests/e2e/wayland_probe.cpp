// Runs the game's main window on whatever platform Qt is given and, once it
// is up, raises one event of the main window's handler table, as the user's
// press or menu choice would: for a compositor that no test can send input
// to. Usage: wayland_probe SOURCE pressed|selected. It prints "raised" when
// it raises the event and ends as soon as its standard input closes.
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/qt/start.h"
#include "ui/main/main_window.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wayland_probe SOURCE pressed|selected\n");
    return 2;
  }
  const std::string source = argv[1];
  const frame::Event event = std::string(argv[2]) == "pressed" ? frame::Event::LeftPressed : frame::Event::Selected;
  QApplication app(argc, argv);
  frame::InitialiseToolkit();
  const frame::WindowDef& def = ui::MainWindowDefinition();
  if (!frame::LoadWindow(def, nullptr, false)) return 1;
  frame::Window* main = frame::FindWindow(def);

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [] {
    char buffer[64];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) std::_Exit(0);
  });
  QTimer::singleShot(0, [&] {
    for (const frame::HandlerEntry& h : def.handlers) {
      if (h.source != source || h.event != event) continue;
      std::printf("raised\n");
      std::fflush(stdout);
      h.run(*main, {});
      return;
    }
    std::fprintf(stderr, "wayland_probe: no handler for %s\n", source.c_str());
    std::_Exit(2);
  });
  return app.exec();
}
