// Counting which questions' choices hold each word, and reading the result back in two orders.
#include "words/word_count.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "corvalis2013.h"
#include "qtlib/record.h"
#include "qtlib/text_util.h"
#include "words/keystream.h"
#include "words/text_ids.h"

namespace corvalis {
namespace {

// The program's word buffer holds 600 characters; words are cut to fit it. (A word comes from one
// 95-byte choice or a 31-byte base form, so the cut is a guard, not a rule that ever applies.)
constexpr size_t kWordOutCapacity = 600;

struct WordEntry {
  uint32_t offset, length;  // of the word in WordCount::chars
  uint32_t first;  // of its question list in WordCount::questions
  uint32_t count;  // questions in the list: ascending, each once
};

// The result store of the last count, one per process.
struct WordCount {
  std::string chars;               // the words back to back
  std::vector<WordEntry> byWord;   // byte-wise ascending
  std::vector<int32_t> questions;  // the words' question lists back to back
  std::vector<int> byCount;        // indices into byWord: most questions first, ties in word order
  size_t cursor[2] = {0, 0};       // [0] word order, [1] count order
};
WordCount g_count;

// How the tokeniser treats a byte: most bytes are part of a word.
enum ByteKind : uint8_t { kWordByte, kSeparator, kApostrophe };
constexpr std::array<uint8_t, 256> kByteKinds = [] {
  std::array<uint8_t, 256> kinds{};
  for (unsigned char c : std::string_view(";, .?!\"")) kinds[c] = kSeparator;
  kinds['\''] = kApostrophe;
  return kinds;
}();

bool equalsIgnoringCase(std::string_view s, std::string_view lower) {
  if (s.size() != lower.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c != static_cast<unsigned char>(lower[i])) return false;
  }
  return true;
}

// "a" + the GBK ellipsis + "a" or "/": the blanks of a cloze choice.
bool isPlaceholder(std::string_view t) {
  return equalsIgnoringCase(t, "a\xa1\xad" "a") || equalsIgnoringCase(t, "a\xa1\xad/");
}

// The word a token counts as, or empty when it is skipped; `apostrophe` is where its first
// apostrophe is, npos when it has none. Folding happens in the caller.
std::string_view tokenWord(std::string_view t, size_t apostrophe) {
  if (t.size() < 2 || t[0] < 'a' || t[0] > 'z') return {};  // empty and one-character tokens too
  if (equalsIgnoringCase(t, "the") || isPlaceholder(t)) return {};
  if (apostrophe == std::string_view::npos) return t;
  if (apostrophe + 1 < t.size() && (t[apostrophe + 1] == 't' || t[apostrophe + 1] == '\'')) return {};
  return t.substr(0, apostrophe);  // teacher's counts as teacher
}

// Calls take(token) for each token of a normalised choice that counts, in text order: one pass
// that splits at the separators and notes each token's first apostrophe on the way.
template <typename Take>
void forEachToken(std::string_view text, Take&& take) {
  constexpr size_t kNone = std::string_view::npos;
  size_t start = 0, apostrophe = kNone;
  auto end = [&](size_t at) {
    if (at - start < 2) return;
    std::string_view token = tokenWord(text.substr(start, at - start), apostrophe == kNone ? kNone : apostrophe - start);
    if (!token.empty()) take(token);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t kind = kByteKinds[static_cast<unsigned char>(text[i])];
    if (kind == kWordByte) continue;
    if (kind == kApostrophe) {
      if (apostrophe == kNone) apostrophe = i;
      continue;
    }
    end(i);
    start = i + 1;
    apostrophe = kNone;
  }
  end(text.size());
}

void recordProgress(const vcProgress* progress, int q, int total, int* lastSent) {
  if (progress == nullptr || progress->setPos == nullptr || total <= 0) return;
  int pos = static_cast<int>(static_cast<int64_t>(q) * 100 / total);
  if (pos == *lastSent) return;
  progress->setPos(progress->ctx, pos);
  *lastSent = pos;
}

// Reads a library's whole records from the first one on, a block at a time.
class RecordReader {
 public:
  explicit RecordReader(FILE* stream) : stream_(stream), block_(kRecordsPerRead * kRecordSize) {
    std::fflush(stream_);
    atEnd_ = fseeko(stream_, 0, SEEK_SET) != 0;
  }

