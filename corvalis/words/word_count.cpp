// Counting which questions' choices hold each word, and reading the result back in two orders.
#include "words/word_count.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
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
  uint32_t first;           // of its question list in WordCount::questions
  uint32_t count;           // questions in the list: ascending, each once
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

// "the" in any case, and "a" + the GBK ellipsis + "a", "A" or "/" (the blanks of a cloze choice):
// tokens that never count. The first byte is a lower-case letter already.
[[gnu::always_inline]] inline bool isStopToken(std::string_view t) {
  auto is = [](char c, char lower) { return c == lower || c == lower - ('a' - 'A'); };
  if (t.size() == 3) return t[0] == 't' && is(t[1], 'h') && is(t[2], 'e');
  return t.size() == 4 && t[0] == 'a' && t[1] == '\xa1' && t[2] == '\xad' && (is(t[3], 'a') || t[3] == '/');
}

// The word a token counts as, or empty when it is skipped; `apostrophe` is where its first
// apostrophe is, npos when it has none. Folding happens in the caller.
[[gnu::always_inline]] inline std::string_view tokenWord(std::string_view t, size_t apostrophe) {
  if (t.size() < 2 || t[0] < 'a' || t[0] > 'z' || isStopToken(t)) return {};  // one-character tokens too
  if (apostrophe == std::string_view::npos) return t;
  if (apostrophe + 1 < t.size() && (t[apostrophe + 1] == 't' || t[apostrophe + 1] == '\'')) return {};
  return t.substr(0, apostrophe);  // teacher's counts as teacher
}

// Calls take(token) for each token of a normalised choice that counts, in text order. The text is
// read eight bytes at a time, and only bytes below 0x40, where the separators and the apostrophe
// lie, are looked at one by one: text[n] must be a separator, with fifteen readable bytes after it
// (the tokens' hashes read whole words too).
template <typename Take>
void forEachToken(const char* text, size_t n, Take&& take) {
  static_assert(std::endian::native == std::endian::little, "the lowest flagged byte comes first in the text");
  constexpr size_t kNone = std::string_view::npos;
  constexpr uint64_t kBelow = 0x4040404040404040ull, kHigh = 0x8080808080808080ull;
  size_t start = 0, apostrophe = kNone;
  for (size_t i = 0;;) {
    uint64_t w;
    std::memcpy(&w, text + i, 8);
    // Flags bytes below 0x40; the lowest flag is always right (a borrow only runs upwards).
    const uint64_t low = (w - kBelow) & ~w & kHigh;
    if (low == 0) {
      i += 8;
      continue;
    }
    const size_t at = i + static_cast<size_t>(std::countr_zero(low)) / 8;
    i = at + 1;
    const uint8_t kind = kByteKinds[static_cast<unsigned char>(text[at])];
    if (kind == kWordByte) continue;
    if (kind == kApostrophe) {
      if (apostrophe == kNone) apostrophe = at;
      continue;
    }
    if (at - start >= 2) {
      const std::string_view token =
          tokenWord(std::string_view(text + start, at - start), apostrophe == kNone ? kNone : apostrophe - start);
      if (!token.empty()) take(token);
    }
    if (at >= n) return;
    start = at + 1;
    apostrophe = kNone;
  }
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
  explicit RecordReader(FILE* stream)
      : stream_(stream), block_(std::make_unique_for_overwrite<unsigned char[]>(kRecordsPerRead * kRecordSize)) {
    std::fflush(stream_);
    atEnd_ = fseeko(stream_, 0, SEEK_SET) != 0;
  }

  // The next stored record, or null after the last one.
  const unsigned char* next() {
    if (next_ == inBlock_) {
      if (atEnd_) return nullptr;
      inBlock_ = std::fread(block_.get(), kRecordSize, kRecordsPerRead, stream_);
      atEnd_ = inBlock_ < kRecordsPerRead;
      next_ = 0;
      if (inBlock_ == 0) return nullptr;
    }
    return block_.get() + kRecordSize * next_++;
  }

 private:
  static constexpr size_t kRecordsPerRead = 256;
  FILE* stream_;
  std::unique_ptr<unsigned char[]> block_;
  size_t inBlock_ = 0, next_ = 0;
  bool atEnd_;
};

