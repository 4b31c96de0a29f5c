/*
 * Splits raw question-file text into lines, normalizes each line and classifies it, so callers can
 * walk a file as a series of typed lines. RawLines hands out pieces no longer than a fixed size.
 * prepareLine turns a piece into trimmed text with ASCII punctuation. lineKind, stemOf,
 * answerLetter and choicesOn then read that prepared text, while endsCommentBlock works on the raw
 * piece.
 */
#include "qtlib/text_lines.h"

#include <cctype>
#include <cstring>

#include "qtlib/text_util.h"

namespace corvalis {
namespace {

// ASCII-only, case-insensitive prefix test. The unsigned char cast keeps GBK bytes above 0x7F from
// reaching tolower as negative values.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool RawLines::next(std::string_view* line, bool* cut) {
  if (pos_ >= data_.size()) return false;
  // Only the next max_ bytes are searched for LF. With max_ 4, "abcdef\n" comes out as "abcd"
  // (cut) and then "ef\n"; a last piece without LF at the end of data is not reported as cut.
  size_t room = std::min(max_, data_.size() - pos_);
  const void* lf = std::memchr(data_.data() + pos_, '\n', room);
  size_t length = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - (data_.data() + pos_)) + 1 : room;
  *line = data_.substr(pos_, length);
  pos_ += length;
  if (cut != nullptr) *cut = lf == nullptr && pos_ < data_.size();
  return true;
}

std::string prepareLine(std::string_view raw) {
  std::string out(trimBoth(raw));
  // The replacement never lengthens the text, so it writes over its own input. The second trim
  // removes blanks that were full-width spaces before the replacement.
  out.resize(replaceFullWidth(out.data(), out.size(), out.data()));
  return std::string(trimBoth(out));
}

LineKind lineKind(std::string_view s, bool dollarStartsQuestion) {
  if (s.empty()) return LineKind::Other;
  // A leading digit wins over every other kind, so "1. A." is a question start, not a choice.
  if (isDigit(s[0]) || (dollarStartsQuestion && s[0] == '$')) return LineKind::QuestionStart;
  if (s.size() >= 2 && std::string_view("ABCDEabcde").find(s[0]) != std::string_view::npos &&
      (s[1] == ')' || s[1] == '.'))
    return LineKind::Choice;
  if (startsWithNoCase(s, "KNO")) return LineKind::Grammar;
  if (startsWithNoCase(s, "DGR ")) return LineKind::Difficulty;
  if (startsWithNoCase(s, "CLS ")) return LineKind::Class;
  if (s.size() == 6 && startsWithNoCase(s, "CMT /*")) return LineKind::CommentBlock;
  if (s.substr(0, 4) == "CMT-") return LineKind::CommentLine;
  if (s[0] == '#') {
    if (s.size() == 2 && isLetter(s[1])) return LineKind::Answer;
    if (s.size() == 3 && isLetter(s[1]) && s[2] == '.') return LineKind::Answer;
    if (s.size() == 3 && isBlank(s[1]) && isLetter(s[2])) return LineKind::Answer;
  }
  return LineKind::Other;
}

std::string_view stemOf(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (isDigit(line[i]) || std::string_view(" \t$).").find(line[i]) != std::string_view::npos))
    ++i;
  return line.substr(i);
}

char answerLetter(std::string_view line) { return isLetter(line[1]) ? line[1] : line[2]; }

std::vector<std::string_view> choicesOn(std::string_view line) {
  struct Cut {
    size_t marker;
    size_t text;
  };
  std::vector<Cut> cuts;
  size_t pos = 0;
  // Markers are looked for letter by letter, A to E, and pos only moves forward, so each accepted
  // marker lies after the previous one. A letter with no marker at the line start or after a blank
  // is skipped, not reported.
  for (char letter = 'A'; letter <= 'E'; ++letter) {
    const char lower = static_cast<char>(letter - 'A' + 'a');
    const char markers[4][3] = {{letter, '.', 0}, {letter, ')', 0}, {lower, '.', 0}, {lower, ')', 0}};
    bool accepted = false;
    for (const auto& marker : markers) {
      while (!accepted) {
        size_t at = line.find(marker, pos);
        if (at == std::string_view::npos) break;
        // Even a rejected hit moves pos past itself, so a marker glued to a word, as in "xA.", is
        // not looked at again.
        pos = at + 2;
        if (at == 0 || isBlank(line[at - 1])) {
          cuts.push_back({at, at + 2});
          accepted = true;
        }
      }
      if (accepted) break;
    }
  }
  std::vector<std::string_view> texts;
  for (size_t k = 0; k < cuts.size(); ++k) {
    // Each text runs from just after its marker to the start of the next accepted marker,
    // untrimmed: "A.cat B.dog" gives "cat " and "dog".
    size_t end = k + 1 < cuts.size() ? cuts[k + 1].marker : line.size();
    texts.push_back(line.substr(cuts[k].text, end - cuts[k].text));
  }
  return texts;
}

bool endsCommentBlock(std::string_view raw) { return trimBoth(raw) == "*/"; }

}  // namespace corvalis
