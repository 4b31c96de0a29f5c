#include "shell/app_main.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "catalogue/product_forms.h"
#include "program/command_line.h"
#include "program/program_state.h"
#include "shell/dialogs.h"
#include "shell/startup.h"

namespace pellacor {
namespace {

// SIGTERM ends the program the way quitting does: the handler only writes to a socket, and
// the event loop closes the windows.
int termPipe[2] = {-1, -1};

void onTerm(int) {
  char c = 1;
  [[maybe_unused]] auto n = ::write(termPipe[0], &c, 1);
}

void listenForTerm(QApplication& app) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, termPipe) != 0) return;
  auto* notifier = new QSocketNotifier(termPipe[1], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
    char c;
    [[maybe_unused]] auto n = ::read(termPipe[1], &c, 1);
    programState().PracticeOpen = false;  // the session ends either way
    QApplication::closeAllWindows();
    QApplication::quit();
  });
}

// The HTML engine resets the signal handlers when it starts, so this runs once it has.
void installTermHandler() {
  if (termPipe[0] < 0) return;
  struct sigaction sa {};
  sa.sa_handler = onTerm;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
}

// Milliseconds since this process was started, from the kernel's record of its start (in clock
// ticks since boot, so up to one tick, 10 ms, too many); -1 when it cannot be read.
long long msSinceProcessStart() {
  char stat[1024] = {};
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (f == nullptr) return -1;
  const size_t n = std::fread(stat, 1, sizeof stat - 1, f);
  std::fclose(f);
  stat[n] = '\0';
  // The name in parentheses may hold spaces: the fields after it are counted from its end.
  const char* p = std::strrchr(stat, ')');
  unsigned long long startTicks = 0;
  if (p == nullptr ||
      std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                  &startTicks) != 1)
    return -1;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000 - static_cast<long long>(startTicks) * 1000 / ticksPerSecond;
}

QString lockFolder() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/pellacor-%1").arg(::getuid()) : dir;
}

}  // namespace

int runPellacor(int mode, int argc, char** argv) {
  registerAppScheme();
  QApplication app(argc, argv);
  app.setApplicationName(productTitle(mode));
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(14);
  app.setFont(font);
  listenForTerm(app);

  programState().ProductMode = mode;
  StartupHooks hooks;
  hooks.installDir = QCoreApplication::applicationDirPath();
  hooks.commandLine = joinCommandLine(app.arguments().mid(1));
  hooks.engineVersion = QString::fromLatin1(qWebEngineVersion());
  hooks.lockDir = lockFolder();
  hooks.readPage = readPageThroughLibrary;
  hooks.ieVersionDialog = [] { IeVersionForm().exec(); };
  hooks.loginDialog = [] { return runLoginDialog(programState().LearnerName); };
  hooks.recordDirDialog = [](const QString& dir) { return runRecordDirDialog(dir); };
  hooks.showMainWindow = [](ProgramState& state) {
    MainForm* form = showMainWindow(state.ProductMode);
    QObject::connect(form, &MainForm::startPageLoaded, qApp, installTermHandler);
    // For the start-up benchmark and smoke checks: stop once the start page is up.
    if (qEnvironmentVariableIsSet("PELLACOR_QUIT_AFTER_START_PAGE")) {
      QObject::connect(form, &MainForm::startPageLoaded, qApp, [] {
        // What the checks wait for, and the figure the start-up benchmark takes.
        std::printf("pellacor: start page shown after %lld ms\n", msSinceProcessStart());
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QApplication::quit);
      });
    }
  };
  hooks.busy = [](bool on) {
    if (on)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };

  Startup startup;
  StartupEnd end = startup.run(programState(), hooks);
  if (end != StartupEnd::MainWindowShown) return end == StartupEnd::NoLearner ? 0 : 1;
  installTermHandler();
  return app.exec();
}

}  // namespace pellacor
