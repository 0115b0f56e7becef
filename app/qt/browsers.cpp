/*
 * Builds the lists of commands that can open an address and runs them one after another.
 * OpenWithCommands packs the commands, launcher and callback into a shared Attempt, and TryFrom
 * starts the next command only from the launcher's failure callback. Each callback holds the
 * shared pointer, so the Attempt lives until the last one returns.
 */
#include "app/qt/browsers.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <utility>

namespace frame::shell {
namespace {

// One open in progress: the commands still to try, how to start them and
// whom to tell.
struct Attempt {
  Commands commands;
  Launcher launch;
  Done done;
};

void TryFrom(const std::shared_ptr<Attempt>& attempt, std::size_t next) {
  // Past the last command, or with no commands at all, the open has failed.
  if (next == attempt->commands.size()) {
    if (attempt->done) attempt->done(false);
    return;
  }
  const std::vector<std::string>& argv = attempt->commands[next];
  attempt->launch(argv[0], std::vector<std::string>(argv.begin() + 1, argv.end()), [attempt, next](bool succeeded) {
    if (!succeeded) TryFrom(attempt, next + 1);
    else if (attempt->done) attempt->done(true);
  });
}

}  // namespace

Commands ShellCommands(const std::string& url) { return {{"xdg-open", url}}; }

Commands BrowserCommands(const std::string& url) {
  Commands commands = {{"x-www-browser", url}};
  const char* env = std::getenv("BROWSER");
  if (env == nullptr) return commands;
  std::stringstream entries(env);
  std::string entry;
  // Entries are split on whitespace, and only the first "%s" of a word is replaced. With
  // BROWSER="firefox %s:lynx", the result is {x-www-browser u}, {firefox u}, {lynx u}.
  while (std::getline(entries, entry, ':')) {
    std::stringstream words(entry);
    std::vector<std::string> argv;
    bool placed = false;
    for (std::string w; words >> w;) {
      if (const auto at = w.find("%s"); at != std::string::npos) {
        w.replace(at, 2, url);
        placed = true;
      }
      argv.push_back(w);
    }
    // An empty entry, as in "a::b", adds no command.
    if (argv.empty()) continue;
    if (!placed) argv.push_back(url);
    commands.push_back(std::move(argv));
  }
  return commands;
}

void OpenWithCommands(Commands commands, Launcher launch, Done done) {
  auto attempt = std::make_shared<Attempt>();
  attempt->commands = std::move(commands);
  attempt->launch = std::move(launch);
  attempt->done = std::move(done);
  TryFrom(attempt, 0);
}

}  // namespace frame::shell
