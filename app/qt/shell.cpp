// The shell's "open" and the registered browser on a Linux desktop: the
// commands of browsers.cpp, tried in turn, each started as a child process
// whose exit the event loop reports (or through the launcher tests put in
// its place).
#include "app/qt/shell.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

#include "app/qt/browsers.h"
#include "app/qt/platform.h"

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
  QObject::connect(process, &QProcess::finished, process, [finish](int code, QProcess::ExitStatus status) {
    finish(status == QProcess::NormalExit && code == 0);
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) finish(false);
  });
  process->start();
}

Launcher& Current() {
  static Launcher launcher = LaunchProcess;
  return launcher;
}

}  // namespace

void SetLauncher(Launcher launcher) { Current() = launcher ? std::move(launcher) : Launcher(LaunchProcess); }

const Launcher& CurrentLauncher() { return Current(); }

}  // namespace frame::shell

namespace frame {

void QtPlatform::OpenWithShell(const std::string& address, shell::Show, shell::Done done) {
  shell::OpenWithCommands(shell::ShellCommands(address), shell::CurrentLauncher(), std::move(done));
}

void QtPlatform::OpenWithBrowser(const std::string& address, shell::Done done) {
  shell::OpenWithCommands(shell::BrowserCommands(address), shell::CurrentLauncher(), std::move(done));
}

}  // namespace frame
