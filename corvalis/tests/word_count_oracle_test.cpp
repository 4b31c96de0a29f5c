// The word-frequency count against a plain, slow restatement of the counting rules as they stood
// before the count was tuned: on the shipped libraries and on random text, both orders and every
// question list must come out identical.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"
#include "qtlib/text_util.h"
#include "word_count_result.h"
#include "words/variant_table.h"

using namespace corvalis;
using namespace corvalis::testing;

namespace {

// ---- The oracle: the counting rules written the slow, obvious way. ----

// The full-width punctuation the counting turns into ASCII, by its two GBK bytes.
const std::map<std::string, std::string> kFullWidth = {
    {"\xa1\xa1", " "}, {"\xaa\xa4", " "}, {"\xa1\xa3", "."}, {"\xa3\xae", "."}, {"\xa1\xaf", "'"},
    {"\xa3\xa1", "!"}, {"\xa3\xa3", "#"}, {"\xa3\xa9", ")"}, {"\xa3\xac", ","}, {"\xa3\xba", ":"},
    {"\xa3\xbb", ";"}, {"\xa3\xbf", "?"}, {"\xa3\xdf", "__"}};

// Walks the bytes once. A GBK lead byte that is not the last byte takes the next byte with it as a
// pair. The pair becomes its ASCII text from kFullWidth, or is copied whole when it is not in the
// map. Because the trail byte is used up with its lead, it never starts a pair of its own, even
// when its value is a lead value. A lead byte in the final position is copied alone.
std::string oracleNormalise(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!isGbkLead(static_cast<unsigned char>(text[i])) || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    // The post-increment moves i onto the trail byte, so the loop's own ++i steps past the whole
    // pair.
    const std::string pair(text.substr(i++, 2));
    const auto ascii = kFullWidth.find(pair);
    out += ascii != kFullWidth.end() ? ascii->second : pair;
  }
  return out;
}

// Lowercases ASCII only. The range test leaves every byte at or above 0x80 unchanged, whether char
// is signed or not.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Drops a token shorter than two bytes or one whose first byte is not a lowercase letter, so
// "Went", "The" and "3rd" never count. Only the first byte has to be lowercase: "tHE" lowercases
// to "the" and is dropped, while a kept token keeps its own case.
std::string_view oracleTokenWord(std::string_view t) {
  if (t.size() < 2 || t[0] < 'a' || t[0] > 'z') return {};
  const std::string l = lower(t);
  if (l == "the" ||
      l == "a\xa1\xad"
           "a" ||
      l == "a\xa1\xad/")
    return {};
  // The token is cut at its first apostrophe, so "teacher's" gives "teacher" and "o'clock" gives
  // "o". The length rule was checked before the cut, so the result may be one byte long.
  size_t apostrophe = t.find('\'');
  if (apostrophe == std::string_view::npos) return t;
  // When the apostrophe is followed by 't' or by a second apostrophe, the whole token is dropped
  // ("don't", "children''"). An apostrophe at the very end falls through and is simply cut off.
  if (apostrophe + 1 < t.size() && (t[apostrophe + 1] == 't' || t[apostrophe + 1] == '\'')) return {};
  return t.substr(0, apostrophe);
}

// Splits at any of the seven separators. i runs up to text.size() inclusive, so the last token is
// still flushed. The empty tokens that adjacent separators produce are dropped by the size rule in
// oracleTokenWord. Tokens are copied into strings because the views point into text.
std::vector<std::string> oracleTokens(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && std::string_view(";, .?!\"").find(text[i]) == std::string_view::npos) continue;
    std::string_view token = oracleTokenWord(text.substr(start, i - start));
    start = i + 1;
    if (!token.empty()) out.emplace_back(token);
  }
  return out;
}

// form -> base, the first entry of a form counting.
std::map<std::string, std::string> oracleVariants(const std::string& path) {
  std::map<std::string, std::string> table;
  std::string bytes = readBytes(path);
  // Only whole entries count: the trailing bytes shorter than an entry are cut off before the
  // table is descrambled.
  const size_t entries = bytes.size() / kVariantEntrySize;
  bytes.resize(entries * kVariantEntrySize);
  // The whole table is descrambled as one block from offset 0, the same call that
  // writeRandomVariants makes to scramble it.
  scrambleAt(bytes.data(), bytes.size(), 0);
  for (size_t i = 0; i < entries; ++i) {
    const char* e = bytes.data() + i * kVariantEntrySize;
    // strnlen caps each field at kVariantFieldSize, so a field that fills its slot without a
    // terminator still reads correctly. Because emplace ignores a key that is already present, the
    // first entry for a form is the one that stays.
    table.emplace(std::string(e, strnlen(e, kVariantFieldSize)),
                  std::string(e + kVariantFieldSize, strnlen(e + kVariantFieldSize, kVariantFieldSize)));
  }
  return table;
}

// The same words and lists held in the two orders the count reports: by word and by count.
struct Orders {
  std::vector<Counted> byWord, byCount;
};

