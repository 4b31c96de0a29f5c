// Counting which questions' choices hold each word, and reading the result back in two orders.
#include "words/word_count.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvalis2013.h"
#include "qtlib/record.h"
#include "qtlib/text_util.h"
#include "words/keystream.h"
#include "words/text_ids.h"
#include "words/variant_table.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A choice's text as the tokeniser sees it. Bit i of word h of a mask stands for byte 64 * h + i
// (a slot holds 96 bytes); bits past the text's end mean nothing.
struct ChoiceText {
  size_t length = 0;               // up to the terminator, 95 at most
  uint64_t separator[2] = {0, 0};  // ; , space . ? ! "
  uint64_t high[2] = {0, 0};       // 0x80 and above: may start a two-byte character
  bool apostrophe = false;         // some byte read may be '
};

// The bits of a mask word that stand for bytes before byte n of the word (n at most 64).
uint64_t before(size_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }
uint64_t before(size_t n, size_t half) {
  return before(half == 0 ? std::min(n, size_t{64}) : n - std::min(n, size_t{64}));
}

#if !defined(__SSE2__)
// Byte by byte: flags of sixteen bytes, one bit each.
struct Flags16 {
  uint32_t separator = 0, apostrophe = 0, zero = 0, high = 0;
};
Flags16 flags16(const unsigned char* text) {
  Flags16 f;
  for (size_t i = 0; i < 16; ++i) {
    const unsigned char c = text[i];
    if (std::string_view(";, .?!\"").find(static_cast<char>(c)) != std::string_view::npos) f.separator |= 1u << i;
    f.apostrophe |= (c == '\'' ? 1u : 0u) << i;
    f.zero |= (c == 0 ? 1u : 0u) << i;
    f.high |= (c >= 0x80 ? 1u : 0u) << i;
  }
  return f;
}
#endif

// Unscrambles a choice slot (`mask` from the keystream) into out, sixteen bytes at a time up to
// the terminator, and finds what the tokeniser needs. out has room for the slot; it may be stored.
[[gnu::always_inline]] inline ChoiceText unscrambleChoice(const unsigned char* stored, const unsigned char* mask,
                                                          unsigned char* out) {
  ChoiceText text;
  uint32_t zero = 0, apostrophe = 0;
  size_t at = 0;
  do {
    const size_t half = at / 64, shift = at % 64;
#if defined(__SSE2__)
    const __m128i c = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + at)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + at)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), c);
    // The separators in three tests: 0x20..0x22 (space ! "), 0x2c or 0x2e (, .), 0x3b or 0x3f (; ?).
    const __m128i spaceToQuote = _mm_cmplt_epi8(_mm_sub_epi8(c, _mm_set1_epi8(char(0xa0))), _mm_set1_epi8(-125));
    const __m128i commaDot = _mm_cmpeq_epi8(_mm_or_si128(c, _mm_set1_epi8(0x02)), _mm_set1_epi8(0x2e));
    const __m128i semicolonQuestion = _mm_cmpeq_epi8(_mm_or_si128(c, _mm_set1_epi8(0x04)), _mm_set1_epi8(0x3f));
    const uint32_t separator =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(spaceToQuote, _mm_or_si128(commaDot, semicolonQuestion))));
    const uint32_t high = static_cast<uint32_t>(_mm_movemask_epi8(c));
    apostrophe |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_set1_epi8('\''))));
    zero = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_setzero_si128())));
#else
    for (size_t i = 0; i < 16; ++i) out[at + i] = stored[at + i] ^ mask[at + i];
    const Flags16 f = flags16(out + at);
    const uint32_t separator = f.separator, high = f.high;
    apostrophe |= f.apostrophe;
    zero = f.zero;
#endif
    text.separator[half] |= uint64_t{separator} << shift;
    text.high[half] |= uint64_t{high} << shift;
    at += 16;
  } while (zero == 0 && at < kChoiceSlot);
  text.length = zero != 0 ? at - 16 + static_cast<size_t>(std::countr_zero(zero)) : kChoiceSlot;
  text.length = std::min(text.length, size_t{kChoiceSlot - 1});
  text.apostrophe = apostrophe != 0;
  return text;
}

// The keystream of a plain text: nothing to unscramble.
constexpr unsigned char kPlain[kChoiceSlot] = {};

