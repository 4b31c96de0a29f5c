/*
 * Checks question text the way the importer reads it and returns the first fault as a
 * TextValidation. validateQuestionText feeds RawLines, prepareLine and lineKind through a small
 * state machine for the current question, comment blocks and the answer section. fault() fills the
 * result from one shared set of GBK messages. TextValidation::text puts the line number in front
 * for display.
 */
#include "qtlib/text_validation.h"

#include <cstdio>

#include "qtlib/text_lines.h"
#include "qtlib/text_util.h"

namespace corvalis {
namespace {

// The import's own wording, GBK, by fault.
struct Messages {
  std::string where = gbk("在第%d行附近:\r\n");
  std::string choiceCount =
      gbk("以下这个题目格式有问题，选项不够或者太多了，可能是某个选项格式不对导致的。\r\n"
          "选项一定要以字母a-e或A-E开头，然后后面紧接着就是一个“.”或“)”，字母和“.”、“)”之间不能有空格。\r\n"
          "出错题目：\r\n\r\n");
  std::string missingAnswer =
      gbk("以下这个题目格式有问题，找不到题目的答案。\r\n"
          "答案必须是独占一行，以“#”开头，“#”后面紧接着答案，中间不能有空格，答案后面不能再有任何字符。\r\n"
          "出错题目：\r\n\r\n");
  std::string secondAnswer =
      gbk("以下这个题目有问题，答案出现了两次。有可能是它的下一题没有开头的数字或$标志而导致的。出错题目：\r\n");
  std::string tooFewChoices =
      gbk("以下这个题目有问题，答案前面的选项还不够4个。可能是选项格式的问题导致的。\r\n"
          "选项一定要以字母a-e或A-E开头，然后后面紧接着就是“.”或“)”，字母和“.”、“)”之间不能有空格。\r\n"
          "出错题目：\r\n\r\n");
  std::string badLetter =
      gbk("以下这个题目有问题，答案不是 A - E 之一。\r\n"
          "答案必须是独占一行，以“#”开头，“#”后面紧接着答案，中间不能有空格，答案后面不能再有字符。\r\n"
          "出错题目：\r\n\r\n");
  std::string strayText =
      gbk("以下这个题目有问题，在选项后面多了些没用的东西。有可能是它的下一题没有开头的数字而导致的。出错题目：\r\n");
  std::string noAnswerSection = gbk("没有找到答案部分。必须有一行单独的“@@@@”以标记题目部分结束，答案部分开始。\r\n");

  const std::string& of(TextFault fault) const {
    switch (fault) {
      case TextFault::ChoiceCount: return choiceCount;
      case TextFault::MissingAnswer: return missingAnswer;
      case TextFault::SecondAnswer: return secondAnswer;
      case TextFault::TooFewChoices: return tooFewChoices;
      case TextFault::BadLetter: return badLetter;
      case TextFault::StrayText: return strayText;
      case TextFault::NoAnswerSection: return noAnswerSection;
      case TextFault::None: break;
    }
    static const std::string none;
    return none;
  }
};

// A function-local static, so the gbk conversions of all messages run once, on first use.
const Messages& messages() {
  static const Messages m;
  return m;
}

bool isAnswerLetter(char c) { return (c >= 'A' && c <= 'E') || (c >= 'a' && c <= 'e'); }

TextValidation fault(TextFault kind, int line, std::string_view question) {
  return {kind, 0, line, messages().of(kind), std::string(question)};
}

}  // namespace

std::string TextValidation::text() const {
  if (line <= 0) return message;
  char where[64];
  std::snprintf(where, sizeof where, messages().where.c_str(), line);
  return where + message + question;
}

TextValidation validateQuestionText(std::string_view data, bool apart) {
  // Lines longer than kImportLine arrive as several pieces, and each piece counts as a line, so
  // line numbers match the importer's.
  RawLines lines(data, kImportLine);
  std::string_view raw;
  int number = 0;
  bool inQuestion = false, answered = false, sawChoice = false, inBlock = false, answerSection = false;
  int choices = 0, answers = 0;
  std::string first;  // the first line of the current question, as written
  while (lines.next(&raw)) {
    ++number;
    if (inBlock) {
      inBlock = !endsCommentBlock(raw);
      continue;
    }
    if (answerSection) continue;
    std::string line = prepareLine(raw);
    if (line.empty()) continue;
    if (apart && line == "@@@@") {
      answerSection = true;
      continue;
    }
    LineKind kind = lineKind(line, !apart);
    if (kind == LineKind::QuestionStart) {
      // The previous question is only checked when the next one starts. For "1. x", "A.a B.b",
      // "C.c", "2. y", ChoiceCount is reported on the "2. y" line, quoting "1. x".
      if (inQuestion && (choices < 4 || choices > 5)) return fault(TextFault::ChoiceCount, number, first);
      if (inQuestion && !apart && !answered) return fault(TextFault::MissingAnswer, number, first);
      inQuestion = true;
      answered = sawChoice = false;
      choices = 0;
      // The quoted question is the raw line trimmed, with its full-width punctuation as written
      // rather than as prepared.
      first = std::string(trimBoth(raw));
      continue;
    }
    if (kind == LineKind::Choice) {
      // Choices after the answer line are not counted; one line may add several choices.
      if (inQuestion && !answered) choices += static_cast<int>(choicesOn(line).size());
      sawChoice = sawChoice || inQuestion;
      continue;
    }
    // In the answers-apart layout, any other non-empty line after the question's first choice is
    // stray, comment lines included, until the next question start.
    if (apart && sawChoice) return fault(TextFault::StrayText, number, first);
    if (kind == LineKind::CommentBlock) {
      inBlock = true;
    } else if (kind == LineKind::Answer && inQuestion && !apart) {
      if (answered) return fault(TextFault::SecondAnswer, number, first);
      if (choices < 4) return fault(TextFault::TooFewChoices, number, first);
      if (!isAnswerLetter(answerLetter(line))) return fault(TextFault::BadLetter, number, first);
      answered = true;
      ++answers;
    }
  }
  if (apart && !answerSection) return fault(TextFault::NoAnswerSection, 0, {});
  TextValidation valid;
  valid.answers = apart ? 0 : answers;
  return valid;
}

}  // namespace corvalis