// The number of choices a stored record uses, unscrambled out of it alone.
int storedChoiceCount(const unsigned char* stored, uint64_t offset, const Keystream& key) {
  constexpr size_t countAt = offsetof(ChoiceQtRecord, choiceCount);
  return usedChoices(key.number(stored + countAt, offset + countAt));
}

// Byte order of words, sped up by comparing their first eight bytes as one number.
struct SortKey {
  uint64_t head;  // the first eight bytes, big-endian, zero-padded
  uint32_t id;
};

uint64_t headOf(std::string_view t) { return __builtin_bswap64(TextIds::keyOf(t).word[0]); }

// The word a token counts as, given the base of its variant entry (null without one): forms of
// "be" stay as written, and an entry without a base folds nothing.
std::string_view foldedWord(std::string_view token, const std::string_view* base) {
  if (base == nullptr || *base == "be" || base->empty()) return token;
  return *base;
}

// Sorts into byte order of the words: a radix sort on the heads, least significant byte first, then
// each run of equal heads by the whole words. string_view compares bytes as unsigned char, as the
// head does.
void sortByWord(std::vector<SortKey>& keys, const std::vector<std::string_view>& wordOf) {
  std::array<std::array<uint32_t, 256>, 8> counts{};
  for (const SortKey& k : keys)
    for (size_t b = 0; b < 8; ++b) ++counts[b][(k.head >> (8 * b)) & 0xff];
  std::vector<SortKey> other(keys.size());
  for (size_t b = 0; b < 8; ++b) {
    std::array<uint32_t, 256>& at = counts[b];
    if (std::find(at.begin(), at.end(), keys.size()) != at.end()) continue;  // one value: nothing moves
    uint32_t start = 0;
    for (uint32_t& n : at) start += std::exchange(n, start);
    for (const SortKey& k : keys) other[at[(k.head >> (8 * b)) & 0xff]++] = k;
    keys.swap(other);
  }
  // Equal heads with a zero byte are equal words: only words of eight bytes and more need a look.
  for (size_t i = 0, j; i < keys.size(); i = j) {
    for (j = i + 1; j < keys.size() && keys[j].head == keys[i].head;) ++j;
    if (j - i > 1 && (keys[i].head & 0xff) != 0)
      std::sort(keys.begin() + static_cast<ptrdiff_t>(i), keys.begin() + static_cast<ptrdiff_t>(j),
                [&wordOf](const SortKey& a, const SortKey& b) { return wordOf[a.id] < wordOf[b.id]; });
  }
}

// Collects which questions hold each distinct token while the records stream by: tokens get dense
// ids from a small hash table, and (token, question) pairs go into one array in question order.
// Folding onto base words and merging the tokens of one word wait for the end, where they are
// done once per distinct token.
class Tally {
 public:
  static constexpr uint32_t kNoQuestion = 0xffffffffu;

  // Room for the pairs of a library of short choices, so they are seldom moved.
  explicit Tally(size_t questions) { pairs_.reserve(questions * 12); }

  // The token must have fifteen more readable bytes after its end (see TextIds::keyOfPadded).
  [[gnu::always_inline]] void add(std::string_view token, int32_t q) {
    TextIds::Entry& e = tokens_.add(TextIds::keyOfPadded(token));
    if (e.mark == q) return;  // a token once per question: the mark is its last question
    e.mark = q;
    pairs_.push_back({e.id, q});
  }

