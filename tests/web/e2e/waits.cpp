// The game with a menu of its own for the page's tests of every way the
// program waits (waits.test.mjs): from inside the usage window's modal
// wait, the About box (a box from a modal window), the update-notes window
// (a modal window inside a modal window), or a fatal error (a control
// asked for by a name the usage window lacks) and its report.
#include <functional>
#include <utility>

#include "app/frame.h"
#include "app/platform.h"
#include "ui/info/info_windows.h"
#include "ui/main/main_window.h"

namespace {

using frame::Event;
using frame::EventArgs;
using frame::Gb;
using frame::Window;

// Opens the usage window modally, as its menu item does; `inside` runs
// within the window's modal wait.
void InsideTheUsageWindow(Window& main, std::function<void()> inside) {
  frame::CurrentPlatform()->Post(std::move(inside));
  frame::LoadWindow(ui::UsageWindowDefinition(), &main, true);
}

frame::WindowDef Definition() {
  frame::WindowDef def = ui::MainWindowDefinition();
  // Items named apart from the game's own, captioned as they are.
  def.menu.push_back(
      {"测试",
       Gb("测试"),
       {{"测试关于", Gb("关于"), {}}, {"测试更新说明", Gb("更新说明"), {}}, {"测试出错", Gb("出错"), {}}}});
  def.handlers.push_back({"测试关于", Event::Selected, [](Window& w, const EventArgs&) {
                            InsideTheUsageWindow(w, [] {
                              frame::ShowMessageBox(ui::AboutText(), frame::kOk, Gb("注意"));
                            });
                          }});
  def.handlers.push_back({"测试更新说明", Event::Selected, [](Window& w, const EventArgs&) {
                            InsideTheUsageWindow(w, [&w] { frame::LoadWindow(ui::NotesWindowDefinition(), &w, true); });
                          }});
  def.handlers.push_back({"测试出错", Event::Selected, [](Window& w, const EventArgs&) {
                            // A control asked for by a name the window lacks.
                            InsideTheUsageWindow(w, [] {
                              (*frame::FindWindow(ui::UsageWindowDefinition()))["没有"].SetText(Gb("x"));
                            });
                          }});
  return def;
}

}  // namespace

int main(int argc, char** argv) {
  static const frame::WindowDef def = Definition();
  return frame::Run(argc, argv, def);
}
