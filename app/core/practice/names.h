// The one rule for names a learner types that become file or folder names (learner and book
// names) or lines of a GBK file (mark names). Such a name must come back unchanged when the
// program lists the folder or reads the file again, and the engine receives every path in GBK.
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

// Why a (trimmed) name that becomes a file or folder name cannot be used, or None.
NameProblem checkName(const QString& trimmedName);

// The part of the rule for a name kept as a line of a text file (mark names): not empty, not
// too long, nothing invisible (control characters count as format characters), and GBK holds
// it. Dots and path characters are allowed.
NameProblem checkStoredName(const QString& trimmedName);

// The learner's message for a problem; `what` names the kind of name, e.g. "用户名".
QString nameProblemText(NameProblem problem, const QString& what);

}  // namespace pellacor
