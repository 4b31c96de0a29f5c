/*
 * Checks ParseCommandArg, which picks the n-th argument (counting from 1) out of one command-line
 * string; joinCommandLine, whose line must parse back to the same arguments; and applyCommandLine,
 * which fills a ProgramState's launch origin, search text and words file from a line.
 */
#include <gtest/gtest.h>

#include "program/command_line.h"
#include "program/program_state.h"

namespace pellacor {
namespace {

// One table row: the whole line, the 1-based index asked for and the argument expected there.
struct ArgCase {
  const char* line;
  int n;
  const char* expected;
};

TEST(ParseCommandArg, SplitsLikeTheSiblingProgramsQuoteIt) {
  // Rules these rows pin down: quotes group words and are dropped, spaces inside quotes are
  // trimmed, runs of spaces between arguments count as one, and index 0 or one past the last
  // argument gives an empty string.
  const ArgCase cases[] = {
      {"", 1, ""},
      {"     ", 1, ""},
      {"word", 1, "word"},
      {"word", 2, ""},
      {"  SearchWordsFile  \"my words.txt\"   HideSetting  ", 1, "SearchWordsFile"},
      {"  SearchWordsFile  \"my words.txt\"   HideSetting  ", 2, "my words.txt"},
      {"  SearchWordsFile  \"my words.txt\"   HideSetting  ", 3, "HideSetting"},
      {"  SearchWordsFile  \"my words.txt\"   HideSetting  ", 4, ""},
      {"\"  padded text  \" NoHideSetting", 1, "padded text"},
      {"\"look up\"", 1, "look up"},
      {"a \"b c\" d", 3, "d"},
      {"中文 词", 2, "词"},
      {"x", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseCommandArg(QString::fromUtf8(c.line), c.n), QString::fromUtf8(c.expected))
        << "line [" << c.line << "] n=" << c.n;
  }
}

TEST(ParseCommandArg, JoinedArgumentsParseBackToThemselves) {
  QStringList args{QStringLiteral("SearchWordsFile"), QStringLiteral("/tmp/my words.txt"),
                   QStringLiteral("HideSetting")};
  // The path holds a space, so the join must quote it for it to come back whole.
  QString line = joinCommandLine(args);
  for (int i = 0; i < args.size(); ++i) EXPECT_EQ(ParseCommandArg(line, i + 1), args[i]);
}

TEST(ApplyCommandLine, SetsOriginSearchTextAndWordsFile) {
  ProgramState s;
  // A blank line counts as a start from the main window and sets no words file.
  applyCommandLine(s, QStringLiteral("   "));
  EXPECT_EQ(s.LaunchOrigin, kFromMainWindow);
  EXPECT_TRUE(s.CmdWordsFile.isEmpty());

  applyCommandLine(s, QStringLiteral("\"take off\" HideSetting"));
  EXPECT_EQ(s.LaunchOrigin, kFromCommandLine);
  EXPECT_EQ(s.CmdSearchText, QStringLiteral("take off"));
  EXPECT_TRUE(s.CmdWordsFile.isEmpty());

  ProgramState w;
  // After SearchWordsFile the second argument becomes the words file, while the search text still
  // takes the first argument.
  applyCommandLine(w, QStringLiteral("SearchWordsFile \"/home/a/word list.txt\" HideSetting"));
  EXPECT_EQ(w.LaunchOrigin, kFromCommandLine);
  EXPECT_EQ(w.CmdSearchText, QStringLiteral("SearchWordsFile"));
  EXPECT_EQ(w.CmdWordsFile, QStringLiteral("/home/a/word list.txt"));
}

}  // namespace
}  // namespace pellacor
