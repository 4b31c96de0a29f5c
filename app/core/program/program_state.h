// The program-wide record filled at start-up, and the tables that depend on the product mode.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

namespace pellacor {

struct LibraryFile {
  QString indexFile;  // relative to InstallDir
  QString dataFile;
  QString caption;  // the library's name; the catalogue shows it with its question count
};

// Where a practice window was launched from.
enum LaunchOrigin { kFromSearchDialog = 0, kFromWordFreq = 1, kFromCommandLine = 4, kFromMainWindow = 5 };

struct ProgramState {
  int ProductMode = 5;
  QString ProductCode;
  QVector<LibraryFile> LibraryFiles;
  QString CommentFileName;
  QString InstallDir;
  QString RecordsDir;  // where the program writes beside itself (see recordsFolder)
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
  QPointer<QObject> MainWindow;
  bool PracticeOpen = false;
};

ProgramState& programState();

// The catalogue's text of a library: its name with the number of questions it really holds,
// "十年高考真题及扩展(410题)"; the name alone when the library cannot be read.
QString libraryCaption(const QString& installDir, const LibraryFile& lib);

// True in the second build configuration (CMake option PELLACOR_SECOND_CONFIG): mode 5 reads
// lib/dedevir.dat, mode 6 has the one library lib/wordsqt.* with a learner comment file and
// shows it in GrammarGuideForm.
bool secondConfiguration();

// The product's name: caption of every message box and the main window's class.
QString productTitle(int mode);
QString mainWindowClass(int mode, bool second = secondConfiguration());
QString contentIndexFile(int mode);

// Fills ProductMode, ProductCode, LibraryFiles and CommentFileName for a mode.
void setProductTables(ProgramState& state, int mode, bool second = secondConfiguration());

// The guide file and the grammar library that GrammarGuideForm's guide reads.
struct GuideFiles {
  QString guideFile;
  QString indexFile;
  QString dataFile;
};
GuideFiles guideFiles(int mode, bool second = secondConfiguration());

// dir + "/" + name; InstallDir "" (the file-system root) gives "/name".
QString joinPath(const QString& dir, const QString& name);

// A path relative to InstallDir made whole; an absolute path (a library copied into the records
// folder) stays as it is.
QString resolveInstalled(const QString& installDir, const QString& path);

// DataDir for showing: the records folder when no data directory was chosen.
QString shownDataDir(const ProgramState& state);

// The file an installed package puts into its product folder: records go to the per-user folder
// even for a user who could write there (root), so nothing is ever written into system folders.
inline constexpr char kPerUserMark[] = "per-user-records";

// Where the program writes what it would write beside itself (learner folders, "alltmpfile", the
// libraries it edits): the product folder when it can be written and carries no per-user mark,
// otherwise $XDG_DATA_HOME/pellacor/<product> (~/.local/share/pellacor/<product>).
QString recordsFolder(const QString& installDir, int mode);

// RecordsDir once start-up has decided it, InstallDir before.
QString recordsDir(const ProgramState& state);

// The scratch folder "alltmpfile" inside the records folder.
QString tempFolder(const ProgramState& state);

}  // namespace pellacor
