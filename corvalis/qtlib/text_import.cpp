// Question text files: the validator's entry, converting the answers-apart layout, and importing
// them into a learner's book with an optional duplicate check.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvalis2013.h"
#include "file_io.h"
#include "gbk.h"
#include "qtlib/record.h"
#include "qtlib/text_export.h"
#include "qtlib/text_lines.h"
#include "qtlib/text_util.h"
#include "qtlib/text_validation.h"

namespace corvalis {
namespace {

// Reads question text files for three entry points: validation, converting a file whose answers
// stand apart after an "@@@@" line, and importing questions as fixed-size records into a book.
// convert gathers question texts before "@@@@" and answer tokens after it through collectAnswers,
// then pairs them by number. Importer.run walks the lines as a state machine, filling one
// ChoiceQtRecord at a time and passing each answered question to complete. complete can drop
// duplicates by DuplicateKey against both the old book and earlier imports.
// vcChoiceQtFile_AddQtTextFile writes the old records plus the new ones in one replace and returns
// both counts packed.
constexpr size_t kConvertLine = 7989;
constexpr size_t kStemLimit = kStemSize - 1;
constexpr size_t kChoiceLimit = kChoiceSlot - 1;
// Stem and choice limits keep one byte of their field back; a comment may fill its whole field.
constexpr size_t kCommentLimit = kCommentSize;

// The conversion's wording, GBK.
struct Messages {
  std::string answerNotFound1 = gbk("第");
  std::string answerNotFound2 =
      gbk("题找不到答案。可能是因为答案的格式不符合要求。\r\n"
          "每道题目的答案应该是“题号.答案”格式，题号左边和答案右边应有空格分隔。\r\n"
          "例如，“12.A 13.B”是合法的答案格式，但是“12.A13.B”就不是。");
};

const Messages& messages() {
  // Built on first use and kept for the rest of the process, so the GBK conversion runs once.
  static const Messages m;
  return m;
}

// Bytes from 'a' upward count from 'a', all others from 'A', so 'c' and 'C' both give 2.
int answerIndex(char c) { return (c >= 'a' ? c - 'a' : c - 'A'); }

void appendLimited(char* field, size_t limit, std::string_view text) {
  // Text goes after what the field already holds, cut to the room left: limit 10, 7 used and a
  // 5-byte text copy 3 bytes; a full field takes nothing.
  size_t used = strnlen(field, limit);
  size_t n = std::min(text.size(), limit - used);
  std::memcpy(field + used, text.data(), n);
}

// --- conversion ---------------------------------------------------------------------------------

// Answer tokens "12.A", "12) b", "12. C": number, "." or ")", blanks, a letter, then a blank or the end.
void collectAnswers(std::string_view line, std::vector<std::pair<unsigned long long, char>>* pairs) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    size_t start = i, digits = 0;
    unsigned long long number = leadingNumber(line.substr(i), &digits);
    i += digits;
    bool ok = digits > 0 && i < line.size() && (line[i] == '.' || line[i] == ')');
    if (ok) {
      ++i;
      while (i < line.size() && isBlank(line[i])) ++i;
      char c = i < line.size() ? line[i] : '\0';
      ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      // The letter must be followed by a blank or the line end: "12.A 13.B" yields (12,A) and
      // (13,B), but "12.A13.B" yields nothing.
      if (ok && (i + 1 == line.size() || isBlank(line[i + 1]))) {
        pairs->push_back({number, c});
        ++i;
        continue;
      }
    }
    // On a failed token, move at least one byte past its start, then skip to the next blank so the
    // rest of the token is not reread as a number.
    i = std::max(i, start + 1);
    while (i < line.size() && !isBlank(line[i])) ++i;
  }
}

struct ConvertedQuestion {
  unsigned long long number;
  std::string text;
};

