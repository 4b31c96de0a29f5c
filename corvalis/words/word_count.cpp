// Counting which questions' choices hold each word, and reading the result back in two orders.
#include "words/word_count.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "corvalis2013.h"
#include "qtlib/record.h"

namespace corvalis {
namespace {

// The program's word buffer holds 600 characters; words are cut to fit it. (A word comes from one
// 95-byte choice or a 31-byte base form, so the cut is a guard, not a rule that ever applies.)
constexpr size_t kWordOutCapacity = 600;
constexpr int kRecordsPerRead = 256;

struct WordEntry {
  std::string word;
  std::vector<int32_t> questions;  // ascending, each once
};

// The result store of the last count, one per process.
struct WordCount {
  std::vector<WordEntry> byWord;   // byte-wise ascending
  std::vector<int> byCount;        // indices into byWord: most questions first, ties in word order
  size_t cursor[2] = {0, 0};       // [0] word order, [1] count order
};
WordCount g_count;

bool isSeparator(unsigned char c) {
  return c == ';' || c == ',' || c == ' ' || c == '.' || c == '?' || c == '!' || c == '"';
}

bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xfe; }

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

// The word a token counts as, or empty when it is skipped. Folding happens in the caller.
std::string_view tokenWord(std::string_view t) {
  if (t.size() == 1 || t[0] < 'a' || t[0] > 'z') return {};
  if (equalsIgnoringCase(t, "the") || isPlaceholder(t)) return {};
  size_t apostrophe = t.find('\'');
  if (apostrophe == std::string_view::npos) return t;
  if (apostrophe + 1 < t.size() && (t[apostrophe + 1] == 't' || t[apostrophe + 1] == '\'')) return {};
  return t.substr(0, apostrophe);  // teacher's counts as teacher
}

void recordProgress(const vcProgress* progress, int q, int total, int* lastSent) {
  if (progress == nullptr || progress->setPos == nullptr || total <= 0) return;
  int pos = static_cast<int>(static_cast<int64_t>(q) * 100 / total);
  if (pos == *lastSent) return;
  progress->setPos(progress->ctx, pos);
  *lastSent = pos;
}

}  // namespace

size_t normaliseChoice(char* text, size_t length) {
  size_t out = 0;
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!isLeadByte(c) || i + 1 == length) {
      text[out++] = text[i];
      continue;
    }
    unsigned code = (c << 8) | static_cast<unsigned char>(text[i + 1]);
    const char* ascii = nullptr;
    switch (code) {
      case 0xa1a1: case 0xaaa4: ascii = " "; break;
      case 0xa1a3: case 0xa3ae: ascii = "."; break;
      case 0xa1af: ascii = "'"; break;
      case 0xa3a1: ascii = "!"; break;
      case 0xa3a3: ascii = "#"; break;
      case 0xa3a9: ascii = ")"; break;
      case 0xa3ac: ascii = ","; break;
      case 0xa3ba: ascii = ":"; break;
      case 0xa3bb: ascii = ";"; break;
      case 0xa3bf: ascii = "?"; break;
      case 0xa3df: ascii = "__"; break;
      default: break;
    }
    if (ascii != nullptr) {
      for (const char* a = ascii; *a; ++a) text[out++] = *a;
    } else {
      text[out++] = text[i];
      text[out++] = text[i + 1];
    }
    ++i;
  }
  return out;
}

void countableWords(std::string_view text, const VariantTable& variants, std::vector<std::string_view>* out) {
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !isSeparator(static_cast<unsigned char>(text[i]))) continue;
    std::string_view word = tokenWord(text.substr(start, i - start));
    start = i + 1;
    if (word.empty()) continue;
    if (!variants.empty()) {
      const std::string* base = variants.baseOf(word);
      // Forms of "be" stay as written; an entry without a base folds nothing.
      if (base != nullptr && *base != "be" && !base->empty()) word = *base;
    }
    out->push_back(word);
  }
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

  // Only the choices matter: read records in blocks and unscramble just the fields used.
  std::unordered_map<std::string, std::vector<int32_t>, TextHash, std::equal_to<>> lists;
  std::vector<std::string_view> words;
  std::vector<ChoiceQtRecord> block(kRecordsPerRead);
  const int total = recordCount(h);
  int lastSent = -1;
  int q = 0;
  std::fflush(lib->stream);
  if (fseeko(lib->stream, 0, SEEK_SET) == 0) {
    size_t got;
    while ((got = std::fread(block.data(), kRecordSize, block.size(), lib->stream)) > 0) {
      for (size_t b = 0; b < got; ++b, ++q) {
        ChoiceQtRecord& r = block[b];
        const uint64_t base = static_cast<uint64_t>(q) * kRecordSize;
        if (lib->scrambled)
          scrambleAt(&r.choiceCount, sizeof r.choiceCount, base + offsetof(ChoiceQtRecord, choiceCount));
        words.clear();
        for (int k = 0; k < usedChoices(r); ++k) {
          char* text = r.choices[k];
          if (lib->scrambled) scrambleAt(text, kChoiceSlot - 1, base + offsetof(ChoiceQtRecord, choices) + k * kChoiceSlot);
          size_t length = normaliseChoice(text, strnlen(text, kChoiceSlot - 1));
          countableWords(std::string_view(text, length), variants, &words);
        }
        for (std::string_view w : words) {
          auto it = lists.find(w);
          if (it == lists.end()) it = lists.emplace(std::string(w), std::vector<int32_t>{}).first;
          if (it->second.empty() || it->second.back() != q) it->second.push_back(q);
        }
        recordProgress(progress, q, total, &lastSent);
      }
      if (got < block.size()) break;
    }
  }

  g_count.byWord.reserve(lists.size());
  for (auto& [word, questions] : lists) g_count.byWord.push_back({word, std::move(questions)});
  // std::string compares bytes as unsigned char.
  std::sort(g_count.byWord.begin(), g_count.byWord.end(),
            [](const WordEntry& a, const WordEntry& b) { return a.word < b.word; });
  g_count.byCount.resize(g_count.byWord.size());
  for (size_t i = 0; i < g_count.byCount.size(); ++i) g_count.byCount[i] = static_cast<int>(i);
  std::stable_sort(g_count.byCount.begin(), g_count.byCount.end(), [](int a, int b) {
    return g_count.byWord[a].questions.size() > g_count.byWord[b].questions.size();
  });
  return static_cast<int>(g_count.byWord.size());
}

int vcGetWordRefQtNum(char* wordOut, int order) {
  const int o = order != 0 ? 1 : 0;
  size_t& cursor = g_count.cursor[o];
  if (cursor >= g_count.byWord.size()) return 0;
  const WordEntry& e = g_count.byWord[o == 0 ? cursor : g_count.byCount[cursor]];
  ++cursor;
  if (wordOut != nullptr) {
    size_t n = std::min(e.word.size(), kWordOutCapacity - 1);
    std::memcpy(wordOut, e.word.data(), n);
    wordOut[n] = '\0';
  }
  return static_cast<int>(e.questions.size());
}

int vcGetWordRefQts(int32_t* out, int order) {
  const int o = order != 0 ? 1 : 0;
  size_t cursor = g_count.cursor[o];
  if (cursor == 0 || cursor > g_count.byWord.size()) return 0;
  const WordEntry& e = g_count.byWord[o == 0 ? cursor - 1 : g_count.byCount[cursor - 1]];
  if (out != nullptr) std::copy(e.questions.begin(), e.questions.end(), out);
  return static_cast<int>(e.questions.size());
}

}  // extern "C"
