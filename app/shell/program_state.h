// The program-wide record filled at start-up, and the tables that depend on the product mode.
#pragma once

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

namespace pellacor {

struct LibraryFile {
  QString indexFile;  // relative to InstallDir
  QString dataFile;
  QString caption;    // the library's name; the catalogue shows it with its question count
};

// Where a practice window was launched from.
enum LaunchOrigin { kFromSearchDialog = 0, kFromWordFreq = 1, kFromCommandLine = 4, kFromMainWindow = 5 };

struct ProgramState {
  int ProductMode = 5;
  QString ProductCode;
  QVector<LibraryFile> LibraryFiles;
  QString CommentFileName;
  QString InstallDir;
  QString WindowTitle;
  QString SettingsAppName;
  int LaunchOrigin = kFromMainWindow;
  QString CmdSearchText;
  QString CmdWordsFile;
  QString StartPageBase;
  QString MediaBase;
  QString SkinDir;
  QString LearnerName;
  QString DataDir;
  QString LearnerDir;
  QPointer<QWidget> MainWindow;
  bool PracticeOpen = false;
};

ProgramState& programState();

// The catalogue's text of a library: its name with the number of questions it really holds,
// "十年高考真题及扩展(410题)"; the name alone when the library cannot be read.
QString libraryCaption(const QString& installDir, const LibraryFile& lib);

// The product's name: caption of every message box and the main window's class.
QString productTitle(int mode);
QString mainWindowClass(int mode);
QString contentIndexFile(int mode);

// Fills ProductMode, ProductCode, LibraryFiles and CommentFileName for a mode.
void setProductTables(ProgramState& state, int mode);

// dir + "/" + name; InstallDir "" (the file-system root) gives "/name".
QString joinPath(const QString& dir, const QString& name);

// The learner folder's name inside a data directory.
QString learnerFolder(const QString& dataDir, const QString& learner);

// DataDir for showing: InstallDir when no data directory was chosen.
QString shownDataDir(const ProgramState& state);

}  // namespace pellacor
