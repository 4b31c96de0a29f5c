// Questions as printable text: the book's own layout, fill-in form, or an HTML page of sentences.
#include "qtlib/text_export.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "corvalis2013.h"
#include "file_io.h"
#include "gbk.h"
#include "qtlib/text_util.h"

namespace corvalis {
namespace {

// Renders questions as text in one of three styles and writes them to a file. exportStyle maps the
// caller's key to a style. writeQuestionText appends one question, using writeChoices for the
// original layout and sentenceOf for the sentence style. vcChoiceQtFile_ExportToTxtFile wraps the
// sentence style in an HTML page, writes each listed question, and, when answers are not under
// each question, adds an answer key built from the records it actually wrote. The whole text is
// built in memory and then replaces the file in one step.
constexpr std::string_view kEol = "\r\n";

std::string correctChoice(const ChoiceQtRecord& r) {
  // An answer index outside the choice slots gives an empty string, so the fill and sentence
  // styles then show no answer text.
  return r.answer >= 0 && r.answer < kMaxChoices ? choiceText(r, r.answer) : std::string();
}

char answerLetter(const ChoiceQtRecord& r) { return static_cast<char>('A' + r.answer); }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Every run of two or more "_" becomes the highlighted answer, then white-space runs one space.
std::string sentenceOf(std::string_view stem, const std::string& answer) {
  const std::string fill = " <i><b><font color=\"#00a000\">" + answer + "</font></b></i> ";
  const std::string filled = replaceBlankRuns(stem, [&fill](std::string& out, size_t, size_t) { out += fill; });
  std::string out;
  for (size_t i = 0; i < filled.size();) {
    size_t run = 0;
    while (i + run < filled.size() && isSpace(filled[i + run])) ++run;
    // Only runs of two or more white-space characters collapse to one space; a lone tab or line
    // break stays, so "a \t b" becomes "a b" but "a\tb" is kept.
    if (run >= 2) {
      out += ' ';
      i += run;
    } else {
      out += filled[i++];
    }
  }
  return out;
}

void writeChoices(std::string& out, const ChoiceQtRecord& r) {
  const int n = usedChoices(r);
  // The total length of all choice texts picks the layout: 140 or more puts each choice on its own
  // line; 70 to 139 adds a break after C and after E; below 70 keeps one tab-separated line.
  // Example: four choices of 20 bytes (total 80) give "A)..\tB)..\tC)..\t", a line end, then
  // "D)..\t" and the final line end.
  size_t total = 0;
  for (int k = 0; k < n; ++k) total += choiceText(r, k).size();
  for (int k = 0; k < n; ++k) {
    out += static_cast<char>('A' + k);
    out += ')';
    out += choiceText(r, k);
    if (total >= 140) {
      out += kEol;
      continue;
    }
    out += '\t';
    if (total >= 70 && (k == 2 || k == 4)) out += kEol;
  }
  if (total < 140) out += kEol;
}

}  // namespace

ExportStyle exportStyle(const char* key) {
  if (key != nullptr && std::strcmp(key, "opExportOri") == 0) return ExportStyle::Original;
  if (key != nullptr && std::strcmp(key, "opExportFill") == 0) return ExportStyle::Fill;
  return ExportStyle::Sentence;
}

void writeQuestionText(std::string& out, const ChoiceQtRecord& r, bool withAnswer, bool withComment, bool keepMark,
                       long long number, ExportStyle style) {
  if (number >= 0) out += std::to_string(number) + ". ";
  std::string stem = fieldText(r.stem, kStemSize - 1);
  // Unless keepMark is set, a leading "[...]" tag, like the one the import puts before a marked
  // stem, is cut with its bracket; a stem with "[" but no "]" stays whole.
  if (!keepMark && !stem.empty() && stem[0] == '[') {
    size_t close = stem.find(']');
    if (close != std::string::npos) stem.erase(0, close + 1);
  }
  switch (style) {
    case ExportStyle::Original:
      out += withCrLf(stem);
      out += kEol;
      writeChoices(out, r);
      if (withAnswer) out += std::string("#") + answerLetter(r) + std::string(kEol);
      break;
    case ExportStyle::Fill:
      out += withCrLf(stem);
      out += kEol;
      if (withAnswer) out += "#" + correctChoice(r) + std::string(kEol);
      break;
    case ExportStyle::Sentence:
      out += sentenceOf(stem, correctChoice(r));
      out += kEol;
      out += "<br>";
      out += kEol;
      break;
  }
  // Written as stored (an imported comment keeps its closing line feed, which then leaves an empty
  // line), only with CR LF line ends.
  const std::string comment = fieldText(r.comment, kCommentSize);
  if (withComment && !comment.empty()) {
    out += withCrLf(comment);
    out += kEol;
    // The sentence style is HTML, so the comment also gets a <br> to stay on its own line in the
    // page.
    if (style == ExportStyle::Sentence) out += "<br>\r\n";
  }
}

}  // namespace corvalis

using namespace corvalis;

extern "C" {

int vcChoiceQtFile_ExportToTxtFile(int h, const char* path, int answerBelow, int withComment, int keepMark, int startNo,
                                   const int32_t* list, int count, const char* style) {
  if (library(h) == nullptr || list == nullptr || count <= 0) return -1;
  auto fs = pellacor::fsPath(path);
  if (!fs) return -1;
  const ExportStyle s = exportStyle(style);
  std::string out;
  if (s == ExportStyle::Sentence) {
    out +=
        "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Language\" content=\"zh-cn\">\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n<title>Wendril</title>\r\n"
        "<style >\r\nbody { FONT-FAMILY: \"Times New Roman\"; FONT-SIZE: 21px; }\r\n</style>\r\n</head>\r\n"
        "<body>\r\n";
  }
  // A number beyond the library writes nothing and takes no number or key entry.
  std::vector<ChoiceQtRecord> written;
  long long number = startNo;
  for (int i = 0; i < count; ++i) {
    ChoiceQtRecord r;
    if (!readRecord(h, list[i], &r)) continue;
    // A negative startNo passes -1, so no numbers are written; otherwise numbers advance only for
    // records that were read.
    writeQuestionText(out, r, answerBelow != 0, withComment != 0, keepMark != 0, startNo < 0 ? -1 : number++, s);
    written.push_back(r);
  }
  // The key comes at the end only when answers were not written under each question; the sentence
  // style already shows the answer inside each sentence.
  if (answerBelow == 0 && s != ExportStyle::Sentence) {
    static const std::string heading = gbk("答案：-----------------------------");
    out += "\r\n" + heading + "\r\n\r\n";
    // Letters are short, so five go on a line in the original style and choice texts four. A line
    // ends after every perLine entries and after the last one.
    const size_t perLine = s == ExportStyle::Original ? 5 : 4;
    for (size_t i = 0; i < written.size(); ++i) {
      if (startNo >= 0) out += std::to_string(startNo + static_cast<long long>(i)) + ".";
      if (s == ExportStyle::Original) {
        out += answerLetter(written[i]);
        out += ' ';
      } else {
        out += correctChoice(written[i]) + "  \t";
      }
      if ((i + 1) % perLine == 0 || i + 1 == written.size()) out += "\r\n";
    }
  }
  if (s == ExportStyle::Sentence) out += "</body>\r\n</html>\r\n";
  return pellacor::replaceFileAtomically(*fs, out) ? 1 : -1;
}

}  // extern "C"
