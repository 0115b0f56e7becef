// The windows the frame tests of every platform load: small boards of
// labels with an edit box, each variant a tweak of one definition, whose
// handlers write what they saw into one log. No toolkit types: the one
// thing a platform's test supplies is WindowShown.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame.h"

namespace testutil {

// Whether a live window is on screen now (the platform test's own).
bool WindowShown(frame::Window& w);

// What the test windows' handlers did, in order.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// A handler that records "<what> x,y keys" (mouse) or "<what>".
inline frame::Handler Record(const std::string& what, bool withArgs = true) {
  return [what, withArgs](frame::Window&, const frame::EventArgs& a) {
    Log().push_back(
        withArgs ? what + " " + std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(a.keys) : what);
  };
}

// A label captioned with its name, in bold 宋体 of 16 pixels and `colour`.
inline frame::ControlDef TestLabel(const char* name, int left, int top, int width, int height,
                                   frame::Rgb colour = {255, 0, 0}) {
  return frame::ControlDef{.name = name,
                           .kind = frame::ControlKind::TransparentLabel,
                           .left = left,
                           .top = top,
                           .width = width,
                           .height = height,
                           .text = frame::Gb(name),
                           .font = frame::Font{"宋体", -16, 700},
                           .colour = colour};
}

// 200 x 150 outer. A (red) and B (blue) overlap at x 30..49, y 15..29 with
// A on top; C stands alone; E is an edit box; H is a label the created
// handler of some windows hides. Each label records its presses and
// releases, the window its created event.
inline frame::WindowDef Board(const std::string& name, const std::function<void(frame::WindowDef&)>& tweak = {}) {
  using frame::ControlDef;
  frame::WindowDef def{.name = name,
                       .title = frame::Gb("测试"),
                       .left = 40,
                       .top = 30,
                       .width = 200,
                       .height = 150,
                       .centred = true,
                       .controls = {TestLabel("A", 10, 10, 40, 20), TestLabel("B", 30, 15, 40, 20, {0, 0, 255}),
                                    TestLabel("C", 100, 10, 40, 20),
                                    ControlDef{.name = "E",
                                               .kind = frame::ControlKind::EditBox,
                                               .left = 10,
                                               .top = 60,
                                               .width = 100,
                                               .height = 40,
                                               .text = frame::Gb("第一行\r\n第二行")},
                                    TestLabel("H", 150, 60, 30, 20)}};
  def.handlers = {{"", frame::Event::Created, Record("created " + name, false)}};
  for (const char* c : {"A", "B", "C", "H"}) {
    def.handlers.push_back({c, frame::Event::LeftPressed, Record(name + " press " + c)});
    def.handlers.push_back({c, frame::Event::LeftReleased, Record(name + " release " + c)});
  }
  if (tweak) tweak(def);
  return def;
}

// Each board once, made the first time it is asked for.
inline const frame::WindowDef& Once(const std::string& name, const std::function<void(frame::WindowDef&)>& tweak = {}) {
  static std::vector<std::unique_ptr<frame::WindowDef>> made;
  for (const auto& def : made)
    if (def->name == name) return *def;
  made.push_back(std::make_unique<frame::WindowDef>(Board(name, tweak)));
  return *made.back();
}

inline const frame::WindowDef& First() { return Once("First"); }
inline const frame::WindowDef& Second() { return Once("Second"); }
inline const frame::WindowDef& Modal1() { return Once("Modal1"); }
inline const frame::WindowDef& Modal2() { return Once("Modal2"); }
// With a menu bar: 文件 / 打开, a separator, 关闭 (only 打开 is bound).
inline const frame::WindowDef& WithMenu() {
  return Once("WithMenu", [](frame::WindowDef& d) {
    d.menu = {{"文件",
               frame::Gb("文件"),
               {{"打开", frame::Gb("打开"), {}}, {"-", "-", {}}, {"关闭", frame::Gb("关闭"), {}}}}};
    d.handlers.push_back({"打开", frame::Event::Selected, Record("selected 打开", false)});
  });
}
// With the minimise and maximise buttons.
inline const frame::WindowDef& AllButtons() {
  return Once("AllButtons", [](frame::WindowDef& d) {
    d.minimiseButton = true;
    d.maximiseButton = true;
  });
}
inline const frame::WindowDef& NoEsc() {
  return Once("NoEsc", [](frame::WindowDef& d) { d.escCloses = false; });
}
inline const frame::WindowDef& NoTaskbar() {
  return Once("NoTaskbar", [](frame::WindowDef& d) { d.showInTaskbar = false; });
}
inline const frame::WindowDef& Placed() {
  return Once("Placed", [](frame::WindowDef& d) { d.centred = false; });
}
// Its created handler hides H and notes whether the window was on screen.
inline const frame::WindowDef& HidesInCreated() {
  return Once("HidesInCreated", [](frame::WindowDef& d) {
    d.handlers[0].run = [](frame::Window& w, const frame::EventArgs&) {
      Log().push_back(std::string("created, window visible ") + (WindowShown(w) ? "yes" : "no"));
      w["H"].SetVisible(false);
    };
  });
}
// A press on A asks for the window's own destruction and notes what is left.
inline const frame::WindowDef& DestroysItself() {
  return Once("DestroysItself", [](frame::WindowDef& d) {
    d.handlers.insert(d.handlers.begin(),
                      {"A", frame::Event::LeftPressed, [](frame::Window& w, const frame::EventArgs&) {
                         frame::RequestDestroy(w);
                         const bool found = frame::FindWindow("DestroysItself") == &w;
                         Log().push_back(std::string("after request: ") + (found ? "loaded" : "gone") +
                                         (WindowShown(w) ? ", shown" : ", not shown"));
                       }});
  });
}
// A press on A fails an allocation of the program's own.
inline const frame::WindowDef& Thrower() {
  return Once("Thrower", [](frame::WindowDef& d) {
    d.handlers.insert(d.handlers.begin(), {"A", frame::Event::LeftPressed, [](frame::Window&, const frame::EventArgs&) {
                                             throw frame::AllocationFailure(123456);
                                           }});
  });
}
// With one control of each kind besides the labels: a picture box P and a
// hyperlink box L.
inline const frame::WindowDef& AllKinds() {
  return Once("AllKinds", [](frame::WindowDef& d) {
    d.controls.push_back(frame::ControlDef{.name = "P",
                                           .kind = frame::ControlKind::PictureBox,
                                           .left = 120,
                                           .top = 60,
                                           .width = 20,
                                           .height = 10,
                                           .picture = ":/pictures/logo.jpg"});
    d.controls.push_back(frame::ControlDef{.name = "L",
                                           .kind = frame::ControlKind::HyperlinkBox,
                                           .left = 10,
                                           .top = 100,
                                           .width = 80,
                                           .height = 16,
                                           .text = frame::Gb("链接"),
                                           .address = "example.com"});
  });
}
// Keys bound to controls: 1 to A, Space to C, H to H, D to a disabled
// label D, 9 to the edit box E (which binds a press), Q to B.
inline const frame::WindowDef& Keyed() {
  return Once("Keyed", [](frame::WindowDef& d) {
    frame::ControlDef disabled = TestLabel("D", 100, 40, 20, 10);
    disabled.enabled = false;
    d.controls.push_back(disabled);
    d.handlers.push_back({"D", frame::Event::LeftPressed, Record("Keyed press D")});
    d.handlers.push_back({"E", frame::Event::LeftPressed, Record("Keyed press E")});
    d.keys = {{'1', "A"}, {' ', "C"}, {'H', "H"}, {'D', "D"}, {'9', "E"}, {'Q', "B"}};
  });
}

// Every board above.
inline std::vector<const frame::WindowDef*> TestWindows() {
  return {&First(),     &Second(), &Modal1(),         &Modal2(),         &WithMenu(), &AllButtons(), &NoEsc(),
          &NoTaskbar(), &Placed(), &HidesInCreated(), &DestroysItself(), &Thrower(),  &AllKinds(),   &Keyed()};
}

}  // namespace testutil