int convert(std::string_view data, const std::string& dst, char* msg, int capacity) {
  RawLines lines(data, kConvertLine);
  std::string_view raw;
  bool cut = false, inBlock = false, answerSection = false;
  std::vector<ConvertedQuestion> questions, done;
  std::vector<std::pair<unsigned long long, char>> pairs;
  // Reading ends when next fails or reports a cut line; lines read up to then are still used.
  while (lines.next(&raw, &cut) && !cut) {
    if (inBlock) {
      // Lines inside a comment block are copied trimmed rather than prepared, the closing line of
      // the block included.
      inBlock = !endsCommentBlock(raw);
      if (!questions.empty()) questions.back().text += std::string(trimBoth(raw)) + "\r\n";
      continue;
    }
    std::string line = prepareLine(raw);
    if (line.empty()) continue;
    // After "@@@@" each non-empty line is read only for answer tokens.
    if (answerSection) {
      collectAnswers(line, &pairs);
      continue;
    }
    if (line == "@@@@") {
      answerSection = true;
      // Only questions gathered before the marker are converted; from here on no line can start a
      // new one.
      done = std::move(questions);
      continue;
    }
    LineKind kind = lineKind(line, false);
    if (kind == LineKind::QuestionStart) {
      size_t digits = 0;
      // The question's leading number is what the answer tokens are matched against.
      questions.push_back({leadingNumber(line, &digits), {}});
    }
    if (kind == LineKind::CommentBlock) inBlock = true;
    // Lines before the first question start are dropped.
    if (questions.empty()) continue;
    questions.back().text += line + "\r\n";
  }
  // A question still open without "@@@@" is not converted.
  std::string out;
  int written = 0;
  int result = 0;
  for (const ConvertedQuestion& q : done) {
    // The first token with the question's number wins; later tokens with the same number are
    // ignored.
    auto pair = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == q.number; });
    if (pair == pairs.end()) {
      const Messages& m = messages();
      // The first question without an answer stops conversion: the message names its number, and
      // the result is 0, or -1 when copyOut reports failure.
      result = copyOut(m.answerNotFound1 + std::to_string(q.number) + m.answerNotFound2, msg, capacity) < 0 ? -1 : 0;
      break;
    }
    // Each question becomes its text, a blank line, then "#" and its answer letter, such as "#B".
    out += q.text + "\r\n#" + pair->second + "\r\n";
    ++written;
  }
  // The converted count is returned only when every question had an answer; no questions before
  // "@@@@" gives 0.
  if (result == 0 && written == static_cast<int>(done.size())) result = written;
  // Whatever was converted before a missing answer stays in the file, as the learner may look at it.
  if (!pellacor::replaceFileAtomically(dst, out)) return -1;
  return result;
}

// --- import -------------------------------------------------------------------------------------

// What makes two questions the same: answer, choices, and the first letters of the stem.
struct DuplicateKey {
  int32_t answer;
  int32_t count;
  std::array<std::string, kMaxChoices> choices;
  std::string letters;
};

std::string stemLetters(const ChoiceQtRecord& r) {
  std::string_view stem(r.stem, strnlen(r.stem, kStemLimit));
  // A leading "[...]" or "(...)" is skipped, so an import mark does not make two questions differ.
  if (!stem.empty() && (stem[0] == '[' || stem[0] == '(')) {
    size_t close = stem.find(stem[0] == '[' ? ']' : ')');
    if (close != std::string_view::npos) stem.remove_prefix(close + 1);
  }
  std::string letters;
  for (char c : stem) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letters += c;
    // At most 20 ASCII letters are kept; digits, spaces and other bytes are skipped.
    if (letters.size() == 20) break;
  }
  return letters;
}

DuplicateKey keyOf(const ChoiceQtRecord& r) {
  // Only the used choices are filled; the order compares just the first count of them.
  DuplicateKey k{r.answer, usedChoices(r), {}, stemLetters(r)};
  for (int i = 0; i < k.count; ++i) k.choices[static_cast<size_t>(i)] = choiceText(r, i);
  return k;
}

// Letter sequences compare over the length of the shorter one.
struct DuplicateOrder {
  bool operator()(const DuplicateKey& a, const DuplicateKey& b) const {
    if (a.answer != b.answer) return a.answer < b.answer;
    if (a.count != b.count) return a.count < b.count;
    for (int i = 0; i < a.count; ++i) {
      int c = a.choices[static_cast<size_t>(i)].compare(b.choices[static_cast<size_t>(i)]);
      if (c != 0) return c < 0;
    }
    // A stem whose letters are a prefix of another's ranks as equal to it, so "Thebook" and
    // "Thebookis" count as the same question when answer and choices agree.
    size_t n = std::min(a.letters.size(), b.letters.size());
    return std::memcmp(a.letters.data(), b.letters.data(), n) < 0;
  }
};

ChoiceQtRecord importDefaults() {
  ChoiceQtRecord r{};
  // Values a question keeps unless its own lines set them.
  r.difficulty = 1;
  r.qtClass = 1;
  r.grammarCode = 1001;
  return r;
}