  // The result store: words in byte order with their question lists, and the count order.
  void finish(VariantEntries& variants, WordCount* out) {
    const uint32_t n = static_cast<uint32_t>(tokens_.size());
    std::vector<std::string_view> wordOf(n);
    for (uint32_t t = 0; t < n; ++t) wordOf[t] = tokens_.text(t);
    // Every form of the table is looked up among the tokens; a form's first entry counts.
    std::vector<uint8_t> looked(n, 0);
    for (size_t i = 0; i < variants.size(); ++i) {
      const uint32_t t = tokens_.find(TextIds::keyOfPadded(variants.form(i)));
      if (t == TextIds::kNone || looked[t]) continue;
      looked[t] = 1;
      const std::string_view base = variants.base(i);
      wordOf[t] = foldedWord(wordOf[t], &base);
    }

    // Tokens in byte order of their words: the tokens of one word come together and make one entry.
    std::vector<SortKey> sorted(n);
    for (uint32_t t = 0; t < n; ++t) sorted[t] = {headOf(wordOf[t]), t};
    sortByWord(sorted, wordOf);
    std::vector<uint32_t> wordOfToken(n);
    for (uint32_t i = 0; i < n; ++i) {
      const std::string_view word = wordOf[sorted[i].id];
      if (i == 0 || word != wordOf[sorted[i - 1].id]) {
        out->byWord.push_back({static_cast<uint32_t>(out->chars.size()), static_cast<uint32_t>(word.size()), 0, 0});
        out->chars.append(word);
      }
      wordOfToken[sorted[i].id] = static_cast<uint32_t>(out->byWord.size() - 1);
    }

    // Pairs come in question order: a word's repeats in one question lie next to each other. Until
    // the lists are laid out, an entry's `first` holds the last question seen (one cache line).
    for (WordEntry& e : out->byWord) e.first = kNoQuestion;
    size_t kept = 0;
    for (const Pair& p : pairs_) {
      const uint32_t w = wordOfToken[p.id];
      WordEntry& e = out->byWord[w];
      if (e.first == static_cast<uint32_t>(p.question)) continue;
      e.first = static_cast<uint32_t>(p.question);
      ++e.count;
      pairs_[kept++] = {w, p.question};
    }
    pairs_.resize(kept);
    std::vector<uint32_t> next(out->byWord.size());
    uint32_t first = 0, most = 0;
    for (size_t w = 0; w < out->byWord.size(); ++w) {
      WordEntry& e = out->byWord[w];
      e.first = next[w] = first;
      first += e.count;
      most = std::max(most, e.count);
    }
    // So every list comes out ascending.
    out->questions.resize(pairs_.size());
    for (const Pair& p : pairs_) out->questions[next[p.id]++] = p.question;
    // Most questions first, equal counts in word order: a counting sort, as counts are small.
    std::vector<uint32_t> startOf(most + 2, 0);
    for (const WordEntry& e : out->byWord) ++startOf[most - e.count + 1];
    for (size_t c = 1; c < startOf.size(); ++c) startOf[c] += startOf[c - 1];
    out->byCount.resize(out->byWord.size());
    for (uint32_t i = 0; i < out->byWord.size(); ++i)
      out->byCount[startOf[most - out->byWord[i].count]++] = static_cast<int>(i);
  }

 private:
  struct Pair {
    uint32_t id;  // of the token while counting, of the word in finish
    int32_t question;
  };
  TextIds tokens_{4096};
  std::vector<Pair> pairs_;
};

}  // namespace

void countableTokens(std::string_view text, std::vector<std::string_view>* out) {
  // The tokeniser wants a separator after the text and reads whole words: it gets a padded copy,
  // the views point into text.
  std::string padded(text);
  padded.append(" \0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
  forEachToken(padded.data(), text.size(), [&](std::string_view token) {
    out->push_back(text.substr(static_cast<size_t>(token.data() - padded.data()), token.size()));
  });
}

std::string_view foldVariant(std::string_view token, const VariantTable& variants) {
  return foldedWord(token, variants.empty() ? nullptr : variants.baseOf(token));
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
  if (progress != nullptr && progress->setRange != nullptr) progress->setRange(progress->ctx, 0, 100);

  // Only the choices matter: each is unscrambled just as far as its terminator, and normalised
  // only when it has a byte that may start a two-byte character.
  const int total = recordCount(h);
  Tally tally(static_cast<size_t>(std::max(total, 0)));
  const Keystream key(lib->scrambled);
  RecordReader records(lib->stream);
  // Room past a choice's 96 bytes, so a token's hash may read whole words (TextIds::keyOfPadded).
  char choice[kChoiceSlot + 16] = {};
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
      choice[length] = ' ';
      forEachToken(choice, length, [&tally, q](std::string_view token) { tally.add(token, q); });
    }
    recordProgress(progress, q, total, &lastSent);
  }

  VariantEntries variants = VariantEntries::read(variantPath);
  tally.finish(variants, &g_count);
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
