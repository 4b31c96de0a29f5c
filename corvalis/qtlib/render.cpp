// Question pages as HTML, and a rendered question turned back into a sentence.
// The ids and names of the page are parsed back by the practice window: keep them exact.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "corvalis2013.h"
#include "qtlib/record.h"
#include "qtlib/text_util.h"
#include "words/keystream.h"

namespace corvalis {
namespace {

// Appends straight into the caller's page buffer, one byte always staying free for the terminator.
// A checked writer refuses what would not fit, and everything after it; an unchecked one is handed
// a block already known to fit, and spends nothing on checks.
template <bool kChecked>
class PageOut {
 public:
  PageOut(char* pos, char* end) : pos_(pos), end_(end) {}

  PageOut& operator<<(std::string_view s) {
    if constexpr (kChecked) {
      if (s.size() >= static_cast<size_t>(end_ - pos_)) {
        end_ = pos_;  // so everything after is refused too
        overflow_ = true;
        return *this;
      }
    }
    std::memcpy(pos_, s.data(), s.size());
    pos_ += s.size();
    return *this;
  }
  PageOut& operator<<(char c) { return *this << std::string_view(&c, 1); }
  PageOut& operator<<(long long v) {
    char digits[24];
    return *this << std::string_view(
               digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits));
  }
  PageOut& operator<<(int v) { return *this << static_cast<long long>(v); }
  // A number of at least `width` digits, zero-padded on the left, as printf's "%0*d" writes it.
  void zeroPadded(int v, int width) {
    char digits[16];
    if (v < 0) {
      const int n = std::snprintf(digits, sizeof digits, "%0*d", width, v);
      *this << std::string_view(digits, static_cast<size_t>(n));
      return;
    }
    const size_t n = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
    for (size_t pad = n; pad < static_cast<size_t>(width); ++pad) *this << '0';
    *this << std::string_view(digits, n);
  }

  char* pos() const { return pos_; }
  char* end() const { return end_; }
  size_t room() const { return static_cast<size_t>(end_ - pos_); }
  bool overflowed() const { return overflow_; }
  // Takes over where an unchecked writer on the same buffer stopped.
  void moveTo(char* pos) { pos_ = pos; }

 private:
  char* pos_;
  char* end_;
  bool overflow_ = false;
};

struct PageOptions {
  bool shuffleChoices;
  bool deleteIcon;
  bool digestIcon;
  bool grammarIcon;
  bool modifyIcon;
  const int32_t* recorded;
};

struct Texts {
  std::string titleGrammar = gbk("<title>Korvane英语语法练习</title>\r\n");
  std::string showAnswer = gbk("<img title='看答案' id = \"ShowAnswer");
  std::string grammarLink = gbk("<img title='本题相应语法知识' id = \"GrmLnk");
  std::string digest = gbk("<img title='摘录题目' id = \"Digest");
  std::string remove = gbk("<img title='删除本题' id = \"Delete");
  std::string modify = gbk("<img title='编辑本题，如添加解析等' id = \"Modify");
  std::string sentence = gbk("<img title='摘录题目句子到《Miravel》软件' id = \"ToSenthra");
};

const Texts& texts() {
  static const Texts t;
  return t;
}

constexpr std::string_view kIconStyle = "\" style= \"cursor:hand\" border=\"0\" src=\"";

// What a block shows of a question.
struct PageQuestion {
  std::string_view stem;
  std::string_view choices[kMaxChoices];
  int rows;  // choices used
  int32_t answer;
  int32_t grammarCode;
};

PageQuestion pageQuestion(const ChoiceQtRecord& r) {
  PageQuestion q{std::string_view(r.stem, strnlen(r.stem, kStemSize - 1)), {}, usedChoices(r), r.answer, r.grammarCode};
  for (int k = 0; k < q.rows; ++k)
    q.choices[k] = std::string_view(r.choices[k], strnlen(r.choices[k], kChoiceSlot - 1));
  return q;
}

// Room for the texts a page shows of a stored record: the stem with its end byte, the choices.
struct PageText {
  char stem[kStemSize + 1];
  char choices[kMaxChoices][kChoiceSlot];
};

// The same out of a stored record at file offset `offset`: only what a page shows is unscrambled,
// each text as far as its terminator, into `text`.
PageQuestion pageQuestion(const ChoiceQtRecord& stored, uint64_t offset, const Keystream& key, PageText* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&stored);
  auto number = [&](size_t at) { return key.number(bytes + at, offset + at); };
  PageQuestion q{{},
                 {},
                 usedChoices(number(offsetof(ChoiceQtRecord, choiceCount))),
                 number(offsetof(ChoiceQtRecord, answer)),
                 number(offsetof(ChoiceQtRecord, grammarCode))};
  q.stem = std::string_view(text->stem, key.text(bytes, sizeof text->stem, kStemSize - 1, offset, text->stem));
  for (int k = 0; k < q.rows; ++k) {
    const size_t at = offsetof(ChoiceQtRecord, choices) + static_cast<size_t>(k) * kChoiceSlot;
    q.choices[k] = std::string_view(text->choices[k],
                                    key.text(bytes + at, kChoiceSlot, kChoiceSlot - 1, offset + at, text->choices[k]));
  }
  return q;
}