void applyGrammarCode(ChoiceQtRecord* r, std::string_view line) {
  // The digits start after a four-byte prefix; a '*' at index 3 marks a typical question, sets
  // kTypicalBit and moves the start one further. At most five digits are read.
  const bool typical = line.size() > 3 && line[3] == '*';
  size_t i = typical ? 5 : 4;
  while (i < line.size() && isBlank(line[i])) ++i;
  int32_t code = 0;
  size_t digits = 0;
  for (; i < line.size() && digits < 5 && line[i] >= '0' && line[i] <= '9'; ++i, ++digits)
    code = code * 10 + (line[i] - '0');
  // Without digits the code set earlier stays.
  if (digits == 0) return;
  r->grammarCode = static_cast<int32_t>(static_cast<uint32_t>(code) | (typical ? kTypicalBit : 0u));
}

void applyDifficulty(ChoiceQtRecord* r, std::string_view line) {
  std::string_view rest = trimLeft(line.substr(4));
  size_t digits = 0;
  unsigned long long v = leadingNumber(rest, &digits);
  // Values above the int32 range are clamped to its maximum.
  r->difficulty = static_cast<int32_t>(std::min(v, 0x7fffffffULL));
}

void applyClass(ChoiceQtRecord* r, std::string_view line) {
  // The difficulty set before this line picks an offset in steps of three: 1 to 3 give 0, 4 to 6
  // give 1, so 'g' at difficulty 5 sets class 8. 'k' gives 10 at any difficulty, and of several
  // known letters the last one wins.
  const int step = (r->difficulty - 1) / 3;
  for (char c : line.substr(4)) {
    switch (c) {
      case 'x': r->qtClass = step + 1; break;
      case 'c':
      case 'z': r->qtClass = step + 4; break;
      case 'g': r->qtClass = step + 7; break;
      case 'k': r->qtClass = 10; break;
      case 'd':
      case 's': r->qtClass = step + 11; break;
      default: break;
    }
  }
}

struct Importer {
  std::string mark;
  bool checkDuplicates;
  std::set<DuplicateKey, DuplicateOrder> seen;
  std::string book;    // the new records, appended to the old ones
  std::string report;  // duplicates in the book's own text layout
  int stored = 0;
  int duplicates = 0;

  void complete(const ChoiceQtRecord& r) {
    if (checkDuplicates) {
      DuplicateKey key = keyOf(r);
      // A duplicate goes only to the report, numbered from 1 with its answer, comment and mark,
      // and is not stored.
      if (seen.count(key) != 0) {
        writeQuestionText(report, r, true, true, true, ++duplicates, ExportStyle::Original);
        return;
      }
      seen.insert(std::move(key));
    }
    // The record is appended as its raw bytes, kRecordSize of them.
    book.append(reinterpret_cast<const char*>(&r), kRecordSize);
    ++stored;
  }

  void run(std::string_view data) {
    RawLines lines(data, kImportLine);
    std::string_view raw;
    ChoiceQtRecord r = importDefaults();
    bool inQuestion = false, answered = false, inBlock = false;
    int collected = 0;
    while (lines.next(&raw)) {
      if (inBlock) {
        inBlock = !endsCommentBlock(raw);
        // Block lines go into the comment only while a question is open; the line that closes the
        // block is not added.
        if (inBlock && inQuestion) appendComment(&r, std::string(trimBoth(raw)) + "\n");
        continue;
      }
      std::string line = prepareLine(raw);
      if (line.empty()) continue;
      LineKind kind = lineKind(line);
      if (kind == LineKind::QuestionStart) {
        // A new question start completes the previous one only if it had an answer; an unanswered
        // question is dropped.
        if (inQuestion && answered) complete(r);
        r = importDefaults();
        // The mark goes in front of the stem as "[mark]".
        std::string stem = mark.empty() ? std::string() : "[" + mark + "]";
        stem += stemOf(line);
        appendLimited(r.stem, kStemLimit, stem);
        inQuestion = true;
        answered = false;
        collected = 0;
        continue;
      }
      if (kind == LineKind::CommentBlock) {
        inBlock = true;
        continue;
      }
      if (!inQuestion) continue;
      switch (kind) {
        case LineKind::Choice:
          // Choices after the answer still fill free slots; choiceCount stays as the answer set it.
          for (std::string_view text : choicesOn(line)) {
            if (collected == kMaxChoices) break;
            std::string choice(trimBoth(text));
            // A '|' inside a choice becomes a space.
            std::replace(choice.begin(), choice.end(), '|', ' ');
            appendLimited(r.choices[collected++], kChoiceLimit, choice);
          }
          break;
        case LineKind::Grammar: applyGrammarCode(&r, line); break;
        case LineKind::Difficulty: applyDifficulty(&r, line); break;
        case LineKind::Class: applyClass(&r, line); break;
        case LineKind::CommentLine: appendComment(&r, std::string_view(line).substr(4)); break;
        case LineKind::Answer:
          // Only the first answer line of a question counts.
          if (answered) break;
          r.answer = answerIndex(answerLetter(line));
          // choiceCount is fixed at the number of choices collected up to the answer.
          r.choiceCount = collected;
          answered = true;
          break;
        default:
          // Other lines extend the stem before the answer and the comment after it.
          if (answered) {
            appendComment(&r, line + "\n");
          } else {
            appendLimited(r.stem, kStemLimit, line);
          }
          break;
      }
    }
    // The last question is completed at the end of the data, again only if it was answered.
    if (inQuestion && answered) complete(r);
  }

