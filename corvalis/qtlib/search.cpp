// Finding the questions that hold any of a list of words, the variant forms of a word, and
// building the term list the search takes.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvalis2013.h"
#include "file_io.h"
#include "gbk.h"
#include "qtlib/record.h"
#include "qtlib/text_util.h"

namespace corvalis {
namespace {

// All alternatives of all terms at once (Aho-Corasick), so the library is scanned in one pass
// however many terms there are. Bytes that occur in no pattern share one class.
class PatternSet {
 public:
  int add(std::string_view p) {
    auto it = ids_.find(std::string(p));
    if (it != ids_.end()) return it->second;
    int id = static_cast<int>(patterns_.size());
    ids_.emplace(std::string(p), id);
    patterns_.emplace_back(p);
    return id;
  }
  size_t size() const { return patterns_.size(); }
  size_t length(int id) const { return patterns_[static_cast<size_t>(id)].size(); }

  void build() {
    classOf_.fill(0);
    for (const std::string& p : patterns_)
      for (unsigned char c : p)
        if (classOf_[c] == 0) classOf_[c] = static_cast<uint8_t>(++classes_);
    ++classes_;  // class 0 is every other byte
    newState();
    for (size_t id = 0; id < patterns_.size(); ++id) {
      int s = 0;
      for (unsigned char c : patterns_[id]) {
        int& t = next_[static_cast<size_t>(s) * classes_ + classOf_[c]];
        if (t == 0) {
          int fresh = newState();
          next_[static_cast<size_t>(s) * classes_ + classOf_[c]] = fresh;
          s = fresh;
        } else {
          s = t;
        }
      }
      pattern_[static_cast<size_t>(s)] = static_cast<int>(id);
    }
    // Breadth first: failure links, completed goto table, and links to the next state that ends a pattern.
    std::vector<int> queue;
    for (int c = 0; c < classes_; ++c)
      if (int t = next_[static_cast<size_t>(c)]; t != 0) queue.push_back(t);
    for (size_t q = 0; q < queue.size(); ++q) {
      int s = queue[q];
      int f = fail_[static_cast<size_t>(s)];
      output_[static_cast<size_t>(s)] = pattern_[static_cast<size_t>(f)] >= 0 ? f : output_[static_cast<size_t>(f)];
      for (int c = 0; c < classes_; ++c) {
        int& t = next_[static_cast<size_t>(s) * classes_ + c];
        int viaFail = next_[static_cast<size_t>(f) * classes_ + c];
        if (t == 0) {
          t = viaFail;
        } else {
          fail_[static_cast<size_t>(t)] = viaFail;
          queue.push_back(t);
        }
      }
    }
  }

  // Calls hit(pattern, end) for every occurrence, in order of end position.
  template <class Hit>
  void scan(const char* text, size_t n, Hit&& hit) const {
    int s = 0;
    for (size_t i = 0; i < n; ++i) {
      s = next_[static_cast<size_t>(s) * classes_ + classOf_[static_cast<unsigned char>(text[i])]];
      for (int o = pattern_[static_cast<size_t>(s)] >= 0 ? s : output_[static_cast<size_t>(s)]; o > 0;
           o = output_[static_cast<size_t>(o)])
        hit(pattern_[static_cast<size_t>(o)], i + 1);
    }
  }

 private:
  int newState() {
    next_.resize(next_.size() + static_cast<size_t>(classes_), 0);
    fail_.push_back(0);
    output_.push_back(0);
    pattern_.push_back(-1);
    return static_cast<int>(fail_.size()) - 1;
  }

