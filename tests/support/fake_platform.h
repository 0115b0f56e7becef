// A platform without a toolkit, for the tests of the toolkit-free code: it
// keeps one log of what the frame asks of it (windows made, shown, enabled,
// hidden, restored, destroyed; waits; the quit request; a box brought back),
// runs the posted calls when a loop takes its messages, records message
// boxes, fatal-error reports and the addresses opened, and describes the
// fatal-error report on stderr for death tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controls.h"
#include "app/frame.h"
#include "app/link.h"
#include "app/loaded_window.h"
#include "app/platform.h"
#include "engine_support.h"

namespace testutil {

// What ShowMessageBox was asked to show (UTF-8).
struct RecordedBox {
  std::string text, title;
  int style = 0;
  friend bool operator==(const RecordedBox&, const RecordedBox&) = default;
};
inline void PrintTo(const RecordedBox& b, std::ostream* os) {
  *os << "{" << b.title << ": " << OneLine(b.text) << ", style " << b.style << "}";
}

// The line FakePlatform writes to stderr for a fatal-error report of
// `message` (UTF-8) and `code`, as a regular expression.
inline std::string ReportPattern(const std::string& message, int code) {
  return "\\[report title=错误 text=" + FatalTextPattern(message, code) + "\\]";
}

class FakePlatform final : public frame::Platform {
 public:
  // Installed while it lives; the platform before comes back afterwards.
  FakePlatform() : before_(frame::CurrentPlatform()) { frame::SetPlatform(this); }
  ~FakePlatform() override { frame::SetPlatform(before_); }
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  // A native window that notes what is done to it, and keeps the state a
  // desktop would: shown, minimised, enabled, and which window is active.
  class Window final : public frame::NativeWindow {
   public:
    Window(FakePlatform& platform, std::string name) : platform_(platform), name_(std::move(name)) {}
    ~Window() override {
      platform_.Note("destroy " + name_);
      if (platform_.active == name_) platform_.active.clear();
      for (const auto& call : whenGone) call();
    }
    void Show() override {
      shown = true;
      platform_.active = name_;
      platform_.Note("show " + name_);
    }
    void Activate() override {
      platform_.active = name_;
      platform_.Note("activate " + name_);
    }
    bool Minimised() const override { return minimised; }
    void Restore() override {
      minimised = false;
      shown = true;
      platform_.active = name_;
      platform_.Note("restore " + name_);
    }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool e) override {
      enabled = e;
      platform_.Note((e ? "enable " : "disable ") + name_);
    }
    void Hide() override {
      shown = false;
      if (platform_.active == name_) platform_.active.clear();
      platform_.Note("hide " + name_);
    }
    bool shown = false;
    bool minimised = false;
    bool enabled = true;
    // Run as it is destroyed.
    std::vector<std::function<void()>> whenGone;

   private:
    FakePlatform& platform_;
    std::string name_;
  };

  // A control with every property; a hyperlink box with its state, which
  // counts its redrawings.
  class Control final : public frame::ControlBase {
   public:
    Control(const std::string& window, const frame::ControlDef& def)
        : ControlBase(window, def),
          text(def.text),
          visible(def.visible),
          width(def.width),
          height(def.height),
          points(frame::InitialFontSize(def)) {
      if (def.kind == frame::ControlKind::HyperlinkBox)
        link = std::make_unique<frame::LinkState>(def, [this] { ++redrawn; });
    }
    frame::LinkState* Link() const override { return link.get(); }
    frame::GbText Text() const override { return text; }
    void SetText(const frame::GbText& t) override { text = t; }
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    int Width() const override { return width; }
    void SetWidth(int w) override { width = w; }
    int Height() const override { return height; }
    void SetHeight(int h) override { height = h; }
    int FontSize() const override { return points; }
    void SetFontSize(int p) override { points = p; }
    frame::GbText text;
    bool visible;
    int width, height, points;
    std::unique_ptr<frame::LinkState> link;
    int redrawn = 0;
  };

  // ---- Windows ----

  frame::NativeParts MakeWindow(frame::LoadedWindow& w, const frame::WindowRole& role) override {
    const frame::WindowDef& def = w.Definition();
    std::string note = "make " + def.name;
    if (!role.taskbarEntry) note += ", no taskbar entry";
    if (role.modal) note += ", modal";
    if (role.belongsTo != nullptr) note += ", over " + role.belongsTo->Definition().name;
    Note(note);
    if (whileMaking) whileMaking(w);
    frame::NativeParts parts;
    if (refuse.count(def.name) > 0) return parts;
    auto native = std::make_unique<Window>(*this, def.name);
    windows[def.name] = native.get();
    parts.window = std::move(native);
    for (const frame::ControlDef& c : def.controls) parts.controls.push_back(std::make_unique<Control>(def.name, c));
    return parts;
  }

  // ---- Loops ----

