/*
 * Keeps the single program-wide ProgramState and derives every mode-dependent name, library list
 * and folder from the product mode and the build configuration. setProductTables fills the tables,
 * and guideFiles runs it on a scratch state to read one library from them. libraryCaption counts
 * questions through the engine. recordsFolder makes the start-up decision of where to write, and
 * recordsDir, shownDataDir and tempFolder read that decision back from the state.
 */
#include "program/program_state.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "program/learner_files.h"

namespace pellacor {

// A function-local static, so the record is built on first use and every caller shares the same
// one.
ProgramState& programState() {
  static ProgramState state;
  return state;
}

// Only mode 6 is told apart; mode 5 and every other value get the other title.
QString productTitle(int mode) { return mode == 6 ? QStringLiteral("Quenmoor") : QStringLiteral("Halvery"); }

bool secondConfiguration() {
#ifdef PELLACOR_SECOND_CONFIG
  return true;
#else
  return false;
#endif
}

QString mainWindowClass(int mode, bool second) {
  // Mode 6 has its own main window class only in the first configuration; the second configuration
  // and every other mode show GrammarGuideForm.
  return mode == 6 && !second ? QStringLiteral("TolvexMainForm") : QStringLiteral("GrammarGuideForm");
}

QString contentIndexFile(int mode) {
  return mode == 6 ? QStringLiteral("wordsqtindex.txt") : QStringLiteral("index.txt");
}

// There are three branches: mode 6 in the second configuration, mode 6 in the first, and every
// other mode. Only the first-configuration mode 6 branch leaves CommentFileName empty, and each
// branch puts at least one entry in LibraryFiles.
void setProductTables(ProgramState& state, int mode, bool second) {
  state.ProductMode = mode;
  if (mode == 6 && second) {
    state.ProductCode = QStringLiteral("100");
    state.CommentFileName = QStringLiteral("wordsqt.dat.cmt");
    state.LibraryFiles = {
        {QStringLiteral("lib/wordsqt.idx"), QStringLiteral("lib/wordsqt.dat"), QStringLiteral("词汇练习")}};
  } else if (mode == 6) {
    state.ProductCode = QStringLiteral("101");
    state.CommentFileName.clear();
    state.LibraryFiles = {
        {QStringLiteral("qtlib/十年高考真题及扩展.idx"), QStringLiteral("qtlib/十年高考真题及扩展.dat"),
         QStringLiteral("十年高考真题及扩展")},
        {QStringLiteral("qtlib/中考真题及扩展.idx"), QStringLiteral("qtlib/中考真题及扩展.dat"),
         QStringLiteral("中考真题及扩展")},
        {QStringLiteral("qtlib/大学词汇练习.idx"), QStringLiteral("qtlib/大学词汇练习.dat"),
         QStringLiteral("大学词汇练习")},
    };
  } else {
    // Outside mode 6, the configuration picks both the product code and the data file; the index
    // file is lib/dedevir.idx either way.
    state.ProductCode = second ? QStringLiteral("105") : QStringLiteral("110");
    state.CommentFileName = QStringLiteral("dedevir.dat.cmt");
    state.LibraryFiles = {{QStringLiteral("lib/dedevir.idx"),
                           second ? QStringLiteral("lib/dedevir.dat") : QStringLiteral("lib/newdedevir.dat"),
                           QString()}};
  }
}

GuideFiles guideFiles(int mode, bool second) {
  ProgramState tables;
  // The guide uses the mode 6 tables only for mode 6 in the second configuration; any other case
  // takes the mode 5 tables. front() is safe because every branch fills LibraryFiles.
  setProductTables(tables, mode == 6 && second ? 6 : 5, second);
  const LibraryFile& lib = tables.LibraryFiles.front();
  return {mode == 6 && second ? QStringLiteral("wordsqtguide.txt") : QStringLiteral("grammarguide.txt"), lib.indexFile,
          lib.dataFile};
}

QString libraryCaption(const QString& installDir, const LibraryFile& lib) {
  // The count is the library's own, so the caption stays true whatever the installation ships.
  const int count = libraryQuestionCount(resolveInstalled(installDir, lib.dataFile));
  // For example, a library holding 410 questions gives caption + "(410题)", and a missing file
  // gives -1, so the plain caption is returned.
  return count < 0 ? lib.caption : lib.caption + QStringLiteral("(%1题)").arg(count);
}

QString joinPath(const QString& dir, const QString& name) { return dir + QLatin1Char('/') + name; }

QString resolveInstalled(const QString& installDir, const QString& path) {
  return QDir::isAbsolutePath(path) ? path : joinPath(installDir, path);
}

QString shownDataDir(const ProgramState& state) { return state.DataDir.isEmpty() ? recordsDir(state) : state.DataDir; }

QString recordsFolder(const QString& installDir, int mode) {
  const QString folder = installDir.isEmpty() ? QStringLiteral("/") : installDir;
  // An empty InstallDir is tested for writability as "/" but joined as "", so the mark is looked
  // for at "/per-user-records". A writable folder without the mark is returned unchanged, which
  // may be "".
  if (QFileInfo(folder).isWritable() && !QFileInfo::exists(joinPath(installDir, QLatin1String(kPerUserMark)))) {
    return installDir;
  }
  // Otherwise the product title is lower-cased under the generic data location, and cleanPath
  // removes doubled separators.
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/pellacor/") + productTitle(mode).toLower());
}

QString recordsDir(const ProgramState& state) {
  // The test is isNull rather than isEmpty, so a RecordsDir deliberately set to "" for a root
  // installation is kept. Only a RecordsDir that was never set falls back to InstallDir.
  return state.RecordsDir.isNull() ? state.InstallDir : state.RecordsDir;
}

QString tempFolder(const ProgramState& state) { return joinPath(recordsDir(state), QStringLiteral("alltmpfile")); }

}  // namespace pellacor
