/*
 * Builds the definitions of two information windows, each a fixed window with an edit box that
 * scrolls vertically and holds a stored text resource; the usage window also has a feedback
 * hyperlink. Each definition is built on the first call into a function-local static and then
 * returned by reference, so every caller shares one object. Both windows register one Created
 * handler under the empty name, the window itself, and it stretches the text box over the window.
 */
#include "ui/info/info_windows.h"

#include "app/resources.h"
#include "ui/site.h"

namespace ui {
namespace {

using frame::ControlDef;
using frame::ControlKind;
using frame::Gb;
using frame::Window;
using namespace info_window;

// Every information window names its text box kTextBox, so FitTextBox can find it by that name.
// The resource is read when the definition is built, which is once per window per process.
ControlDef TextBox(int width, int height, const char* resource) {
  return ControlDef{.name = std::string(kTextBox),
                    .kind = ControlKind::EditBox,
                    .left = 0,
                    .top = 0,
                    .width = width,
                    .height = height,
                    .text = frame::ReadResource(resource),
                    .scrollBars = frame::ScrollBars::Vertical};
}

// The text box covers the window: its outer width less 5, its outer height.
void FitTextBox(Window& w, const frame::EventArgs&) {
  // Runs only on Created, so the width and height passed to TextBox last only until the window
  // appears.
  w[kTextBox].SetWidth(w.Width() - 5);
  w[kTextBox].SetHeight(w.Height());
}

// The window has no minimise or maximise button and closes on Esc. The caption goes through Gb
// like every other visible text.
frame::WindowDef InfoWindow(const char* name, const char* title, int width, int height,
                            std::vector<ControlDef> controls) {
  return frame::WindowDef{.name = name,
                          .title = Gb(title),
                          .left = 50,
                          .top = 50,
                          .width = width,
                          .height = height,
                          .centred = true,
                          .minimiseButton = false,
                          .maximiseButton = false,
                          .showInTaskbar = true,
                          .escCloses = true,
                          .controls = std::move(controls),
                          .handlers = {{"", frame::Event::Created, FitTextBox}}};
}

}  // namespace

const frame::WindowDef& UsageWindowDefinition() {
  // This is a function-local static, so its first use builds it once, even if two threads ask at
  // the same time. The link has three colours: normal, while the pointer is over it, and after it
  // has been opened.
  static const frame::WindowDef def = InfoWindow("UsageWindow", "使用说明", 459, 381,
                                                 {ControlDef{.name = std::string(kFeedbackLink),
                                                             .kind = ControlKind::HyperlinkBox,
                                                             .left = 288,
                                                             .top = 320,
                                                             .width = 136,
                                                             .height = 24,
                                                             .text = Gb("点击留言"),
                                                             .colour = {0, 0, 255},
                                                             .cursor = frame::Cursor::PointingHand,
                                                             .address = kFeedbackAddress,
                                                             .overColour = {49, 106, 197},
                                                             .openedColour = {128, 0, 0}},
                                                  TextBox(456, 352, ":/texts/usage.txt")});
  return def;
}

// The notes window has only its text box and no link.
const frame::WindowDef& NotesWindowDefinition() {
  static const frame::WindowDef def = InfoWindow("NotesWindow", "更新说明", 467, 411,
                                                 {TextBox(304, 200, ":/texts/notes.txt")});
  return def;
}

}  // namespace ui