// A number's decimal digits, worked out once for the many places a block shows it.
class Decimal {
 public:
  explicit Decimal(long long v)
      : length_(static_cast<size_t>(std::to_chars(digits_, digits_ + sizeof digits_, v).ptr - digits_)) {}
  operator std::string_view() const { return std::string_view(digits_, length_); }

 private:
  char digits_[24];
  size_t length_;
};

// A block's markup around the question's texts is under 4 KB (a test holds it); a block is written
// unchecked when this much more than its texts still fits.
constexpr size_t kBlockMarkup = 8192;

size_t blockBound(const PageQuestion& q) {
  size_t texts = q.stem.size();
  for (int k = 0; k < q.rows; ++k) texts += q.choices[k].size();
  return kBlockMarkup + texts;
}

template <class Out>
void renderBlock(Out& out, const PageQuestion& r, int d, int f, const PageOptions& o) {
  const Texts& t = texts();
  const int rows = r.rows;
  int32_t perm[kMaxChoices];
  for (int k = 0; k < rows; ++k) perm[k] = k;
  if (o.shuffleChoices) vcRandomIntArray(perm, rows);
  long long ap = r.answer;  // an answer outside the rows keeps its own position
  for (int k = 0; k < rows; ++k)
    if (perm[k] == r.answer) ap = k;
  const char al = static_cast<char>('A' + ap);
  const bool answered = o.recorded != nullptr && o.recorded[f] > 0;
  const int32_t chosen = answered ? o.recorded[f] : 0;
  const Decimal ds(d), fs(f);

  out << "<img border='0' width='14' height='21'  src= ' ' id='Degree" << ds << "' name='" << fs
      << "-1000' style='cursor:hand'>\r\n";
  out << (answered ? "<a class = 'gray' id=\"Problem" : "<a id=\"Problem") << fs << "\">" << ds << ". " << r.stem
      << "</a><br>\r\n";
  out << "<table border='0'  id=\"table" << ds << "\">\r\n";
  for (int p = 0; p < rows; ++p) {
    const char letter = static_cast<char>('A' + p);
    out << "<tr>\r\n";
    if (p > 0) {
      out << "<td width=16> </td>\r\n";
    } else if (!answered) {
      out << "<td width=16><img border='0' width='15' height='15'  src= '' id='RW" << fs
          << "' style='visibility:hidden'> </td>\r\n";
    } else {
      out << "<td width=16><img border='0' width='15' height='15'  src= '"
          << (chosen == r.answer + 1 ? "blackright.bmp" : "blackwrong.bmp") << "' id='RW" << fs << "' > </td>\r\n";
    }
    out << "<td width=30 align=center style=\"color: #000; margin: 0\"><input type=radio name=radio" << ds
        << " value=" << letter << "></td>\r\n";
    if (!answered) {
      out << "<td id=\"Choice";
    } else if (p == r.answer) {
      out << "<td class = 'green' id=\"Choice";
    } else if (chosen == p + 1) {
      out << "<td class = 'red' id=\"Choice";
    } else {
      out << "<td class ='gray' id=\"Choice";
    }
    out << ds << "-" << p << "\">" << letter << ") " << r.choices[perm[p]] << "</td>\r\n";
    out << "</tr>\r\n";
  }
  out << "<tr>\r\n<td width=10> </td>\r\n<td width=30></td>\r\n<td>";
  out << t.showAnswer << fs << "-" << ds << kIconStyle << "showanswer.gif\" width=\"16\" height=\"16\">&nbsp;";
  const int grammar = static_cast<int>(static_cast<uint32_t>(r.grammarCode) & ~kTypicalBit);
  if (o.grammarIcon && grammar != 0) {
    out << t.grammarLink << fs << "_";
    out.zeroPadded(grammar / 1000, 2);
    out << "-";
    out.zeroPadded(grammar % 1000, 3);
    out << kIconStyle << "grammarpoint.gif\" width=\"14\" height=\"15\">&nbsp;\r\n";
  }
  if (o.digestIcon)
    out << t.digest << fs << "-" << ds << "-" << ap << kIconStyle
        << "savesample.gif\" width=\"14\" height=\"15\">&nbsp;";
  if (o.deleteIcon) out << t.remove << fs << kIconStyle << "delete.bmp\" width='15' height='15'>&nbsp;\r\n";
  if (o.modifyIcon)
    out << t.modify << fs << "-" << ds << kIconStyle << "modify.png\" width='16' height='16'>&nbsp;\r\n";
  out << t.sentence << fs << "-" << ds << "-" << ap << kIconStyle
      << "savesentence.jpg\" width=\"14\" height=\"15\">&nbsp;";
  out << "</td>\r\n<tr>\r\n<td width=10> </td>\r\n<td width=30> </td>\r\n<td>";
  out << "<a id = \"answ" << ds << "\" name = \"" << al << "-" << fs << "\" style=\"color:#ff0000\"></a>";
  out << "</td>\r\n</tr>\r\n</table>\r\n";
}

