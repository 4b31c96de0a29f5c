/*
 * Derives the text and load settings for starting a practice or test from the item chosen in the
 * grammar tree. The launch kind decides the caption, the description of the range and which parts
 * of the selection reach the load. The messages at the end are shown when a practice is still
 * running or when the chosen range has no questions.
 */
#include "launch.h"

namespace pellacor::practice {

QString cutBeforeParen(const QString& text) {
  const qsizetype p = text.indexOf(u'(');
  // Everything from the first "(" on is dropped, so "Nouns (12)" becomes "Nouns " with its
  // trailing space kept.
  return p < 0 ? text : text.left(p);
}

QString practiceCaption(int mode, const LaunchTarget& t, bool test) {
  const QString cut = cutBeforeParen(t.nodeText);
  switch (t.kind) {
    case LaunchKind::Import: return QStringLiteral("用户导入题库");
    case LaunchKind::OverallTest: return QStringLiteral("综合测验");
    case LaunchKind::GrammarPoint: return QStringLiteral("知识点习题：") + cut;
    case LaunchKind::TypicalExamples: return QStringLiteral("典型例题：") + cut;
    case LaunchKind::Book:
      // Only mode 6 gives books and categories their own wording; in any other mode, and for
      // Category, they fall through to the common caption below.
      if (mode == 6) return test ? QStringLiteral("专项测验：") + cut : cut;
      break;
    case LaunchKind::Category:
      if (mode == 6) return test ? QStringLiteral("测验：") + cut : cut;
      break;
  }
  return (test ? QStringLiteral("专项测验：") : QStringLiteral("专项练习：")) + cut;
}

QString selectionContent(const LaunchTarget& t) {
  switch (t.kind) {
    case LaunchKind::OverallTest: return QStringLiteral("测验范围覆盖所有语法知识点");
    case LaunchKind::Book:
    case LaunchKind::Import: return cutBeforeParen(t.nodeText);
    default: return t.nodeText;
  }
}

LoadArguments loadArguments(const LaunchTarget& t, const QtSelection& s, bool test) {
  LoadArguments a;
  // Imported questions use the fixed name "?UserImport" and no index file.
  a.userQtLib = t.kind == LaunchKind::Import ? QStringLiteral("?UserImport") : t.userQtLib;
  a.qtLibFile = t.qtLibFile;
  a.idxFile = t.kind == LaunchKind::Import ? QString() : t.idxFile;
  // Books and imports are taken whole: class range 0 to 999, and no grammar ids.
  const bool own = t.kind == LaunchKind::Book || t.kind == LaunchKind::Import;
  if (t.kind == LaunchKind::Category || t.kind == LaunchKind::GrammarPoint || t.kind == LaunchKind::TypicalExamples)
    a.grammarIds = t.grammarIds;
  a.minQtClass = own ? 0 : s.nMinQtClass;
  a.maxQtClass = own ? 999 : s.nMaxQtClass;
  a.userDoneRange = s.nUserDoneRange;
  a.enoughQtNum = s.nEnoughQtNum;
  // Tests draw questions in random order; practice keeps the library's order.
  a.random = test;
  return a;
}

QtSelection typicalSelection() {
  QtSelection s;
  s.nMinQtClass = -2;  // typical questions only
  s.nMaxQtClass = 99;
  s.nUserDoneRange = 2;
  s.nEnoughQtNum = 10000;
  return s;
}

QString practiceOpenMessage(bool overallTest) {
  if (overallTest)
    return QStringLiteral("当前您正在做的练习还没有完成，请先切换到练习窗口，退出当前练习，然后才能测验");
  return QStringLiteral(
      "当前您正在做的练习还没有完成，先切换到练习窗口，退出当前练习，然后才能开始新的练习。\r\n\r\n"
      "点击右上角的“转至练习”链接可以切换到练习。");
}

QString emptyRangeMessage() { return QStringLiteral("您选择的范围内没有题目，下次请重新选择范围"); }

}  // namespace pellacor::practice