// "the" in any case, and "a" + the GBK ellipsis + "a", "A" or "/" (the blanks of a cloze choice):
// tokens that never count. `first` holds the token's first four bytes (and what follows it).
[[gnu::always_inline]] inline bool isStopToken(uint32_t first, size_t length) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  // The length goes above the bytes compared; 0xdf clears the case bit of a letter.
  const uint64_t three = (first & 0x00dfdfffu) | uint64_t{length} << 32, four = first | uint64_t{length} << 32;
  return (three == 0x3'00454874u) | ((four & 0xff'dfffffffu) == 0x4'41ada161u) |
         (four == 0x4'2fada161u);  // the, a…a, a…/
}

// Bit i stands for byte i of a choice's text: one word for the usual choices under 64 bytes, two
// for the longer ones.
__extension__ typedef unsigned __int128 LongMask;
size_t lowestBit(uint64_t m) { return static_cast<size_t>(std::countr_zero(m)); }
size_t lowestBit(LongMask m) {
  const auto low = static_cast<uint64_t>(m);
  return low != 0 ? lowestBit(low) : 64 + lowestBit(static_cast<uint64_t>(m >> 64));
}

// Cuts a normalised text of n bytes into the tokens that count, in text order, and writes their
// keys to out, which has room for n / 3 + 2. Returns how many count. `separators` flags the
// text's separators (bits past its end are ignored); `apostrophe` is false when it has none. The
// text has sixteen readable bytes after its end.
template <typename Mask>
[[gnu::always_inline]] inline size_t cutTokens(const char* text, size_t n, Mask separators, bool apostrophe,
                                               TextIds::Key* out) {
  const Mask inText = (Mask{1} << n) - 1;
  separators = (separators & inText) | Mask{1} << n;  // the end ends the last token
  // A token starts at a word byte after a separator or the start, and ends at a separator after a
  // word byte: runs of separators make no empty tokens.
  Mask starts = ~separators & (separators << 1 | 1) & inText;
  Mask ends = separators & ~separators << 1;
  size_t kept = 0;
  while (starts != 0) {
    const size_t start = lowestBit(starts), end = lowestBit(ends);
    starts &= starts - 1;
    ends &= ends - 1;
    const char* t = text + start;
    size_t length = end - start;
    uint32_t first;
    std::memcpy(&first, t, 4);
    // Tokens that do not count are keyed all the same, so the rules cost no branch: one-character
    // tokens, tokens not starting with a lower-case letter, stop tokens.
    bool keep = (length >= 2) & (static_cast<uint8_t>(first - 'a') < 26) & !isStopToken(first, length);
    if (apostrophe) [[unlikely]] {
      if (const void* found = std::memchr(t, '\'', length); found != nullptr) {
        // teacher's counts as teacher; don't and children'' do not count.
        const size_t a = static_cast<size_t>(static_cast<const char*>(found) - t);
        keep &= !(a + 1 < length && (t[a + 1] == 't' || t[a + 1] == '\''));
        length = a;
      }
    }
    out[kept] = TextIds::keyOfPadded(std::string_view(t, length));
    kept += keep;
  }
  return kept;
}

[[gnu::always_inline]] inline size_t cutTokens(const char* text, const ChoiceText& c, TextIds::Key* out) {
  if (c.length < 64) return cutTokens(text, c.length, c.separator[0], c.apostrophe, out);
  return cutTokens(text, c.length, LongMask{c.separator[1]} << 64 | c.separator[0], c.apostrophe, out);
}

