// One import of a question text file into a learner's book, from reading the file to the
// engine's result, without widgets. The work touches only files and the engine's three text
// import functions, so the dialog can run it off its own thread and stay responsive.
#pragma once

#include <QString>
#include <functional>

#include "catalogue/import/import_rules.h"
#include "corvalis2013.h"

namespace pellacor::import {

struct ImportRequest {
  QString textFile;  // the learner's file
  QString bookName;  // trimmed and checked (bookNameProblem)
  QString mark;      // empty: no source mark
  bool answersApart = true;
  bool skipRepeated = true;
  QString installDir;  // "alltmpfile" lives here: the records folder (InstallDir unless read-only)
  QString learnerDir;  // the book goes to its "userbook_choice"
};

struct ImportOutcome {
  enum class Kind {
    Problem,        // a message; the learner must fix something (the dialog returns 0)
    FormatProblem,  // a checker message for the format-error window (returns 0)
    Failed,         // a final message (returns -1)
    Finished,       // questions were imported (returns -1)
  };
  Kind kind = Kind::Failed;
  QString message;
  QString bookPath;
  bool newBook = false;
  ImportCount count;
  QString reportPath;  // the duplicate report, when repeated questions were skipped
};

enum class ImportStage { Reading, Checking, Converting, Importing };

// The engine's text import functions, bound on the calling thread (the binding is not shared
// between threads) and then callable from any.
struct ImportEngine {
  decltype(&vcChoiceQtFile_IsValidQtTxtFile) validate = nullptr;
  decltype(&vcChoiceQtFile_ConvertQtAnswerFile) convert = nullptr;
  decltype(&vcChoiceQtFile_AddQtTextFile) add = nullptr;
  static ImportEngine bound();
  bool complete() const { return validate != nullptr && convert != nullptr && add != nullptr; }
};

// The book of a name: learnerDir/userbook_choice/<name>.imp
QString bookPathOf(const QString& learnerDir, const QString& bookName);

// Files under installDir/alltmpfile.
inline const QString kTextCopy = QStringLiteral("alltmpfile/tmpgbkqt.txt");
inline const QString kConverted = QStringLiteral("alltmpfile/tmpconvertqt.txt");
inline const QString kRepeatReport = QStringLiteral("alltmpfile/tmprepeatqt.txt");

// Runs the check, the conversion of the answers-apart layout and the import. The book is written
// only by the engine's import, as a whole file, so every earlier stop leaves it as it was.
ImportOutcome runImport(const ImportRequest& request, const ImportEngine& engine,
                        const std::function<void(ImportStage)>& stage = {});

}  // namespace pellacor::import
