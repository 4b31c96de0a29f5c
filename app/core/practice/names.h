// The one rule for names a learner types that become file or folder names: learner, book and
// mark names. Such a name must come back unchanged when the program lists the folder again, and
// the engine receives every path in GBK.
#pragma once

#include <QString>

namespace pellacor {

constexpr int kMaxNameLength = 32;  // characters

enum class NameProblem {
  None,
  Empty,
  TooLong,          // more than kMaxNameLength characters
  HasDot,           // a listing cuts the name at its first "."
  BadCharacter,     // a path character or a control character
  FormatCharacter,  // invisible format and text-direction characters
  NotGbk,           // a character GBK cannot hold (emoji, Korean, ...)
};

// Why a (trimmed) name cannot be used, or None.
NameProblem checkName(const QString& trimmedName);

// The learner's message for a problem; `what` names the kind of name, e.g. "用户名".
QString nameProblemText(NameProblem problem, const QString& what);

}  // namespace pellacor