  std::vector<std::string> patterns_;
  std::unordered_map<std::string, int> ids_;
  std::array<uint8_t, 256> classOf_{};
  int classes_ = 0;
  std::vector<int> next_, fail_, output_, pattern_;
};

bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// Lowercased copy of a field into buf.
size_t lowerField(const char* field, size_t size, char* buf) {
  const size_t n = strnlen(field, size);
  asciiLower(field, n, buf);
  return n;
}

struct Terms {
  std::vector<std::string> heads;                // each term up to its first "|"
  std::vector<std::vector<int>> termsOfPattern;  // pattern id -> terms that hold it
  PatternSet patterns;
};

Terms parseTerms(const char* list) {
  Terms t;
  for (const char* p = list; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) {
    std::string_view term(p);
    const int index = static_cast<int>(t.heads.size());
    t.heads.emplace_back(term.substr(0, term.find('|')));
    size_t start = 0;
    while (start <= term.size()) {
      size_t bar = std::min(term.find('|', start), term.size());
      std::string alt(term.substr(start, bar - start));
      start = bar + 1;
      if (alt.empty()) continue;  // an empty alternative would match everything
      asciiLower(alt.data(), alt.size(), alt.data());
      size_t id = static_cast<size_t>(t.patterns.add(alt));
      if (t.termsOfPattern.size() <= id) t.termsOfPattern.resize(id + 1);
      auto& owners = t.termsOfPattern[id];
      if (owners.empty() || owners.back() != index) owners.push_back(index);
    }
  }
  t.patterns.build();
  return t;
}

class Progress {
 public:
  explicit Progress(const vcProgress* p) : p_(p) {
    if (p_ != nullptr && p_->setRange != nullptr) p_->setRange(p_->ctx, 0, 100);
  }
  void at(size_t done, size_t total) {
    int pos = static_cast<int>(done * 100 / total);
    if (p_ == nullptr || p_->setPos == nullptr || pos == last_) return;
    last_ = pos;
    p_->setPos(p_->ctx, pos);
  }

 private:
  const vcProgress* p_;
  int last_ = -1;
};

}  // namespace
}  // namespace corvalis

using namespace corvalis;