  // The next stored record, or null after the last one.
  const unsigned char* next() {
    if (next_ == inBlock_) {
      if (atEnd_) return nullptr;
      inBlock_ = std::fread(block_.data(), kRecordSize, kRecordsPerRead, stream_);
      atEnd_ = inBlock_ < kRecordsPerRead;
      next_ = 0;
      if (inBlock_ == 0) return nullptr;
    }
    return block_.data() + kRecordSize * next_++;
  }

 private:
  static constexpr size_t kRecordsPerRead = 256;
  FILE* stream_;
  std::vector<unsigned char> block_;
  size_t inBlock_ = 0, next_ = 0;
  bool atEnd_;
};

// The number of choices a stored record uses, unscrambled out of it alone.
int storedChoiceCount(const unsigned char* stored, uint64_t offset, const Keystream& key) {
  constexpr size_t countAt = offsetof(ChoiceQtRecord, choiceCount);
  ChoiceQtRecord r;
  const unsigned char* mask = key.at(offset + countAt);
  unsigned char count[sizeof r.choiceCount];
  for (size_t i = 0; i < sizeof count; ++i) count[i] = stored[countAt + i] ^ mask[i];
  std::memcpy(&r.choiceCount, count, sizeof count);
  return usedChoices(r);
}

// Byte order of words, sped up by comparing their first eight bytes as one number.
struct SortKey {
  uint64_t head;  // the first eight bytes, big-endian, zero-padded
  uint32_t id;
};

uint64_t headOf(std::string_view t) {
  uint64_t head = 0;
  for (size_t k = 0; k < 8; ++k) head = (head << 8) | (k < t.size() ? static_cast<unsigned char>(t[k]) : 0u);
  return head;
}

// Collects which words each question holds while the records stream by. Each distinct token is
// folded once and remembered, so the large variant table is asked once per token, not once per
// occurrence; the (word, question) pairs go into one array and are laid out per word at the end.
class Tally {
 public:
  explicit Tally(const VariantTable& variants) : variants_(variants) {}

  // The token must have seven more readable bytes after its end (see TextIds::keyOfPadded).
  void add(std::string_view token, int32_t q) {
    const TextIds::Key key = TextIds::keyOfPadded(token);
    uint32_t t = tokens_.find(key);
    if (t == TextIds::kNone) {
      t = tokens_.add(key);
      wordOfToken_.push_back(words_.add(foldVariant(token, variants_)));
      lastQuestion_.resize(words_.size(), -1);
    }
    const uint32_t w = wordOfToken_[t];
    if (lastQuestion_[w] == q) return;  // one count per question
    lastQuestion_[w] = q;
    pairs_.push_back({w, q});
  }

  // The result store: words in byte order with their question lists, and the count order.
  void finish(WordCount* out) const {
    const uint32_t n = static_cast<uint32_t>(words_.size());
    std::vector<SortKey> sorted(n);
    for (uint32_t w = 0; w < n; ++w) sorted[w] = {headOf(words_.text(w)), w};
    // string_view compares bytes as unsigned char, as the head does.
    std::sort(sorted.begin(), sorted.end(), [this](const SortKey& a, const SortKey& b) {
      return a.head != b.head ? a.head < b.head : words_.text(a.id) < words_.text(b.id);
    });
    std::vector<uint32_t> count(n), next(n);
    for (const Pair& p : pairs_) ++count[p.word];
    out->byWord.resize(n);
    out->chars.reserve(words_.chars());
    uint32_t first = 0, most = 0;
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t w = sorted[i].id;
      const std::string_view word = words_.text(w);
      out->byWord[i] = {static_cast<uint32_t>(out->chars.size()), static_cast<uint32_t>(word.size()), first, count[w]};
      out->chars.append(word);
      next[w] = first;
      first += count[w];
      most = std::max(most, count[w]);
    }
    // Pairs come in question order, so every list comes out ascending.
    out->questions.resize(pairs_.size());
    for (const Pair& p : pairs_) out->questions[next[p.word]++] = p.question;
    // Most questions first, equal counts in word order: a counting sort, as counts are small.
    std::vector<uint32_t> startOf(most + 2, 0);
    for (const WordEntry& e : out->byWord) ++startOf[most - e.count + 1];
    for (size_t c = 1; c < startOf.size(); ++c) startOf[c] += startOf[c - 1];
    out->byCount.resize(n);
    for (uint32_t i = 0; i < n; ++i) out->byCount[startOf[most - out->byWord[i].count]++] = static_cast<int>(i);
  }

