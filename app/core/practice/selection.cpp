/*
 * The selection dialog's rules, kept apart from its widgets. The constructor and forTest load the
 * stored choices and clamp each one to its list. accept checks the class range, saves the choices
 * and turns the list indexes into a QtSelection. The selection for the whole program is a
 * function-local static, and keepByDegree and keepByStatus decide what a page filter keeps.
 */
#include "selection.h"

namespace pellacor::practice {

QtSelection& currentQtSelection() {
  static QtSelection selection;
  return selection;
}

const QStringList& SelectionDialogModel::classEntries() {
  static const QStringList e{QStringLiteral("小学"), QStringLiteral("初中"), QStringLiteral("高中"),
                             QStringLiteral("大学及以上")};
  return e;
}

const QStringList& SelectionDialogModel::doneRangeTags() {
  static const QStringList t{QStringLiteral("rbUndone"), QStringLiteral("rbDone"), QStringLiteral("rbAll"),
                             QStringLiteral("rbWrong"), QStringLiteral("rbRight")};
  return t;
}

const QStringList& SelectionDialogModel::practiceNumbers() {
  static const QStringList n{QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),  QStringLiteral("25"),
                             QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("所有")};
  return n;
}

const QStringList& SelectionDialogModel::testNumbers() {
  static const QStringList n{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("80"),
                             QStringLiteral("100")};
  return n;
}

int SelectionDialogModel::classMinimum(int startIndex) {
  static const int v[] = {1, 3, 6, 9};
  // Indexes are clamped to 0..3, so -1 reads the first entry and 7 the last.
  return v[qBound(0, startIndex, 3)];
}

int SelectionDialogModel::classMaximum(int endIndex) {
  static const int v[] = {4, 7, 11, 13};
  return v[qBound(0, endIndex, 3)];
}

SelectionDialogModel::SelectionDialogModel(const SettingsStore& s) {
  showDoneQts = s.readBool(QStringLiteral("ShowDoneQts"), true);
  const int start = s.readInt(QStringLiteral("PracticeStartClass"), 0);
  startIndex = start >= 0 && start <= 3 ? start : 0;
  const int end = s.readInt(QStringLiteral("PracticeEndClass"), 3);
  // The end must be at or above the start, which is already checked; otherwise it falls back to 3,
  // the last entry.
  endIndex = end >= startIndex && end <= 3 ? end : 3;
  const QString tag = s.read(QStringLiteral("UserDoneRange"), QStringLiteral("rbUndone"));
  if (doneRangeTags().contains(tag)) doneRangeTag = tag;
  const int num = s.readInt(QStringLiteral("nPraciceQtNum"), 2);
  numberIndex = num >= 0 && num <= 6 ? num : 2;
}

void SelectionDialogModel::forTest(const SettingsStore& s) {
  test_ = true;
  doneRangeTag = QStringLiteral("rbAll");
  const int num = s.readInt(QStringLiteral("TestQtNum"), 1);
  // A test index outside 0..4 falls back to 2, the "50" entry.
  numberIndex = num >= 0 && num <= 4 ? num : 2;
  showDoneQts = false;
  showDoneQtsVisible = false;
}

void SelectionDialogModel::selectDoneRange(const QString& tag) {
  if (doneRangeTags().contains(tag)) doneRangeTag = tag;
}

// A test always uses the number list; a practice uses it only for never-answered questions, and
// other ranges take every match.
bool SelectionDialogModel::numberListVisible() const { return test_ || doneRangeTag == u"rbUndone"; }

bool SelectionDialogModel::accept(SettingsStore& s, QtSelection* out, QString* error) const {
  if (endIndex < startIndex) {
    *error = classRangeMessage();
    return false;
  }
  s.saveInt(QStringLiteral("PracticeStartClass"), startIndex);
  s.saveInt(QStringLiteral("PracticeEndClass"), endIndex);
  s.save(QStringLiteral("UserDoneRange"), doneRangeTag);
  // Test and practice sizes are stored under separate keys, so each mode keeps its own last
  // choice.
  s.saveInt(test_ ? QStringLiteral("TestQtNum") : QStringLiteral("nPraciceQtNum"), numberIndex);
  s.saveInt(QStringLiteral("ShowDoneQts"), showDoneQts ? 1 : 0);
  out->nMinQtClass = classMinimum(startIndex);
  out->nMaxQtClass = classMaximum(endIndex);
  // A tag's position in doneRangeTags is the numeric range, so the list order must match the
  // meanings of nUserDoneRange.
  out->nUserDoneRange = static_cast<int>(doneRangeTags().indexOf(doneRangeTag));
  const QString text = numbers().value(numberIndex);
  // A hidden list, the 所有 entry, or an index outside the list (value() returns an empty string)
  // gives kAllQuestions.
  out->nEnoughQtNum = numberListVisible() && text != u"所有" && !text.isEmpty() ? text.toInt() : kAllQuestions;
  return true;
}

QtSelection SelectionDialogModel::cancelledSelection() {
  QtSelection s;
  // Both class bounds at -1 is the state QtSelection::cancelled tests for.
  s.nMinQtClass = s.nMaxQtClass = -1;
  s.nUserDoneRange = 0;
  s.nEnoughQtNum = 0;
  return s;
}

QString classRangeMessage() { return QStringLiteral("范围选择不正确。左边列表框选的的程度应该不高于右边列表框里选的"); }

QString noFilterResultMessage() {
  return QStringLiteral(
      "请注意，交卷后的筛选，只能在刚才显示的题目中进行筛选。\r\n"
      "例如，原来题目的范围是A,经过一次筛选后题目范围变为B，那么下次筛选，只会在范围B中继续筛选，"
      "而不是在原范围A中筛选。\r\n现在没有找到符合您指定条件的题目。");
}

bool keepByDegree(int degree, int minDegree, int maxDegree) { return minDegree <= degree && degree <= maxDegree; }

bool keepByStatus(int mode, int t, int r) {
  // mode is a bit set: bit 0 keeps wrong answers, bit 1 keeps unanswered ones, and mode 0 keeps
  // only right ones. For example, mode 3 with r = 2 keeps t = 0 and t = 1 but drops t = 2.
  return (mode == 0 && t == r) || (mode % 2 == 1 && t != 0 && t != r) || ((mode / 2) % 2 == 1 && t == 0);
}

}  // namespace pellacor::practice
