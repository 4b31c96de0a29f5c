// Where a learner's files lie and what kind a library file is: the one place for both, so the
// practice window, the catalogue, the chart and start-up name the same files.
#pragma once

#include <QString>

namespace pellacor {

// The folders of a learner folder: the learner's books and imported libraries, and the grammar
// guide's marks and marked copies.
inline const QString kUserbookFolder = QStringLiteral("userbook_choice");
inline const QString kUserguideFolder = QStringLiteral("userguide");

// "<learner>.ile", the learner folder's own name; learnerFolder puts it inside a data directory.
QString learnerFolderName(const QString& learner);
QString learnerFolder(const QString& dataDir, const QString& learner);

// The file name of a path, whichever separator it uses, extension kept.
QString baseFileName(const QString& path);

// A file of the folder named by a tree key or a caller: empty unless name is a plain file name,
// so no key can point a read or a deletion outside the folder.
QString fileInFolder(const QString& folder, const QString& name);

// learnerDir + "/userbook_choice".
QString userbookDir(const QString& learnerDir);
// learnerDir + "/userguide".
QString userguideDir(const QString& learnerDir);

// The learner's progress file of a library: learnerDir + "/" + data file name + ".qtag"; empty
// when the path names no file.
QString progressFileOf(const QString& learnerDir, const QString& libraryFile);

// A learner's imported library (".imp", any case) holds plain records; every other library is
// scrambled. A book (".usd") is a list of question numbers of a library.
bool isImportedLibrary(const QString& path);
bool isScrambledLibrary(const QString& path);
bool isBookFile(const QString& path);

// Opens a library file for reading as its kind says; an engine handle, or -1. The caller closes it
// (vcChoiceQtFile_Close).
int openLibraryToRead(const QString& path);

// The number of questions of a library file, read through the engine; -1 when it cannot be opened.
int libraryQuestionCount(const QString& path);

}  // namespace pellacor
