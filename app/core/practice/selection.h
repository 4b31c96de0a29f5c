// The choice of questions before a run (the selection dialog's rules and the program-wide
// selection record), and the filters of the page after a submission.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "settings_store.h"

namespace pellacor::practice {

constexpr int kAllQuestions = 100000;

// Filled by the selection dialog and the catalogue, read by each launch.
struct QtSelection {
  int nMinQtClass = -1;
  int nMaxQtClass = -1;
  int nUserDoneRange = 0;  // 0 never answered, 1 answered, 2 all, 3 answered wrong, 4 answered right
  int nEnoughQtNum = 0;
  std::vector<int32_t> anGrammarIds;  // empty: any grammar point
  bool cancelled() const { return nMinQtClass == -1 && nMaxQtClass == -1; }
};

// The program-wide record.
QtSelection& currentQtSelection();

// The rules of the selection dialog, without its widgets.
class SelectionDialogModel {
 public:
  static const QStringList& classEntries();     // 小学, 初中, 高中, 大学及以上
  static const QStringList& doneRangeTags();    // rbUndone, rbDone, rbAll, rbWrong, rbRight
  static const QStringList& practiceNumbers();  // 10 .. 所有
  static const QStringList& testNumbers();      // 10 .. 100
  static int classMinimum(int startIndex);
  static int classMaximum(int endIndex);

  // Reads the stored choices.
  explicit SelectionDialogModel(const SettingsStore& settings);
  void forTest(const SettingsStore& settings);

  void selectDoneRange(const QString& tag);
  bool numberListVisible() const;
  const QStringList& numbers() const { return test_ ? testNumbers() : practiceNumbers(); }

  int startIndex = 0;
  int endIndex = 3;
  QString doneRangeTag = QStringLiteral("rbUndone");
  int numberIndex = 2;
  bool showDoneQts = true;
  bool showDoneQtsVisible = true;
  bool isTest() const { return test_; }

  // OK: the selection, or an error message when the range is refused (the dialog stays).
  // Stores the choices on success.
  bool accept(SettingsStore& settings, QtSelection* out, QString* error) const;
  static QtSelection cancelledSelection();

 private:
  bool test_ = false;
};

// The range-refused message of the selection dialog.
QString classRangeMessage();
// The message of a filter that left nothing.
QString noFilterResultMessage();

// Keep rules of the page filters; `thisTime` is the answer given in this window (0 none),
// `right` the correct choice + 1.
bool keepByDegree(int degree, int minDegree, int maxDegree);
bool keepByStatus(int deleteMode, int thisTime, int right);
inline bool answeredWrong(int thisTime, int right) { return thisTime != 0 && thisTime != right; }

// The filter dialog's OK: nDeleteMode of "rbByDone".
inline int deleteMode(bool wrong, bool undone) { return (wrong ? 1 : 0) + (undone ? 2 : 0); }

}  // namespace pellacor::practice
