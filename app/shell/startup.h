// The start-up procedure: fixes the product, reads the content index file, probes the web
// servers, refuses a second copy, settles the learner and the data directory and shows the
// main window. Every outside effect goes through StartupHooks so tests can drive each ending.
#pragma once

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

#include "program/server_probe.h"
#include "shell/learners.h"

namespace pellacor {

struct ProgramState;

enum class StartupEnd {
  MainWindowShown,
  LibraryMissing,      // a library beside the program cannot be loaded
  IndexFileMissing,    // content index file cannot be opened
  OldEngine,           // HTML engine older than 6
  TempFolderFailed,    // "alltmpfile" cannot be created
  SecondCopy,          // another copy runs (or the check itself failed)
  NoLearner,           // login dialog left without a name
  LearnerFolderFailed  // learner folder not creatable, or "rbQuit"
};

struct StartupHooks {
  QString installDir;     // the executable's folder
  QString commandLine;    // the arguments joined
  QString engineVersion;  // "major.minor.build" of the HTML engine
  QString lockDir;        // where the running-copy lock lives
  PageReader readPage;
  std::function<void()> ieVersionDialog;
  std::function<QString()> loginDialog;  // the chosen name, "" when left without one
  RecordDirDialog recordDirDialog;
  std::function<void(ProgramState&)> showMainWindow;
  std::function<void(bool)> busy;  // hourglass on/off
};

class Startup {
 public:
  // Runs every step of start-up; the lock of the running copy is kept while this object lives.
  StartupEnd run(ProgramState& state, const StartupHooks& hooks);

 private:
  std::unique_ptr<QLockFile> lock_;
};

// The major number of a "6.4.2" version text; 0 when it has none.
int majorVersion(const QString& version);

// The eight lines of a content index file as the library reads them; false when it cannot be opened.
bool readContentIndex(const QString& path, QStringList* lines);

}  // namespace pellacor