 private:
  struct Pair {
    uint32_t word;
    int32_t question;
  };
  const VariantTable& variants_;
  TextIds tokens_{4096}, words_{4096};
  std::vector<uint32_t> wordOfToken_;
  std::vector<int32_t> lastQuestion_;  // by word
  std::vector<Pair> pairs_;
};

}  // namespace

void countableTokens(std::string_view text, std::vector<std::string_view>* out) {
  forEachToken(text, [out](std::string_view token) { out->push_back(token); });
}

std::string_view foldVariant(std::string_view token, const VariantTable& variants) {
  const std::string_view* base = variants.empty() ? nullptr : variants.baseOf(token);
  // An entry without a base folds nothing.
  if (base == nullptr || *base == "be" || base->empty()) return token;
  return *base;
}

}  // namespace corvalis

using namespace corvalis;

extern "C" {

int vcChoiceQtFile_CountWordFreq(int h, int /*reserved*/, const char* variantPath, const vcProgress* progress) {
  if (h == -1) {
    g_count.cursor[0] = g_count.cursor[1] = 0;
    return static_cast<int>(g_count.byWord.size());
  }
  ChoiceQtFile* lib = library(h);
  if (lib == nullptr) return -1;

  g_count = WordCount{};
  VariantTable variants = variantPath != nullptr ? VariantTable::load(variantPath) : VariantTable{};
  if (progress != nullptr && progress->setRange != nullptr) progress->setRange(progress->ctx, 0, 100);

  // Only the choices matter: each is unscrambled just as far as its terminator, and normalised
  // only when it has a byte that may start a two-byte character.
  Tally tally(variants);
  const int total = recordCount(h);
  const Keystream key(lib->scrambled);
  RecordReader records(lib->stream);
  // Room past a choice's 96 bytes, so a token's hash may read whole words (TextIds::keyOfPadded).
  char choice[kChoiceSlot + 8] = {};
  int lastSent = -1;
  int q = 0;
  for (const unsigned char* stored; (stored = records.next()) != nullptr; ++q) {
    const uint64_t offset = static_cast<uint64_t>(q) * kRecordSize;
    const int used = storedChoiceCount(stored, offset, key);
    for (int k = 0; k < used; ++k) {
      const size_t at = offsetof(ChoiceQtRecord, choices) + static_cast<size_t>(k) * kChoiceSlot;
      uint64_t high;
      size_t length = key.text(stored + at, kChoiceSlot, kChoiceSlot - 1, offset + at, choice, &high);
      if (high != 0) length = replaceFullWidth(choice, length, choice);
      forEachToken(std::string_view(choice, length), [&tally, q](std::string_view token) { tally.add(token, q); });
    }
    recordProgress(progress, q, total, &lastSent);
  }

  tally.finish(&g_count);
  return static_cast<int>(g_count.byWord.size());
}

int vcGetWordRefQtNum(char* wordOut, int order) {
  const int o = order != 0 ? 1 : 0;
  size_t& cursor = g_count.cursor[o];
  if (cursor >= g_count.byWord.size()) return 0;
  const WordEntry& e = g_count.byWord[o == 0 ? cursor : g_count.byCount[cursor]];
  ++cursor;
  if (wordOut != nullptr) {
    size_t n = std::min<size_t>(e.length, kWordOutCapacity - 1);
    std::memcpy(wordOut, g_count.chars.data() + e.offset, n);
    wordOut[n] = '\0';
  }
  return static_cast<int>(e.count);
}

int vcGetWordRefQts(int32_t* out, int order) {
  const int o = order != 0 ? 1 : 0;
  size_t cursor = g_count.cursor[o];
  if (cursor == 0 || cursor > g_count.byWord.size()) return 0;
  const WordEntry& e = g_count.byWord[o == 0 ? cursor - 1 : g_count.byCount[cursor - 1]];
  if (out != nullptr) std::copy_n(g_count.questions.begin() + e.first, e.count, out);
  return static_cast<int>(e.count);
}

}  // extern "C"
