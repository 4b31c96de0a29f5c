// The program's command line: nothing, a search text, or "SearchWordsFile" and a words file,
// each optionally followed by "HideSetting".
#pragma once

#include <QString>
#include <QStringList>

namespace pellacor {

// Argument n (1-based) of a command line; "" when there are fewer than n.
QString ParseCommandArg(const QString& commandLine, int n);

// The arguments the program was started with, joined into one command line; an argument
// holding a blank is put in double quotes.
QString joinCommandLine(const QStringList& args);

struct ProgramState;
// Sets LaunchOrigin, CmdSearchText and CmdWordsFile from the command line.
void applyCommandLine(ProgramState& state, const QString& commandLine);

}  // namespace pellacor
