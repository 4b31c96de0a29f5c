/*
 * Builds the paths of a learner folder and its files by joining strings with "/", tells library
 * kinds apart by extension, and counts a library's questions through the engine gateway.
 * progressFileOf passes through fileInFolder, so a library path can only name a file directly
 * inside the learner folder. openLibraryToRead converts the path to GBK and chooses scrambled or
 * plain reading from the extension.
 */
#include "program/learner_files.h"

#include "program/gbk_text.h"
#include "program/libraries.h"

namespace pellacor {

QString learnerFolderName(const QString& learner) { return learner + QStringLiteral(".ile"); }

QString learnerFolder(const QString& dataDir, const QString& learner) {
  return dataDir + u'/' + learnerFolderName(learner);
}

QString baseFileName(const QString& path) {
  // Takes whichever separator comes last, '/' or '\\'. With neither, the cut is -1 and mid(0)
  // returns the whole path.
  const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(cut + 1);
}

QString fileInFolder(const QString& folder, const QString& name) {
  // Rejects an empty name, "." and "..", any separator and an embedded NUL, so the joined path
  // stays inside the folder.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
      name.contains(u'\\') || name.contains(QChar(0)))
    return {};
  return folder + u'/' + name;
}

QString userbookDir(const QString& learnerDir) { return learnerDir + u'/' + kUserbookFolder; }

QString userguideDir(const QString& learnerDir) { return learnerDir + u'/' + kUserguideFolder; }

QString progressFileOf(const QString& learnerDir, const QString& libraryFile) {
  const QString name = baseFileName(libraryFile);
  // For example, "lib/lib.dat" gives learnerDir + "/lib.dat.qtag". A path ending in a separator
  // gives an empty name and so an empty result.
  return name.isEmpty() ? QString() : fileInFolder(learnerDir, name + QStringLiteral(".qtag"));
}

bool isImportedLibrary(const QString& path) { return path.endsWith(QLatin1String(".imp"), Qt::CaseInsensitive); }

bool isScrambledLibrary(const QString& path) { return !isImportedLibrary(path); }

bool isBookFile(const QString& path) { return path.endsWith(QLatin1String(".usd"), Qt::CaseInsensitive); }

int openLibraryToRead(const QString& path) {
  const auto p = toGbk(path);
  // A path that GBK cannot express returns -1 without calling the engine. The last argument is -1
  // for a scrambled library and 0 for an imported one. An unbound open function also gives -1.
  return p ? VC_CALL(Corvalis, -1, vcChoiceQtFile_Open, p->constData(), "rb", isScrambledLibrary(path) ? -1 : 0) : -1;
}

int libraryQuestionCount(const QString& path) {
  const int h = openLibraryToRead(path);
  if (h < 0) return -1;
  // A missing count function reads as 0 questions, and the handle is closed in either case.
  const int n = VC_CALL(Corvalis, 0, vcChoiceQtFile_GetRecordNum, h);
  VC_CALL(Corvalis, -1, vcChoiceQtFile_Close, h);
  return n;
}

}  // namespace pellacor