// Reads whole records only, and descrambles each one by its own file offset. Each choice is
// normalised and split into tokens, and each token is folded through the variant table unless its
// base is "be" or empty. The question's index is then added to the word's list. Questions are
// visited in rising order, so each list comes out ascending.
Orders oracleCount(const std::string& libPath, bool scrambled, const char* variantPath) {
  const auto variants = variantPath != nullptr ? oracleVariants(variantPath) : std::map<std::string, std::string>{};
  std::map<std::string, std::vector<int32_t>> lists;
  std::string bytes = readBytes(libPath);
  const size_t records = bytes.size() / kRecordSize;
  for (size_t q = 0; q < records; ++q) {
    ChoiceQtRecord r;
    std::memcpy(&r, bytes.data() + q * kRecordSize, kRecordSize);
    if (scrambled) scrambleAt(&r, kRecordSize, q * kRecordSize);
    // The clamp makes a count of -1 read no choices and a count of 7 read only kMaxChoices.
    for (int k = 0; k < std::clamp(r.choiceCount, 0, kMaxChoices); ++k) {
      // At most kChoiceSlot-1 bytes are read, even when a slot has no terminator.
      const std::string choice =
          oracleNormalise(std::string_view(r.choices[k], strnlen(r.choices[k], kChoiceSlot - 1)));
      for (const std::string& token : oracleTokens(choice)) {
        std::string word = token;
        auto v = variants.find(token);
        // The token is looked up as it stands, without lowercasing.
        if (v != variants.end() && v->second != "be" && !v->second.empty()) word = v->second;
        std::vector<int32_t>& list = lists[word];
        // A word that appears in several choices of the same question is listed for that question
        // only once.
        if (list.empty() || list.back() != static_cast<int32_t>(q)) list.push_back(static_cast<int32_t>(q));
      }
    }
  }
  Orders o;
  // std::map iterates in std::string order, which compares bytes as unsigned, so a high byte sorts
  // after 'z'.
  for (auto& [word, list] : lists) o.byWord.push_back({word, list});
  o.byCount = o.byWord;
  // Sorts by list length, longest first. A stable sort keeps the word order among ties.
  std::stable_sort(o.byCount.begin(), o.byCount.end(),
                   [](const Counted& a, const Counted& b) { return a.questions.size() > b.questions.size(); });
  return o;
}

void expectSameAsOracle(const std::string& libPath, bool scrambled, const char* variantPath) {
  const Orders expected = oracleCount(libPath, scrambled, variantPath);
  // The scrambled flag chosen here must match the one used to write the library, or its records
  // read as noise.
  int h = vcChoiceQtFile_Open(libPath.c_str(), "rb", scrambled ? 1 : 0);
  ASSERT_GT(h, 0);
  // The count returns the number of distinct words. The result is then read after Close, so it has
  // to outlive the handle.
  EXPECT_EQ(vcChoiceQtFile_CountWordFreq(h, -1, variantPath, nullptr), static_cast<int>(expected.byWord.size()));
  vcChoiceQtFile_Close(h);
  EXPECT_TRUE(readAll(0) == expected.byWord) << "word order differs";
  EXPECT_TRUE(readAll(1) == expected.byCount) << "count order differs";
}

// Bytes that exercise every rule: separators, apostrophes, capitals, "the", the cloze blanks,
// full-width punctuation, other GBK characters, stray high bytes and short words.
std::string randomChoice(std::mt19937& rng, const std::vector<std::string>& words) {
  // The space appears twice, which doubles its chance of being picked.
  static const std::vector<std::string> pieces = {" ",
                                                  " ",
                                                  ", ",
                                                  ".",
                                                  ";",
                                                  "?",
                                                  "!",
                                                  "\"",
                                                  "'",
                                                  "'s",
                                                  "n't",
                                                  "''",
                                                  "the",
                                                  "The",
                                                  "THE",
                                                  "a\xa1\xad"
                                                  "a",
                                                  "a\xa1\xad/",
                                                  "A\xa1\xad"
                                                  "a",
                                                  "\xa1\xa1",
                                                  "\xa3\xac",
                                                  "\xa3\xbf",
                                                  "\xa1\xaf",
                                                  "\xa3\xdf",
                                                  "\xa3\xba",
                                                  "\xaa\xa4",
                                                  "\xa1\xa3",
                                                  "\xb0\xa1",
                                                  "\xb7\xc5",
                                                  "\xa3",
                                                  "\x80",
                                                  "\xff",
                                                  "x",
                                                  "Ab",
                                                  "3rd",
                                                  "-",
                                                  "_"};
  std::string s;
  const size_t target = rng() % 110;  // now and then past the 95 bytes a choice holds
  while (s.size() < target) s += rng() % 3 == 0 ? pieces[rng() % pieces.size()] : words[rng() % words.size()];
  return s;
}