int makePage(int h, char* out, int capacity, bool shuffleChoices, const char* bodyFlag, const int32_t* list,
             bool shuffleQts, const PageOptions& o) {
  char* const end = out != nullptr && capacity > 0 ? out + capacity : out;
  PageOut<true> page(out, end);
  // Terminates the page; false (and an empty string) when it did not fit.
  auto finish = [&] {
    if (end == out) return false;
    *(page.overflowed() ? out : page.pos()) = '\0';
    return !page.overflowed();
  };
  if (library(h) == nullptr) {
    finish();
    return -1;
  }
  std::vector<int32_t> order;
  if (list != nullptr) {
    if (list[0] > 0) order.assign(list + 1, list + 1 + list[0]);
  } else {
    order.resize(static_cast<size_t>(recordCount(h)));
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  }
  if (shuffleQts) vcRandomIntArray(order.data(), static_cast<int>(order.size()));

  page << "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
       << (productMode() == 5 ? std::string_view(texts().titleGrammar) : "<title>Quenmoor</title>\r\n") << "</head>\r\n"
       << (bodyFlag != nullptr ? "<body >\r\n" : "<body '>\r\n");
  PageOptions opts = o;
  opts.shuffleChoices = shuffleChoices;
  // A number outside the library gets no block at all (never the record read before it), so the
  // display numbers stay the positions of the blocks actually on the page.
  // A long page reads the library in one go; a short one reads just its questions.
  // A long one is read as stored and each question unscrambled as far as the page shows it.
  const int count = recordCount(h);
  AllRecords all;
  if (order.size() * 8 >= static_cast<size_t>(count)) all = readAllStored(h);
  const Keystream key(library(h)->scrambled);
  PageText text;
  int blocks = 0;
  ChoiceQtRecord one;
  for (int32_t f : order) {
    PageQuestion q;
    if (all.count > 0) {
      if (f < 0 || static_cast<size_t>(f) >= all.count) continue;
      q = pageQuestion(all[static_cast<size_t>(f)], static_cast<uint64_t>(f) * kRecordSize, key, &text);
    } else if (readRecord(h, f, &one)) {
      q = pageQuestion(one);
    } else {
      continue;
    }
    if (page.room() > blockBound(q)) {
      PageOut<false> unchecked(page.pos(), page.end());
      renderBlock(unchecked, q, ++blocks, f, opts);
      page.moveTo(unchecked.pos());
    } else {
      renderBlock(page, q, ++blocks, f, opts);
    }
  }
  page << "</body>\r\n</html>\r\n";
  return finish() ? blocks : -1;
}

