// What a practice launch passes to the practice window and shows around it.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "selection.h"

namespace pellacor::practice {

enum class LaunchKind {
  Category,         // a catalogue node or library (grammar ids of the node in mode 5)
  Book,             // a user book of a library
  GrammarPoint,     // the grammar point being read (mode 5)
  TypicalExamples,  // the typical questions of the point being read (mode 5), no dialog
  OverallTest,      // every question of the library (mode 5)
  Import,           // an imported library
};

struct LaunchTarget {
  LaunchKind kind = LaunchKind::Category;
  QString nodeText;   // the node's caption ("name(n题)") or the grammar point's title
  QString userQtLib;  // full path of the book, "?UserImport", or ""
  QString qtLibFile;  // data file
  QString idxFile;    // index file, or ""
  std::vector<int32_t> grammarIds;
};

// The arguments of LoadChoiceQuiz for a launch.
struct LoadArguments {
  QString userQtLib, qtLibFile, idxFile;
  std::vector<int32_t> grammarIds;
  int minQtClass = 0, maxQtClass = 0, userDoneRange = 0, enoughQtNum = 0;
  bool random = false;
};

// A caption cut before its first "(" (whole when there is none).
QString cutBeforeParen(const QString& text);

// The practice window's caption (lbContent) for a launch.
QString practiceCaption(int mode, const LaunchTarget& t, bool test);

// The selection dialog's lbContent for a launch.
QString selectionContent(const LaunchTarget& t);

// Books and imported libraries ignore the class range; tests draw at random.
LoadArguments loadArguments(const LaunchTarget& t, const QtSelection& selection, bool test);

// The fixed selection of a typical-example run: typical questions of every class, done or not.
QtSelection typicalSelection();

// The message when a launch finds a practice window already open.
QString practiceOpenMessage(bool overallTest);
QString emptyRangeMessage();

}  // namespace pellacor::practice