// Words of 1 to 12 letters drawn from only six letters, so many of them repeat or share a start.
// One in eight is capitalised, so it never counts, and one in sixteen ends in two high bytes.
std::vector<std::string> randomWords(std::mt19937& rng, size_t n) {
  std::vector<std::string> words;
  for (size_t i = 0; i < n; ++i) {
    std::string w;
    for (int len = 1 + static_cast<int>(rng() % 12); len > 0; --len) w += static_cast<char>('a' + rng() % 6);
    if (rng() % 8 == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    if (rng() % 16 == 0) w += "\xb0\xa1";
    words.push_back(w);
  }
  return words;
}

// Raw records: choice slots filled to the brim or not, choice counts outside 0..5 now and then.
void writeRandomLibrary(const std::string& path, std::mt19937& rng, const std::vector<std::string>& words, int n,
                        bool scrambled) {
  std::string bytes;
  for (int q = 0; q < n; ++q) {
    ChoiceQtRecord r{};
    for (int k = 0; k < kMaxChoices; ++k) {
      const std::string c = randomChoice(rng, words);
      // The copy stops at kChoiceSlot, so a long choice is truncated and a full slot has no
      // terminator.
      std::memcpy(r.choices[k], c.data(), std::min<size_t>(c.size(), kChoiceSlot));
    }
    // 4 is weighted threefold; 0, 7 and -1 test the clamp on both sides.
    const int counts[] = {4, 4, 4, 3, 5, 2, 0, 7, -1};
    r.choiceCount = counts[rng() % std::size(counts)];
    // The scramble uses the record's file offset, the same offset oracleCount uses to undo it.
    if (scrambled) scrambleAt(&r, kRecordSize, static_cast<uint64_t>(q) * kRecordSize);
    bytes.append(reinterpret_cast<const char*>(&r), kRecordSize);
  }
  // The four extra bytes form a partial record that both sides must ignore.
  writeBytes(path, bytes + "tail");
}

// Raw entries: repeated forms, bases "be" and empty, fields without a terminator.
void writeRandomVariants(const std::string& path, std::mt19937& rng, const std::vector<std::string>& words) {
  std::string bytes;
  // Twice as many entries as words, so forms repeat and the first-entry rule is tested.
  for (size_t i = 0; i < words.size() * 2; ++i) {
    char e[kVariantEntrySize] = {};
    std::string form = lower(words[rng() % words.size()]);
    const int kind = static_cast<int>(rng() % 12);
    // Kinds 0 and 1 give the bases "be" and empty, which fold nothing. Kinds 2 and 3 fill the form
    // or the base field to the brim, with no terminator.
    std::string base = kind == 0 ? "be" : kind == 1 ? "" : lower(words[rng() % words.size()]);
    if (kind == 2) form = std::string(kVariantFieldSize, 'a');
    if (kind == 3) base = std::string(kVariantFieldSize, 'b');
    std::memcpy(e, form.data(), std::min<size_t>(form.size(), kVariantFieldSize));
    std::memcpy(e + kVariantFieldSize, base.data(), std::min<size_t>(base.size(), kVariantFieldSize));
    bytes.append(e, sizeof e);
  }
  scrambleAt(bytes.data(), bytes.size(), 0);
  // "xy" is a partial entry, shorter than kVariantEntrySize, that must be ignored.
  writeBytes(path, bytes + "xy");
}

TEST(WordCountOracle, RandomTextSameAsTheOracle) {
  TempDir dir;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const auto words = randomWords(rng, 300);
    // Odd seeds write scrambled libraries and even seeds plain ones. Each seed overwrites the same
    // two files and is counted both with and without the table.
    const bool scrambled = seed % 2 == 1;
    writeRandomLibrary(dir.file("lib.dat"), rng, words, 400, scrambled);
    writeRandomVariants(dir.file("vary.idx"), rng, words);
    expectSameAsOracle(dir.file("lib.dat"), scrambled, dir.file("vary.idx").c_str());
    expectSameAsOracle(dir.file("lib.dat"), scrambled, nullptr);
  }
}

TEST(WordCountOracle, ShippedLibrariesSameAsTheOracle) {
#ifndef CORVALIS_TEST_DIST
  GTEST_SKIP() << "built without the product folders";
#else
  namespace fs = std::filesystem;
  TempDir dir;  // the engine takes GBK paths: each library is counted under a plain name
  int libraries = 0;
  for (const char* product : {"halvery", "quenmoor"}) {
    const fs::path dist = fs::path(CORVALIS_TEST_DIST) / product;
    // A product folder without its variant table is skipped.
    if (!fs::exists(dist / "vary_word.idx")) continue;
    const std::string variants = (dist / "vary_word.idx").string();
    for (const auto& entry : fs::recursive_directory_iterator(dist)) {
      if (entry.path().extension() != ".dat") continue;
      SCOPED_TRACE(entry.path().string());
      ++libraries;
      fs::copy_file(entry.path(), dir.file("lib.dat"), fs::copy_options::overwrite_existing);
      // Shipped libraries are always opened as scrambled.
      expectSameAsOracle(dir.file("lib.dat"), true, variants.c_str());
      expectSameAsOracle(dir.file("lib.dat"), true, nullptr);
    }
  }
  EXPECT_GT(libraries, 0) << "no shipped library under " << CORVALIS_TEST_DIST;
#endif
}

}  // namespace