// The keys of the tokens of a choice, as its slot holds it: read up to its terminator, 95 bytes
// at most, with its full-width punctuation turned into ASCII. buf gets the text; it has room for
// the slot and sixteen bytes more.
[[gnu::always_inline]] inline size_t choiceTokens(const unsigned char* stored, const unsigned char* mask, char* buf,
                                                  TextIds::Key* out) {
  auto* bytes = reinterpret_cast<unsigned char*>(buf);
  ChoiceText c = unscrambleChoice(stored, mask, bytes);
  if (((c.high[0] & before(c.length, 0)) | (c.high[1] & before(c.length, 1))) != 0) {
    const size_t length = replaceFullWidth(buf, c.length, buf);
    bytes[length] = 0;
    c = unscrambleChoice(bytes, kPlain, bytes);
  }
  return cutTokens(buf, c, out);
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

// A word's place in byte order: its first sixteen bytes as two big-endian numbers, zero-padded.
struct SortKey {
  uint64_t high, low;
  uint32_t id;  // of the token whose word it is
};

// The word has fifteen readable bytes after its end: tokens and bases have.
SortKey sortKeyOf(std::string_view word, uint32_t id) {
  const TextIds::Key key = TextIds::keyOfPadded(word);
  return {__builtin_bswap64(key.word[0]), __builtin_bswap64(key.word[1]), id};
}

// The word a token counts as, given the base of its variant entry (null without one): forms of
// "be" stay as written, and an entry without a base folds nothing.
std::string_view foldedWord(std::string_view token, const std::string_view* base) {
  if (base == nullptr || *base == "be" || base->empty()) return token;
  return *base;
}

// Sorts into byte order of the words: a radix sort on their first two bytes, then each run of
// equal first bytes (usually a few dozen words) by insertion, a longer run by std::sort. Words hold no zero byte,
// so two words of under sixteen bytes with equal keys are equal; longer ones are compared whole
// (string_view compares bytes as unsigned char, as the keys do).
void sortByWord(std::vector<SortKey>& keys, const std::vector<std::string_view>& wordOf) {
  std::vector<SortKey> other(keys.size());
  for (const int shift : {48, 56}) {
    std::array<uint32_t, 257> at{};
    for (const SortKey& k : keys) ++at[((k.high >> shift) & 0xff) + 1];
    for (size_t d = 1; d < at.size(); ++d) at[d] += at[d - 1];
    for (const SortKey& k : keys) other[at[(k.high >> shift) & 0xff]++] = k;
    keys.swap(other);
  }
  auto before = [&wordOf](const SortKey& a, const SortKey& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return (a.low & 0xff) != 0 && wordOf[a.id] < wordOf[b.id];
  };
  for (auto group = keys.begin(), end = group; group != keys.end(); group = end) {
    end = std::find_if(group, keys.end(), [&](const SortKey& k) { return (k.high >> 48) != (group->high >> 48); });
    if (end - group > 32) {
      std::sort(group, end, before);
      continue;
    }
    for (auto i = group + 1; i < end; ++i) {
      const SortKey k = *i;
      auto j = i;
      for (; j != group && before(k, *(j - 1)); --j) *j = *(j - 1);
      *j = k;
    }
  }
}

// Equal words; a and b are next to each other in byte order.
bool sameWord(const SortKey& a, const SortKey& b, const std::vector<std::string_view>& wordOf) {
  return a.high == b.high && a.low == b.low && ((a.low & 0xff) == 0 || wordOf[a.id] == wordOf[b.id]);
}

// Collects which questions hold each distinct token while the records stream by: tokens get dense
// ids from a hash table, and (token, question) pairs go into one array in question order. Folding
// onto base words and merging the tokens of one word wait for the end, where they are done once
// per distinct token.
class Tally {
 public:
  // The tokens of one record at most: five choices of n / 3 + 2 (see cutTokens).
  static constexpr size_t kMaxKeys = kMaxChoices * (kChoiceSlot / 3 + 2);

  // Room for the tokens and pairs of a library of short choices, so they are seldom moved.
  explicit Tally(size_t questions) : tokens_(std::clamp<size_t>(questions, 4096, 65536)) {
    pairs_.reserve(questions * 12);
  }

  // Asks the cache for the slots of a question's tokens, well before they are added (inlined for the
  // reason TextIds::prefetch gives).
  [[gnu::always_inline]] void prefetch(const TextIds::Key* keys, size_t n) const {
    for (size_t i = 0; i < n; ++i) tokens_.prefetch(keys[i]);
  }

  void addQuestion(const TextIds::Key* keys, size_t n, int32_t q) {
    for (size_t i = 0; i < n; ++i) {
      TextIds::Entry& e = tokens_.add(keys[i]);
      if (e.mark == q) continue;  // a token once per question: the mark is its last question
      e.mark = q;
      pairs_.push_back({e.id, q});
    }
  }

  // The result store: words in byte order with their question lists, and the count order.
  void finish(const VariantEntries& variants, WordCount* out) {
    const uint32_t n = static_cast<uint32_t>(tokens_.size());
    std::vector<std::string_view> wordOf(n);
    for (uint32_t t = 0; t < n; ++t) wordOf[t] = tokens_.text(t);
    foldVariants(variants, wordOf);
    std::vector<uint32_t> questionsOf(n, 0);  // by token
    for (const Pair& p : pairs_) ++questionsOf[p.token];

    // Tokens in byte order of their words: the tokens of one word come together and make one entry.
    std::vector<SortKey> sorted(n);
    for (uint32_t t = 0; t < n; ++t) sorted[t] = sortKeyOf(wordOf[t], t);
    sortByWord(sorted, wordOf);
    std::vector<uint32_t> wordOfToken(n);
    out->chars.reserve(tokens_.textBytes());
    for (uint32_t i = 0; i < n; ++i) {
      if (i == 0 || !sameWord(sorted[i], sorted[i - 1], wordOf)) {
        const std::string_view word = wordOf[sorted[i].id];
        out->byWord.push_back({static_cast<uint32_t>(out->chars.size()), static_cast<uint32_t>(word.size()), 0, 0});
        out->chars.append(word);
      }
      const uint32_t w = static_cast<uint32_t>(out->byWord.size() - 1);
      wordOfToken[sorted[i].id] = w;
      out->byWord[w].count += questionsOf[sorted[i].id];  // more than its questions when tokens fold together
    }

    // Each word's list gets room for its tokens' questions; the pairs go there in question order.
    // A question comes twice to a word only when two of its tokens fold onto the word: the second
    // time is dropped, and the lists close up after.
    struct Filling {
      uint32_t begin, next;  // of its room in questions
      int32_t last;          // question
    };
    std::vector<Filling> filling(out->byWord.size());
    uint32_t room = 0;
    for (size_t w = 0; w < out->byWord.size(); ++w) {
      filling[w] = {room, room, -1};
      room += out->byWord[w].count;
    }
    out->questions.resize(room);
    int32_t* questions = out->questions.data();
    for (const Pair& p : pairs_) {
      Filling& f = filling[wordOfToken[p.token]];
      if (f.last == p.question) continue;
      f.last = questions[f.next++] = p.question;
    }
    uint32_t written = 0, most = 0;
    for (size_t w = 0; w < out->byWord.size(); ++w) {
      WordEntry& e = out->byWord[w];
      const Filling& f = filling[w];
      e.first = written;
      e.count = f.next - f.begin;
      if (written != f.begin) std::memmove(questions + written, questions + f.begin, e.count * sizeof *questions);
      written += e.count;
      most = std::max(most, e.count);
    }
    out->questions.resize(written);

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
    uint32_t token;
    int32_t question;
  };

  // Every form of the table is looked up among the tokens; a form's first entry counts. Most
  // forms are no token: a small filter of the tokens' hashes turns them away, and the slots of
  // the others are fetched a batch at a time before they are probed.
  void foldVariants(const VariantEntries& variants, std::vector<std::string_view>& wordOf) const {
    const HashFilter filter(tokens_);
    std::vector<uint8_t> looked(wordOf.size(), 0);
    constexpr size_t kBatch = 32;
    TextIds::Key keys[kBatch];
    size_t forms[kBatch];
    for (size_t i = 0; i < variants.size();) {
      size_t passed = 0;
      for (const size_t end = std::min(i + kBatch, variants.size()); i < end; ++i) {
        keys[passed] = TextIds::keyOfPadded(variants.form(i));
        forms[passed] = i;
        passed += filter.mayHold(keys[passed].hash);
      }
      for (size_t k = 0; k < passed; ++k) tokens_.prefetch(keys[k]);
      for (size_t k = 0; k < passed; ++k) {
        const uint32_t t = tokens_.find(keys[k]);
        if (t == TextIds::kNone || looked[t]) continue;
        looked[t] = 1;
        const std::string_view base = variants.base(forms[k]);
        wordOf[t] = foldedWord(wordOf[t], &base);
      }
    }
  }

  // One bit per hash value's low bits, set for the hashes of the tokens: at a bit per eight tokens it
  // stays in the first-level cache and turns most texts that are no token away.
  class HashFilter {
   public:
    explicit HashFilter(const TextIds& texts) : bits_(std::bit_ceil(std::max<size_t>(texts.size() / 8, 64))) {
      for (uint32_t t = 0; t < texts.size(); ++t) {
        const uint32_t h = texts.hashOf(t);
        bits_[(h / 64) & (bits_.size() - 1)] |= uint64_t{1} << (h % 64);
      }
    }
    bool mayHold(uint32_t h) const { return (bits_[(h / 64) & (bits_.size() - 1)] >> (h % 64) & 1) != 0; }

   private:
    std::vector<uint64_t> bits_;
  };

  TextIds tokens_;
  std::vector<Pair> pairs_;
};

}  // namespace

