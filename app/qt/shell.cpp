#include "app/shell.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace frame::shell {
namespace {

// Runs the program as a child of ours and reports its exit status; its
// output goes where ours goes. The process object goes once it has ended.
void LaunchProcess(const std::string& program, const std::vector<std::string>& args, Done done) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  auto* process = new QProcess;
  process->setProgram(QString::fromStdString(program));
  process->setArguments(list);
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  auto report = std::make_shared<Done>(std::move(done));
  auto finish = [process, report](bool succeeded) {
    if (!*report) return;  // told once
    const Done tell = std::move(*report);
    *report = nullptr;
    process->deleteLater();
    tell(succeeded);
  };
  QObject::connect(process, &QProcess::finished, process,
                   [finish](int code, QProcess::ExitStatus status) {
                     finish(status == QProcess::NormalExit && code == 0);
                   });
  QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) finish(false);
  });
  process->start();
}

Launcher& CurrentLauncher() {
  static Launcher launcher = LaunchProcess;
  return launcher;
}

// $BROWSER is a colon-separated list of commands; "%s" marks where the
// address goes, otherwise it is the last argument.
std::vector<std::vector<std::string>> BrowserCommands(const std::string& url) {
  std::vector<std::vector<std::string>> commands;
  const char* env = std::getenv("BROWSER");
  if (env == nullptr) return commands;
  std::stringstream entries(env);
  std::string entry;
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
    if (argv.empty()) continue;
    if (!placed) argv.push_back(url);
    commands.push_back(std::move(argv));
  }
  return commands;
}

// One open in progress: the commands still to try and whom to tell.
struct Attempt {
  std::vector<std::vector<std::string>> commands;
  Done done;
};

void TryFrom(const std::shared_ptr<Attempt>& attempt, std::size_t next) {
  if (next == attempt->commands.size()) {
    if (attempt->done) attempt->done(false);
    return;
  }
  const std::vector<std::string>& argv = attempt->commands[next];
  const Launcher launch = CurrentLauncher();
  launch(argv[0], std::vector<std::string>(argv.begin() + 1, argv.end()),
         [attempt, next](bool succeeded) {
           if (!succeeded) TryFrom(attempt, next + 1);
           else if (attempt->done) attempt->done(true);
         });
}

}  // namespace

void SetLauncher(Launcher launcher) {
  CurrentLauncher() = launcher ? std::move(launcher) : Launcher(LaunchProcess);
}

std::string QualifyAddress(std::string_view address) {
  if (address.find("://") != std::string_view::npos || address.rfind("mailto:", 0) == 0)
    return std::string(address);
  return "http://" + std::string(address);
}

void OpenAddress(std::string_view address, Done done) {
  if (address.empty()) {
    if (done) done(false);
    return;
  }
  const std::string url = QualifyAddress(address);
  auto attempt = std::make_shared<Attempt>();
  attempt->done = std::move(done);
  attempt->commands = {{"xdg-open", url}, {"x-www-browser", url}};
  for (auto& argv : BrowserCommands(url)) attempt->commands.push_back(std::move(argv));
  TryFrom(attempt, 0);
}

}  // namespace frame::shell