// Every run of two or more "_" becomes exactly seven, with a space on each side.
std::string normaliseBlanks(std::string_view s) {
  return replaceBlankRuns(s, [s](std::string& out, size_t from, size_t to) {
    if (from > 0 && s[from - 1] != ' ') out += ' ';
    out += "_______";
    if (to >= s.size() || s[to] != ' ') out += ' ';
  });
}

std::string_view afterFirst(std::string_view s, char c) {
  size_t at = s.find(c);
  return at == std::string_view::npos ? s : s.substr(at + 1);
}

std::string_view trimSpacesRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool fillBlank(std::string& s, size_t from, std::string_view text, size_t* next) {
  size_t at = s.find("_______", from);
  if (at == std::string::npos) return false;
  std::string filled = "[" + std::string(text) + "]";
  s.replace(at, 7, filled);
  *next = at + filled.size();
  return true;
}

}  // namespace
}  // namespace corvalis

using namespace corvalis;

extern "C" {

int vcChoiceQtFile_MakeHtmlInMemEx(int h, char* out, int shuffleChoices, int, const char* bodyFlag, const int32_t* list,
                                   int shuffleQts, int deleteIcon, int digestIcon, int grammarIcon, int modifyIcon,
                                   const int32_t* recorded, int outCapacity) {
  PageOptions o{false, deleteIcon != 0, digestIcon != 0, grammarIcon != 0, modifyIcon != 0, recorded};
  return makePage(h, out, outCapacity, shuffleChoices != 0, bodyFlag, list, shuffleQts != 0, o);
}

int vcChoiceQtFile_MakeHtmlInMem(int h, char* out, int shuffleChoices, int, const char* bodyFlag, const int32_t* list,
                                 int shuffleQts, int deleteIcon, int digestIcon, int modifyIcon,
                                 const int32_t* recorded, int outCapacity) {
  // This older entry takes its shuffle flags as single bytes.
  PageOptions o{false, deleteIcon != 0, digestIcon != 0, true, modifyIcon != 0, recorded};
  return makePage(h, out, outCapacity, static_cast<char>(shuffleChoices) != 0, bodyFlag, list,
                  static_cast<char>(shuffleQts) != 0, o);
}

int vcGenChoiceQtSentence(const char* stemText, const char* choiceText, char* out, int, int outCapacity) {
  if (stemText == nullptr || choiceText == nullptr) {
    copyOut("", out, outCapacity);
    return -1;
  }
  std::string normal = normaliseBlanks(stemText);
  std::string result(trimSpacesRight(trimLeft(afterFirst(normal, '.'))));
  if (result.find("__") != std::string::npos) {
    std::string_view choice = trimSpacesRight(trimLeft(afterFirst(choiceText, ')')));
    std::string_view first = choice, second;
    size_t comma = choice.find(',');
    bool two = comma != std::string_view::npos;
    if (two) {
      first = choice.substr(0, comma);
      second = trimLeft(choice.substr(comma + 1));
    }
    size_t next = 0;
    if (fillBlank(result, 0, first, &next) && two) fillBlank(result, next, second, &next);
  }
  return copyOut(result, out, outCapacity);
}

}  // extern "C"