void countableTokens(std::string_view text, std::vector<std::string_view>* out) {
  // The tokeniser reads a choice's slot and sixteen bytes more.
  char buf[kChoiceSlot + 16] = {};
  text = text.substr(0, kChoiceSlot - 1);
  std::memcpy(buf, text.data(), text.size());
  auto* bytes = reinterpret_cast<unsigned char*>(buf);
  TextIds::Key keys[kChoiceSlot / 3 + 2];
  const size_t n = cutTokens(buf, unscrambleChoice(bytes, kPlain, bytes), keys);
  for (size_t i = 0; i < n; ++i)
    out->push_back(text.substr(static_cast<size_t>(keys[i].text.data() - buf), keys[i].text.size()));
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

  // Only the choices matter: each is unscrambled sixteen bytes at a time up to its terminator.
  const int total = recordCount(h);
  Tally tally(static_cast<size_t>(std::max(total, 0)));
  const Keystream key(lib->scrambled);
  constexpr size_t kRecordsAhead = 4;
  // Mapped, a count reads about a third of each record's bytes and copies none.
  const MappedRecords mapped(h);
  std::optional<RecordReader> reader;
  if (!mapped.mapped()) reader.emplace(lib->stream);
  size_t nextMapped = 0;
  auto nextRecord = [&]() -> const unsigned char* {
    if (reader) return reader->next();
    if (nextMapped >= mapped.size()) return nullptr;
    // The pages are not in the cache yet: the bytes a count reads of a record a few ahead are asked
    // for now, so that they are there when it comes.
    if (const size_t ahead = nextMapped + kRecordsAhead; ahead < mapped.size()) {
      const unsigned char* r = mapped[ahead];
      for (size_t at = offsetof(ChoiceQtRecord, choices); at < offsetof(ChoiceQtRecord, comment); at += 64)
        __builtin_prefetch(r + at);
      __builtin_prefetch(r + offsetof(ChoiceQtRecord, choiceCount));
    }
    return mapped[nextMapped++];
  };
  // Two records in flight: one is cut into tokens and its slots fetched while the one before is
  // added, so the table's cache misses are over by the time it is used.
  struct Batch {
    char texts[kMaxChoices][kChoiceSlot + 16] = {};  // the keys point into them
    TextIds::Key keys[Tally::kMaxKeys];
    size_t n = 0;
  };
  auto batches = std::make_unique<Batch[]>(2);
  int lastSent = -1;
  int q = 0;
  for (const unsigned char* stored; (stored = nextRecord()) != nullptr; ++q) {
    const uint64_t offset = static_cast<uint64_t>(q) * kRecordSize;
    const int used = storedChoiceCount(stored, offset, key);
    Batch& b = batches[q % 2];
    b.n = 0;
    for (int k = 0; k < used; ++k) {
      const size_t at = offsetof(ChoiceQtRecord, choices) + static_cast<size_t>(k) * kChoiceSlot;
      b.n += choiceTokens(stored + at, key.at(offset + at), b.texts[k], b.keys + b.n);
    }
    tally.prefetch(b.keys, b.n);
    if (q > 0) tally.addQuestion(batches[(q - 1) % 2].keys, batches[(q - 1) % 2].n, q - 1);
    recordProgress(progress, q, total, &lastSent);
  }
  if (q > 0) tally.addQuestion(batches[(q - 1) % 2].keys, batches[(q - 1) % 2].n, q - 1);
  tally.finish(*VariantEntries::shared(variantPath), &g_count);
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
