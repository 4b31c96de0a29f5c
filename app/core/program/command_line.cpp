/*
 * Splits a command line into blank-separated arguments, with blanks inside double quotes kept
 * within one argument, and joins argument lists back into such a line. applyCommandLine records
 * the first one or two arguments in the program state. Trimming here removes spaces only, not tabs
 * or other whitespace.
 */
#include "program/command_line.h"

#include <QVector>

#include "program/program_state.h"

namespace pellacor {
namespace {

// Removes spaces from both ends only; tabs and other whitespace are kept.
QString trimBlanks(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == QLatin1Char(' ')) ++b;
  while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
  return s.mid(b, e - b);
}

}  // namespace

QString ParseCommandArg(const QString& commandLine, int n) {
  QString line = trimBlanks(commandLine);
  if (line.isEmpty() || n < 1) return {};
  // Positions of the separators: a blank outside quotes that does not follow a blank.
  QVector<qsizetype> separators;
  bool quoted = false;
  // A quote flips the quoted state and stays in the text. A run of blanks counts as one separator,
  // at its first blank. For example, `a  "b c" d` gives separators at 1 and 8, so argument 2 is
  // the slice ` "b c"`, which becomes `b c`.
  for (qsizetype i = 0; i < line.size(); ++i) {
    QChar c = line[i];
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
    } else if (c == QLatin1Char(' ') && !quoted && (i == 0 || line[i - 1] != QLatin1Char(' '))) {
      separators.append(i);
    }
  }
  // Asking for more arguments than separators plus one means there are fewer than n arguments, so
  // the result is "".
  if (n > separators.size() + 1) return {};
  // Argument n runs from just past separator n-1 to separator n, or to the end of the line for the
  // last argument. The slice may start with leftover blanks, which are trimmed next.
  qsizetype start = n == 1 ? 0 : separators[n - 2] + 1;
  qsizetype end = n <= separators.size() ? separators[n - 1] : line.size();
  QString arg = trimBlanks(line.mid(start, end - start));
  // A leading quote drops the first and last characters, and whatever blanks that leaves at the
  // ends are trimmed.
  if (arg.startsWith(QLatin1Char('"'))) arg = trimBlanks(arg.mid(1, arg.size() - 2));
  return arg;
}

QString joinCommandLine(const QStringList& args) {
  QStringList parts;
  for (const QString& a : args) {
    // Wrapping an argument that holds a blank in quotes lets ParseCommandArg read it back as a
    // single argument.
    parts << (a.contains(QLatin1Char(' ')) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
  }
  return parts.join(QLatin1Char(' '));
}

void applyCommandLine(ProgramState& state, const QString& commandLine) {
  // CmdWordsFile is cleared first so an earlier value never survives. A blank line leaves
  // LaunchOrigin and CmdSearchText unchanged.
  state.CmdWordsFile.clear();
  if (trimBlanks(commandLine).isEmpty()) return;
  state.LaunchOrigin = kFromCommandLine;
  state.CmdSearchText = ParseCommandArg(commandLine, 1);
  // The second argument becomes the words file only when the first is exactly "SearchWordsFile".
  if (state.CmdSearchText == QStringLiteral("SearchWordsFile")) state.CmdWordsFile = ParseCommandArg(commandLine, 2);
}

}  // namespace pellacor
