// Checking a question text file before it is imported: the first fault found, as data.
// The exported validator and the data tool both report from this one result.
#pragma once

#include <string>
#include <string_view>

namespace corvalis {

enum class TextFault {
  None,
  ChoiceCount,      // a question with fewer than four or more than five choices
  MissingAnswer,    // a question without its "#" answer line
  SecondAnswer,     // a second answer line in one question
  TooFewChoices,    // an answer line before four choices
  BadLetter,        // an answer that is not A-E
  StrayText,        // text after the choices in the answers-apart layout
  NoAnswerSection,  // the answers-apart layout without its "@@@@" line
};

struct TextValidation {
  TextFault fault = TextFault::None;
  int answers = 0;       // questions answered, when there is no fault (answers inline only)
  int line = 0;          // 1-based line the fault was found on; 0 when it concerns the whole file
  std::string message;   // the import's Chinese message (GBK), without line and question
  std::string question;  // the first line of the faulty question as written (GBK), trimmed

  // The message the import shows: "在第N行附近:" and a line end, the message, the question.
  std::string text() const;
};

// Reads the text as the importer will (lines cut at the import's line length) and stops at the
// first fault. The last question of the file is not checked, as the importer has always done.
TextValidation validateQuestionText(std::string_view data, bool answersApart);

}  // namespace corvalis
