/*
 * Checks names a learner types against the naming rule and turns each problem into a message. Both
 * public checks run the same test: file names get the dot and path-character tests, and stored
 * names skip them. The first problem found is the one returned.
 */
#include "names.h"

#include <QList>

#include "gbk.h"

namespace pellacor {

namespace {

// The tests run in a fixed order and the first failure wins. For example, "a.b" given as a file
// name is HasDot, even if it also has other problems.
NameProblem check(const QString& name, bool fileName) {
  if (name.isEmpty()) return NameProblem::Empty;
  // Counted in characters as the learner sees them, not UTF-16 units.
  if (name.toUcs4().size() > kMaxNameLength) return NameProblem::TooLong;
  if (fileName && name.contains(u'.')) return NameProblem::HasDot;
  static const QString pathCharacters = QStringLiteral("/\\*:?<>\"|");
  for (QChar c : name) {
    // In a file name a control character is reported as BadCharacter. In a stored name it falls
    // through to the next test and is reported as FormatCharacter.
    if (fileName && (pathCharacters.contains(c) || c.category() == QChar::Other_Control))
      return NameProblem::BadCharacter;
    if (c.category() == QChar::Other_Format || c.category() == QChar::Other_Control ||
        c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
      return NameProblem::FormatCharacter;
  }
  // Tested last, so only a name that passes every character test is converted. Any name the GBK
  // conversion rejects is NotGbk.
  if (!utf8ToGbk(name.toStdString())) return NameProblem::NotGbk;
  return NameProblem::None;
}

}  // namespace

NameProblem checkName(const QString& trimmedName) { return check(trimmedName, true); }

NameProblem checkStoredName(const QString& trimmedName) { return check(trimmedName, false); }

QString nameProblemText(NameProblem problem, const QString& what) {
  switch (problem) {
    case NameProblem::None: return {};
    case NameProblem::Empty: return what + QStringLiteral("不能为空。");
    case NameProblem::TooLong: return what + QStringLiteral("不能超过 %1 个字。").arg(kMaxNameLength);
    case NameProblem::HasDot: return what + QStringLiteral("中不能包含“.”字符。");
    case NameProblem::BadCharacter:
      return what + QStringLiteral("将用作文件名，不能包含 / \\ * : ? < > \" | 这些字符或控制字符。");
    case NameProblem::FormatCharacter:
      return what + QStringLiteral("中不能包含控制字符、看不见的格式字符或文字方向控制字符。");
    case NameProblem::NotGbk:
      return what + QStringLiteral("中有本软件无法保存的字符（如表情符号或韩文），请只用汉字、英文字母和数字。");
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

}  // namespace pellacor
