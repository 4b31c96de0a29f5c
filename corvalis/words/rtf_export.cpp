// The word-frequency list as a rich-text document: one word a line, tab-aligned columns, the
// phonetic in IPA characters and the meaning in a Chinese font.
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "corvalis2013.h"
#include "file_io.h"
#include "gbk.h"
#include "phonetic_code.h"
#include "qtlib/record.h"
#include "qtlib/text_util.h"

namespace corvalis {
namespace {

// Fonts f2-f4 are SimSun, named by its GBK bytes; f5 is declared for compatibility and unused.
constexpr std::string_view kHeader =
    R"rtf({\rtf1\ansi\ansicpg936\deff0\deftab720{\fonttbl{\f0\fswiss MS Sans Serif;})rtf"
    R"rtf({\f1\froman\fcharset2 Symbol;})rtf"
    R"rtf({\f2\fnil\fprq2\fcharset134 \'cb\'ce\'cc\'e5;})rtf"
    R"rtf({\f3\fnil\fcharset134 \'cb\'ce\'cc\'e5;})rtf"
    R"rtf({\f4\fnil \'cb\'ce\'cc\'e5;})rtf"
    R"rtf({\f5\fnil\fprq2\fcharset2 Mirabeth Phonetic Plain;})rtf"
    R"rtf({\f6\fswiss\fprq2\fcharset0 Lucida Sans Unicode;}})rtf"
    "\n"
    R"rtf({\colortbl\red0\green0\blue0;})rtf"
    "\n"
    R"rtf(\deflang1033\horzdoc{\*\fchars !),.:\'3b?\}]\'a1\'a2\'a1\'a3\'a1\'a4\'a1\'a5\'a1\'a6\'a1\'a7\'a1\'a8\'a1\'a9\'a1\'aa\'a1\'ab\'a1\'ac\'a1\'ad\'a1\'af\'a1\'b1\'a1\'b3\'a1\'b5\'a1\'b7\'a1\'b9\'a1\'bb\'a1\'bd\'a1\'bf\'a1\'c3\'a3\'a1\'a3\'a2\'a3\'a7\'a3\'a9\'a3\'ac\'a3\'ae\'a3\'ba\'a3\'bb\'a3\'bf\'a3\'dd\'a3\'e0})rtf"
    R"rtf({\*\lchars ([\{\'a1\'ae\'a1\'b0\'a1\'b2\'a1\'b4\'a1\'b6\'a1\'b8\'a1\'ba\'a1\'bc\'a1\'be\'a3\'a8\'a3\'db\'a3\'fb\'a3\'ae\'a1\'a4})rtf"
    R"rtf(\pard\nowwrap\nooverflow\plain\lang2052\f3\fs24 )rtf"
    "\n";

constexpr size_t kLineLimit = 297;      // bytes kept of each line of the transfer file
constexpr size_t kMeaningLimit = 2395;  // bytes of an escaped meaning

// The transfer file line by line: line ends removed, each line cut to kLineLimit bytes.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool next(std::string_view* line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view l = text_.substr(pos_, end - pos_);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    *line = l.substr(0, kLineLimit);
    pos_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

void appendUnicode(std::string* out, int codePoint) {
  *out += "\\u";
  *out += std::to_string(codePoint);
  *out += '?';
}

// Keeps the group structure of the document whatever a plain field holds.
void appendPlain(std::string* out, std::string_view text) {
  for (char c : text) {
    if (c == '\\' || c == '{' || c == '}') *out += '\\';
    *out += c;
  }
}

// The dictionary's phonetic code as RTF Unicode escapes.
std::string convertPhonetic(std::string_view code) {
  std::string out;
  pellacor::walkPhoneticCode(
      code, [&out](int codePoint) { appendUnicode(&out, codePoint); },
      [&out](char c) { appendPlain(&out, std::string_view(&c, 1)); });
  return out;
}

// Tabs, backslashes, braces and every byte from 128 escaped; cut whole escapes at kMeaningLimit.
std::string escapeMeaning(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    std::string piece;
    if (c == '\t')
      piece = "\\tab ";
    else if (c == '\\' || c == '{' || c == '}')
      piece = {'\\', ch};
    else if (c >= 128)
      piece = {'\\', '\'', kHex[c >> 4], kHex[c & 15]};
    else
      piece = std::string(1, ch);
    if (out.size() + piece.size() > kMeaningLimit) break;
    out += piece;
  }
  return out;
}

std::string_view padding(size_t wordLength) {
  if (wordLength <= 5) return "\\tab \\tab \\tab ";
  if (wordLength <= 13) return "\\tab \\tab ";
  if (wordLength <= 21) return "\\tab ";
  return " ";
}

struct Wanted {
  bool meaning, phonetic, count;
};

void appendRow(std::string* out, std::string_view wordLine, std::string_view count, std::string_view phonetic,
               std::string_view meaning, std::string_view marker, Wanted wanted) {
  std::string_view word = wordLine;
  std::string_view mark = marker.empty() ? std::string_view(" ") : marker;
  if (!wordLine.empty() && wordLine[0] == '*') {
    word.remove_prefix(1);
    mark = marker.empty() ? "*" : " ";
  }
  *out += "\\par ";
  appendPlain(out, mark);
  *out += '\t';
  if (wanted.count) appendPlain(out, count);
  *out += "\t\\plain\\f4\\fs21\\b ";
  appendPlain(out, word);
  *out += padding(word.size());
  if (wanted.phonetic) {
    std::string converted = convertPhonetic(phonetic);
    if (!converted.empty()) *out += "\\plain\\f6\\fs21 " + converted + " \\tab ";
  }
  *out += "\\plain\\lang2052\\f3\\fs21 ";
  if (wanted.meaning) *out += escapeMeaning(meaning);
  *out += "\r\n";
}

// The number of word groups on the first line: after blanks, none when it does not fit an int.
int groupCount(std::string_view line) {
  const unsigned long long n = leadingNumber(trimLeft(line));
  return n <= INT_MAX ? static_cast<int>(n) : 0;
}

}  // namespace
}  // namespace corvalis

using namespace corvalis;

extern "C" {

int vcExportWordFreqRtf(const char* src, const char* dst, int meaning, int phonetic, int count, const char* marker) {
  std::string source;
  std::optional<std::string> target = pellacor::fsPath(dst);
  if (!target || !pellacor::readWholeFile(src, &source, corvalis::kMaxTextBytes)) return -1;
  const Wanted wanted{meaning != 0, phonetic != 0, count != 0};
  const std::string_view mark = marker != nullptr ? marker : "";

  LineReader lines(source);
  std::string_view line;
  const int groups = lines.next(&line) ? groupCount(line) : 0;
  std::string out(kHeader);
  int written = 0;
  std::string_view group[4];
  while (written < groups && lines.next(&group[0]) && lines.next(&group[1]) && lines.next(&group[2]) &&
         lines.next(&group[3])) {
    appendRow(&out, group[0], group[1], group[2], group[3], mark, wanted);
    ++written;
  }
  out += '}';
  // The document appears whole or not at all.
  if (!pellacor::replaceFileAtomically(*target, out)) return -1;
  return written;
}

}  // extern "C"