  int RunMainLoop() override {
    Note("main loop");
    Run([this] { return quit_.has_value(); });
    return quit_.value_or(-1);
  }
  void RunUntil(const std::function<bool()>& done) override {
    Note("wait");
    Run(done);
    Note("wait over");
  }
  void Post(std::function<void()> call) override { posted_.push_back(std::move(call)); }
  void Quit(int status) override {
    Note("quit " + std::to_string(status));
    quit_ = status;
  }
  // Runs the posted calls, those they post too, as a loop would take them.
  void TakeMessages() {
    while (!posted_.empty()) TakeOne();
  }
  std::size_t Posted() const { return posted_.size(); }

  // ---- Boxes ----

  int ShowMessageBox(const frame::GbText& text, int style, const frame::GbText& title) override {
    boxes.push_back({frame::Utf8(text), frame::Utf8(title), style});
    const std::string before = std::exchange(active, kBox);
    boxUp = boxes.back();
    if (whileBoxUp) whileBoxUp();
    boxUp.reset();
    active = before;
    return answer;
  }
  void BringBackBox() override {
    active = kBox;
    Note("bring back the box");
  }
  void ShowFatalReport(const frame::GbText& text, const frame::GbText& title) override {
    reports.push_back(frame::Utf8(text));
    boxUp = RecordedBox{frame::Utf8(text), frame::Utf8(title), frame::kIconError};
    std::fprintf(stderr, "\n[report title=%s text=%s]\n", frame::Utf8(title).c_str(),
                 OneLine(frame::Utf8(text)).c_str());
    std::fflush(stderr);
    if (whileReportUp) whileReportUp();
    boxUp.reset();
  }

  // ---- Fonts ----

  // A 9-point GUI font, as a desktop's at 96 dots per inch.
  int GuiFontHeight() const override { return -12; }

  // ---- Resources and the shell ----

  std::optional<std::string> ReadResource(std::string_view path) override {
    const auto it = resources.find(std::string(path));
    if (it == resources.end()) return std::nullopt;
    return it->second;
  }
  void OpenWithShell(const std::string& address, frame::shell::Show show, frame::shell::Done done) override {
    opened.push_back(address);
    openings.push_back("shell " + address);
    shows.push_back(show);
    if (shellAnswersLater) unanswered.push_back(std::move(done));
    else if (done) done(shellOpens);
  }
  void OpenWithBrowser(const std::string& address, frame::shell::Done done) override {
    browsed.push_back(address);
    openings.push_back("browser " + address);
    if (done) done(browserOpens);
  }

  // Notes one line in the log; handlers of test windows note there too.
  // With `echo` on it goes to stderr as well, as "[line]", for death tests.
  void Note(const std::string& line) {
    log.push_back(line);
    if (!echo) return;
    std::fprintf(stderr, "\n[%s]\n", line.c_str());
    std::fflush(stderr);
  }

  std::vector<std::string> log;
  bool echo = false;
  // The active window's definition name, kBox while a message box is, or
  // empty.
  static constexpr const char* kBox = "the message box";
  std::string active;
  // What a wait does, step by step, once no posted call is left; a wait
  // with nothing left to do fails the test rather than hang.
  std::deque<std::function<void()>> whileWaiting;
  std::function<void(frame::LoadedWindow&)> whileMaking;
  std::function<void()> whileReportUp;
  std::function<void()> whileBoxUp;
  std::set<std::string> refuse;            // definitions whose windows cannot be made
  std::map<std::string, Window*> windows;  // the last made for each definition (may be gone)
  std::vector<RecordedBox> boxes;
  std::optional<RecordedBox> boxUp;  // the box or report up now
  std::vector<std::string> reports;  // the fatal-error reports' texts (UTF-8)
  int answer = frame::kOkButton;
  std::map<std::string, std::string> resources;
  // The addresses handed to the shell (with their window commands) and to
  // the registered browser, and whether each way succeeds.
  std::vector<std::string> opened;
  std::vector<frame::shell::Show> shows;
  std::vector<std::string> browsed;
  std::vector<std::string> openings;  // both ways in order: "shell ADDRESS", "browser ADDRESS"
  bool shellOpens = true;
  bool browserOpens = true;
  // With shellAnswersLater the shell's answers wait in `unanswered`, in
  // the order asked, for the test to give.
  bool shellAnswersLater = false;
  std::vector<frame::shell::Done> unanswered;

 private:
  void TakeOne() {
    auto call = std::move(posted_.front());
    posted_.pop_front();
    call();
  }
  void Run(const std::function<bool()>& done) {
    while (!done()) {
      if (!posted_.empty()) {
        TakeOne();
      } else if (!whileWaiting.empty()) {
        auto step = std::move(whileWaiting.front());
        whileWaiting.pop_front();
        step();
      } else {
        ADD_FAILURE() << "a loop waits with nothing left that could end it";
        return;
      }
    }
  }

  frame::Platform* before_;
  std::deque<std::function<void()>> posted_;
  std::optional<int> quit_;
};

}  // namespace testutil
