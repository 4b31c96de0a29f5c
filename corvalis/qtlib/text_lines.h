// Reading question text files: line splitting, line preparation, kinds of line, choice lines.
// The validator, the converter and the importer all read a file through these, so a file that
// passes the validator is read the same way by the importer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvalis {

// Longest line the validator and the importer read in one piece.
constexpr size_t kImportLine = 9979;

// Splits text into lines the way a fixed-size line buffer reads them: a line ends after its LF,
// and a longer line is cut after maxLength bytes (the rest comes as the next line).
class RawLines {
 public:
  RawLines(std::string_view data, size_t maxLength) : data_(data), max_(maxLength) {}
  // False at the end. `cut` tells that the line was cut at maxLength before its LF.
  bool next(std::string_view* line, bool* cut = nullptr);

 private:
  std::string_view data_;
  size_t max_;
  size_t pos_ = 0;
};

// Trims, replaces the full-width punctuation by ASCII, and trims again.
std::string prepareLine(std::string_view raw);

enum class LineKind { QuestionStart, Choice, Grammar, Difficulty, Class, CommentBlock, CommentLine, Answer, Other };

// Kind of a prepared, non-empty line. In the answers-apart layout only a digit starts a question.
LineKind lineKind(std::string_view line, bool dollarStartsQuestion = true);

// The stem on a question-start line: everything after the leading digits, blanks, "$", ")", ".".
std::string_view stemOf(std::string_view line);

// The answer letter of an answer line (as written).
char answerLetter(std::string_view line);

// The texts of the choices on a choice line, in order, untrimmed.
std::vector<std::string_view> choicesOn(std::string_view line);

// True when the raw line closes a comment block.
bool endsCommentBlock(std::string_view raw);

}  // namespace corvalis