extern "C" {

int vcChoiceQtFile_Search(int h, const char* terms, int32_t* results, int flags, int, const vcProgress* progress,
                          const char* notFoundPath) {
  if (library(h) == nullptr || results == nullptr) return -1;
  Progress bar(progress);
  Terms t = parseTerms(terms);
  const AllRecords records = readAllRecords(h);

  // Per pattern: the field in which it was last seen (only its first occurrence there counts)
  // and the record in which it last matched.
  std::vector<uint32_t> seenInField(t.patterns.size(), 0), hitInRecord(t.patterns.size(), 0);
  std::vector<char> termFound(t.heads.size(), 0);
  const size_t termCount = t.heads.size();
  size_t termsDone = 0;
  uint32_t field = 0;
  int found = 0;
  char lowered[kStemSize];
  for (size_t n = 0; n < records.size(); ++n) {
    const ChoiceQtRecord& r = records[n];
    const uint32_t record = static_cast<uint32_t>(n) + 1;
    bool recordFound = false;
    auto hit = [&](int p) {
      if (hitInRecord[static_cast<size_t>(p)] == record) return;
      hitInRecord[static_cast<size_t>(p)] = record;
      recordFound = true;
      for (int term : t.termsOfPattern[static_cast<size_t>(p)]) termFound[static_cast<size_t>(term)] = 1;
    };
    // Whole word at the first occurrence only: a later whole-word occurrence does not count.
    auto searchWords = [&](const char* text, size_t size) {
      size_t len = lowerField(text, size, lowered);
      ++field;
      t.patterns.scan(lowered, len, [&](int p, size_t end) {
        if (seenInField[static_cast<size_t>(p)] == field) return;
        seenInField[static_cast<size_t>(p)] = field;
        size_t start = end - t.patterns.length(p);
        if ((end == len || !isLowerLetter(lowered[end])) && (start == 0 || !isLowerLetter(lowered[start - 1]))) hit(p);
      });
    };
    if (flags & 1) searchWords(r.stem, kStemSize - 1);
    if (flags & 2) {
      for (int k = 0; k < usedChoices(r); ++k) searchWords(r.choices[k], kChoiceSlot - 1);
    } else if ((flags & 4) && r.answer >= 0 && r.answer < usedChoices(r)) {
      searchWords(r.choices[r.answer], kChoiceSlot - 1);
    }
    if (flags & 8) t.patterns.scan(r.comment, strnlen(r.comment, kCommentSize), [&](int p, size_t) { hit(p); });
    if (recordFound) results[found++] = static_cast<int32_t>(n);
    // The bar counts terms: term i is done at (i + 1) / terms. One pass serves every term, so
    // term i's share of that pass is over after (i + 1) / terms of the records.
    while (termsDone < termCount && (termsDone + 1) * records.size() <= (n + 1) * termCount)
      bar.at(++termsDone, termCount);
  }
  while (termsDone < termCount) bar.at(++termsDone, termCount);
  results[found] = found;

  int notFound = 0;
  if (notFoundPath != nullptr) {
    std::string text;
    for (size_t i = 0; i < t.heads.size(); ++i) {
      if (termFound[i]) continue;
      text += t.heads[i] + "\r\n";
      ++notFound;
    }
    auto fs = pellacor::fsPath(notFoundPath);
    if (!fs || !pellacor::replaceFileAtomically(*fs, text)) notFound = 0;
  }
  return notFound * 65536 + found;
}

int vcFindVary(const char* indexPath, const char* text, char* out, int outCapacity) {
  constexpr int kEntry = 160, kKey = 32, kForms = 128;
  if (text == nullptr) return -1;
  std::string_view phrase(text);
  const size_t blank = phrase.find(' ');
  std::string_view key = phrase.substr(0, std::min<size_t>(blank, 98));
  if (key.size() >= 33) key = key.substr(0, 31);

  FILE* f = pellacor::openFile(indexPath, "rb");
  if (f == nullptr) return -1;
  std::fseek(f, 0, SEEK_END);
  const long entries = std::ftell(f) / kEntry;
  // Binary search, unscrambling each probed key for its own position.
  long lo = 0, hi = entries - 1, at = -1;
  char entry[kEntry];
  while (lo <= hi && at < 0) {
    long mid = lo + (hi - lo) / 2;
    const long offset = mid * kEntry;
    if (std::fseek(f, offset, SEEK_SET) != 0 || std::fread(entry, 1, kEntry, f) != kEntry) break;
    scrambleAt(entry, kEntry, static_cast<uint64_t>(offset));
    int c = key.compare(std::string_view(entry, strnlen(entry, kKey)));
    if (c == 0) {
      at = mid;
    } else if (c < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  std::fclose(f);
  if (at < 0) return -1;

  std::string_view forms(entry + kKey, strnlen(entry + kKey, kForms));
  std::string result;
  if (blank == std::string_view::npos) {
    result = forms;
  } else {
    // A phrase: every form followed by the rest of the phrase ("take up" -> "takes up|took up").
    std::string_view rest = phrase.substr(blank);
    size_t start = 0;
    while (start <= forms.size()) {
      size_t bar = std::min(forms.find('|', start), forms.size());
      if (bar > start) {  // an empty form would leave just the rest, which matches far too much
        if (!result.empty()) result += '|';
        result.append(forms.substr(start, bar - start)).append(rest);
      }
      start = bar + 1;
    }
  }
  return copyOut(result, out, outCapacity);
}

int vcAddVaryWordsEx(char* buf, const char* term, int offset) {
  if (buf == nullptr || offset < 0) return -1;
  const size_t n = term != nullptr ? std::strlen(term) : 0;
  if (n > 0) std::memcpy(buf + offset, term, n);
  buf[static_cast<size_t>(offset) + n] = '\0';
  return offset + static_cast<int>(n) + 1;
}

int vcAddSearchingWordsEx(char* buf, const char* term, int offset) {
  if (buf == nullptr) return -1;
  if (offset == -1) {
    // The current end: the empty term that closes the list.
    size_t end = 0;
    while (buf[end] != '\0') end += std::strlen(buf + end) + 1;
    offset = static_cast<int>(end);
  }
  return vcAddVaryWordsEx(buf, term, offset);
}

}  // extern "C"
