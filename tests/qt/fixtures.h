// Scaffolding the window tests share: a launcher that records instead of
// starting browsers, a freshly loaded main window per test, and opening a
// modal window with a watchdog.
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/qt/shell.h"
#include "dice/dice.h"
#include "test_util.h"
#include "ui/main/main_window.h"

namespace testutil {

// ---- Launches instead of a browser ----

struct Launch {
  std::string program;
  std::vector<std::string> args;
  friend bool operator==(const Launch&, const Launch&) = default;
};
inline void PrintTo(const Launch& l, std::ostream* os) {
  *os << l.program;
  for (const std::string& a : l.args) *os << " " << a;
}

// Records every launch the shell makes. Every program "starts" and exits
// with status 0 unless `starting` names the ones that do; the outcome is
// told at once, or, with `deferred` on, only when the test calls Finish. The
// tests' main installs it before any test runs, so no test ever starts a
// real browser.
class FakeLauncher {
 public:
  static FakeLauncher& Get() {
    static FakeLauncher launcher;
    return launcher;
  }
  void Install() {
    frame::shell::SetLauncher([this](const std::string& program, const std::vector<std::string>& args,
                                     frame::shell::Done done) {
      launches.push_back({program, args});
      if (deferred) pending.push_back(std::move(done));
      else done(!starting || starting->count(program) > 0);
    });
  }
  // Installed again (a test may have replaced it), with no launch recorded,
  // every program starting and every outcome told at once.
  void Reset() {
    Install();
    launches.clear();
    starting.reset();
    deferred = false;
    pending.clear();
  }
  // Tells the oldest launch still waiting its outcome.
  void Finish(bool succeeded) {
    ASSERT_FALSE(pending.empty()) << "no launch is waiting for its outcome";
    frame::shell::Done done = std::move(pending.front());
    pending.erase(pending.begin());
    done(succeeded);
  }

  std::vector<Launch> launches;
  std::optional<std::set<std::string>> starting;
  bool deferred = false;
  std::vector<frame::shell::Done> pending;
};

// ---- The main window, freshly loaded for each test ----

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    FakeLauncher::Get().Reset();
    dice::diceKind = dice::None;
    LoadMain();
  }

  void TearDown() override {
    if (frame::Window* w = frame::FindWindow(ui::MainWindowDefinition())) frame::RequestDestroy(*w);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame::FindWindow(ui::MainWindowDefinition()), nullptr);
    dice::diceKind = dice::None;
  }

  void LoadMain() {
    ASSERT_TRUE(frame::LoadWindow(ui::MainWindowDefinition(), nullptr, false));
    w_ = frame::FindWindow(ui::MainWindowDefinition());
    ASSERT_NE(w_, nullptr);
  }

  frame::Window& W() { return *w_; }
  std::vector<Launch>& Launches() { return FakeLauncher::Get().launches; }

  frame::Window* w_ = nullptr;
};

// ---- A modal window with a watchdog ----

// Runs `open`, which opens the window of `def` modally and returns once it
// has gone. As soon as the window is up, `whileUp` runs on it; then the
// window is closed unless `whileUp` closed it. Should it still be up after
// `limitMs`, a watchdog fails the test and closes it, so no test can hang.
// Returns whether `whileUp` ran while `open` had not yet returned.
inline bool WhileModal(const frame::WindowDef& def, const std::function<void()>& open,
                       const std::function<void(frame::Window&)>& whileUp, int limitMs = 20000) {
  bool returned = false, ranInside = false;
  QTimer::singleShot(0, [&] {
    frame::Window* w = frame::FindWindow(def);
    if (w == nullptr) {
      ADD_FAILURE() << def.name << " was not loaded during the wait";
    } else {
      ranInside = !returned;
      whileUp(*w);
    }
    if (frame::Window* still = frame::FindWindow(def)) TopLevelOf(*still)->close();
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    ADD_FAILURE() << def.name << " was still up after " << limitMs << " ms";
    if (frame::Window* still = frame::FindWindow(def)) TopLevelOf(*still)->close();
  });
  watchdog.start(limitMs);
  open();
  returned = true;
  return ranInside;
}

}  // namespace testutil