  static void appendComment(ChoiceQtRecord* r, std::string_view text) {
    appendLimited(r->comment, kCommentLimit, text);
  }
};

}  // namespace

int packedImportResult(int stored, int duplicates) {
  // Each part is clamped to its field so the packed result stays a positive int.
  return std::clamp(duplicates, 0, 32767) * 65536 + std::clamp(stored, 0, 65535);
}

}  // namespace corvalis

using namespace corvalis;

extern "C" {

int vcChoiceQtFile_IsValidQtTxtFile(const char* path, char* msg, int msgCapacity, int answersApart) {
  std::string data;
  // The validator's answer count is returned on success; otherwise its fault text goes to msg and
  // the result is -1.
  if (!pellacor::readWholeFile(path, &data, kMaxTextBytes)) return -1;
  const TextValidation result = validateQuestionText(data, answersApart != 0);
  if (result.fault == TextFault::None) return result.answers;
  copyOut(result.text(), msg, msgCapacity);
  return -1;
}

int vcChoiceQtFile_ConvertQtAnswerFile(const char* src, const char* dst, char* msg, int msgCapacity) {
  std::string data;
  auto dstPath = pellacor::fsPath(dst);
  if (!dstPath || !pellacor::readWholeFile(src, &data, kMaxTextBytes)) return -1;
  return convert(data, *dstPath, msg, msgCapacity);
}

int vcChoiceQtFile_AddQtTextFile(const char* book, const char* txt, int recreate, const char* mark,
                                 const char* reportPath) {
  std::string data;
  auto bookPath = pellacor::fsPath(book);
  if (!bookPath || !pellacor::readWholeFile(txt, &data, kMaxTextBytes)) return -1;
  std::optional<std::string> report;
  if (reportPath != nullptr) {
    report = pellacor::fsPath(reportPath);
    if (!report) return -1;
  }
  std::string old;
  if (recreate == 0 && std::filesystem::exists(*bookPath)) {
    // A book that exists but cannot be read stops the import with -1 before anything is written.
    if (!pellacor::readWholeFile(book, &old, kMaxLibraryBytes)) return -1;
    // Bytes after the last whole record are no question; new records must start on a boundary.
    old.resize(old.size() / kRecordSize * kRecordSize);
  }
  // Duplicate checking is on exactly when a report path is given.
  Importer importer{mark != nullptr ? mark : "", reportPath != nullptr, {}, {}, {}, 0, 0};
  if (importer.checkDuplicates) {
    // Old records seed the set, so imported questions that repeat the book are reported too;
    // repeats already inside the old book stay as they are.
    for (size_t at = 0; at < old.size(); at += kRecordSize) {
      ChoiceQtRecord r;
      std::memcpy(&r, old.data() + at, kRecordSize);
      importer.seen.insert(keyOf(r));
    }
  }
  importer.run(data);
  // The book is rewritten before the report, and a failed report write does not change the result.
  if (!pellacor::replaceFileAtomically(*bookPath, old + importer.book)) return -1;
  if (report) pellacor::replaceFileAtomically(*report, importer.report);
  // The stored count sits in the low 16 bits and duplicates above it: 3 stored and 1 duplicate
  // give 65539.
  return packedImportResult(importer.stored, importer.duplicates);
}

}  // extern "C"
