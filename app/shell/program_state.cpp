/*
 * Holds the one program-wide ProgramState and the values that depend on the product mode. Mode 6
 * selects one product and any other mode the other: its title, main-window class, content index
 * file, product code, comment file and library list. setProductTables writes these tables into the
 * state. The path helpers build every file name with a plain "/" join, so callers pass directories
 * without a trailing separator.
 */
#include "shell/program_state.h"

#include "shell/gbk_text.h"
#include "shell/library_binding.h"

namespace pellacor {

// A function-local static, built on the first call and shared by every caller for the rest of the
// run; C++ makes that first construction thread-safe.
ProgramState& programState() {
  static ProgramState state;
  return state;
}

QString productTitle(int mode) { return mode == 6 ? QStringLiteral("Quenmoor") : QStringLiteral("Halvery"); }

QString mainWindowClass(int mode) {
  return mode == 6 ? QStringLiteral("TolvexMainForm") : QStringLiteral("GrammarGuideForm");
}

QString contentIndexFile(int mode) {
  return mode == 6 ? QStringLiteral("wordsqtindex.txt") : QStringLiteral("index.txt");
}

// Only mode 6 gets three libraries with matching idx/dat names and no comment file; any other mode
// gets one library whose data file is named differently from its index, with an empty caption.
void setProductTables(ProgramState& state, int mode) {
  state.ProductMode = mode;
  if (mode == 6) {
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
    state.ProductCode = QStringLiteral("110");
    state.CommentFileName = QStringLiteral("dedevir.dat.cmt");
    state.LibraryFiles = {{QStringLiteral("lib/dedevir.idx"), QStringLiteral("lib/newdedevir.dat"), QString()}};
  }
}

QString libraryCaption(const QString& installDir, const LibraryFile& lib) {
  // The count is the library's own, so the caption stays true whatever the installation ships.
  int count = -1;
  // When the path cannot be converted to GBK, no file is opened and count stays -1, so the bare
  // caption is returned.
  if (auto path = toGbk(joinPath(installDir, lib.dataFile))) {
    int h = VC_CALL(Corvalis, -1, vcChoiceQtFile_Open, path->constData(), "rb", -1);
    // A negative handle means the open failed; the file is closed only after a successful open.
    if (h >= 0) {
      count = VC_CALL(Corvalis, -1, vcChoiceQtFile_GetRecordNum, h);
      VC_CALL(Corvalis, -1, vcChoiceQtFile_Close, h);
    }
  }
  // A count of 0 is still shown, as "(0题)"; only a negative count drops the suffix.
  return count < 0 ? lib.caption : lib.caption + QStringLiteral("(%1题)").arg(count);
}

QString joinPath(const QString& dir, const QString& name) { return dir + QLatin1Char('/') + name; }

QString learnerFolder(const QString& dataDir, const QString& learner) {
  return joinPath(dataDir, learner + QStringLiteral(".ile"));
}

QString shownDataDir(const ProgramState& state) {
  return state.DataDir.isEmpty() ? state.InstallDir : state.DataDir;
}

}  // namespace pellacor
