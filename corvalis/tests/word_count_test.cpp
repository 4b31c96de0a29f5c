// Word-frequency counting: which words a choice yields, and the two orders of the result.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"
#include "qtlib/text_util.h"
#include "word_count_result.h"
#include "words/word_count.h"
#include "words/word_files_writer.h"

using namespace corvalis;
using namespace corvalis::testing;

namespace {

// Repeats the count's steps for one choice using the library's own helpers. Full-width punctuation
// is replaced in place, which never lengthens the text, so the string is shrunk to the returned
// length. Then tokens are collected and each one is folded through variants. The default empty
// table folds nothing.
std::vector<std::string> wordsOf(std::string choice, const VariantTable& variants = {}) {
  choice.resize(replaceFullWidth(choice.data(), choice.size(), choice.data()));
  std::vector<std::string_view> tokens;
  // The tokens are views into choice, which stays alive until words is built.
  countableTokens(choice, &tokens);
  std::vector<std::string> words;
  for (std::string_view t : tokens) words.emplace_back(foldVariant(t, variants));
  return words;
}

// The entries go through the real writer and are loaded back, so the file format is exercised in
// both directions.
VariantTable variantsFrom(const TempDir& dir, const std::vector<VariantEntry>& entries) {
  std::string error;
  EXPECT_TRUE(writeVariantTable(dir.file("vary_word.idx"), entries, &error)) << error;
  return VariantTable::load(dir.file("vary_word.idx").c_str());
}

Question withChoices(std::vector<std::string> choices) { return {"stem", std::move(choices), 0, "", 1, 1001, 1}; }

// Counts a scrambled library made of the given questions; returns the count's result.
int countLibrary(const TempDir& dir, const std::vector<Question>& qs, const char* variantPath = nullptr,
                 const vcProgress* progress = nullptr) {
  writeLibrary(dir.file("lib.dat"), qs, true);
  // Flag 1 matches the scrambled library that writeLibrary has just written.
  int h = vcChoiceQtFile_Open(dir.file("lib.dat").c_str(), "rb", 1);
  EXPECT_GT(h, 0);
  int n = vcChoiceQtFile_CountWordFreq(h, -1, variantPath, progress);
  vcChoiceQtFile_Close(h);
  return n;
}

TEST(WordCountTokens, SkipRulesSeparatorsAndNormalisation) {
  // "(maybe)" starts with a byte that is not a lowercase letter, "a" and "b" are too short, "Went"
  // and "3rd" fail the first-byte rule, and "the" is dropped in any case, which leaves only "ab".
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"don't they're", {"they"}},
      {"teacher's children'' o'clock", {"teacher", "o"}},
      {"the The THE a b ab Went 3rd (maybe) \xb7\xc5\xc6\xfa", {"ab"}},
      {"a\xa1\xad"
       "a a\xa1\xad/ a\xa1\xad"
       "A a\xa1\xad"
       "b",
       {"a\xa1\xad"
        "b"}},
      {"ab;cd,ef.gh?ij!kl\"mn op", {"ab", "cd", "ef", "gh", "ij", "kl", "mn", "op"}},
      {"well-known x:y up/down ok_ay", {"well-known", "x:y", "up/down", "ok_ay"}},
      // Full-width punctuation splits once normalised: ？ ， 　 ． ！ ； ・ and the full-width apostrophe.
      {"ab\xa3\xbf"
       "cd\xa3\xac"
       "ef\xa1\xa1gh\xa3\xae"
       "ij\xa3\xa1kl\xa3\xbbmn\xaa\xa4op",
       {"ab", "cd", "ef", "gh", "ij", "kl", "mn", "op"}},
      {"don\xa1\xaft it\xa1\xafs", {"it"}},
      {"ab\xa3\xdf"
       "cd ef\xa3\xba"
       "gh",
       {"ab__cd", "ef:gh"}},
      // The trail byte A3 of one character never starts a pair with the next character's lead byte.
      {"ab\xb0\xa3\xbf\xa1"
       "cd",
       {"ab\xb0\xa3\xbf\xa1"
        "cd"}},
      {"go go", {"go", "go"}},
  };
  for (const auto& [choice, expected] : cases) EXPECT_EQ(wordsOf(choice), expected) << choice;
}

TEST(WordCountTokens, VariantsFoldButNeverOntoBe) {
  TempDir dir;
  VariantTable variants =
      variantsFrom(dir, {{"went", "go"}, {"is", "be"}, {"was", "be"}, {"went", "walk"}, {"mice", "mouse"}});
  // "went" takes its first entry, "go", never "walk". "is" and "was" stay as they are because
  // their base is "be". "Went" is dropped for its capital, and "mice's" is cut to "mice" and then
  // folded to "mouse".
  EXPECT_EQ(wordsOf("went Went is was mice's", variants), (std::vector<std::string>{"go", "is", "was", "mouse"}));
}

TEST(WordCountTokens, VariantFileOddLengthMissingOrWithoutBase) {
  TempDir dir;
  std::string error, bytes;
  ASSERT_TRUE(buildVariantTable({{"went", "go"}, {"gone", "go"}}, &bytes, &error));
  // An entry whose base is empty folds nothing; a trailing piece shorter than an entry is ignored.
  std::string noBase(kVariantEntrySize, '\0');
  std::memcpy(noBase.data(), "ran", 3);
  // The scramble depends on position, so the extra entry is scrambled at the offset where it will
  // sit, right after the two built entries.
  scrambleAt(noBase.data(), noBase.size(), bytes.size());
  // With the three trailing bytes ignored, the table holds the two built entries plus "ran".
  writeBytes(dir.file("odd.idx"), bytes + noBase + "\x11\x22\x33");
  VariantTable variants = VariantTable::load(dir.file("odd.idx").c_str());
  EXPECT_EQ(variants.size(), 3u);
  EXPECT_EQ(wordsOf("went gone ran", variants), (std::vector<std::string>{"go", "go", "ran"}));
  // A missing file and a null path both give an empty table instead of failing.
  EXPECT_TRUE(VariantTable::load(dir.file("missing.idx").c_str()).empty());
  EXPECT_TRUE(VariantTable::load(nullptr).empty());
}

TEST(WordCount, BothOrdersWithListsAndStableTies) {
  TempDir dir;
  std::vector<VariantEntry> vary = {{"went", "go"}, {"goes", "go"}};
  std::string error;
  ASSERT_TRUE(writeVariantTable(dir.file("vary_word.idx"), vary, &error));
  const std::vector<Question> qs = {
      withChoices({"go home", "went home", "goes home", "Go home"}),  // 0: go and home once each
      withChoices({"zebra", "apple", "ab\xb0\xa1", "abz"}),           // 1
      withChoices({"apple pie", "zebra", "home", "x"}),               // 2
      withChoices({"went", "pie", "abz", "the"}),                     // 3
  };
  // There are seven distinct words. "went" and "goes" fold to "go". "Go" and "the" are dropped,
  // and "x" is too short.
  EXPECT_EQ(countLibrary(dir, qs, dir.file("vary_word.idx").c_str()), 7);
  // Byte-wise order: 0xb0 sorts after 'z'.
  const std::vector<Counted> byWord = {
      {"abz", {1, 3}},  {"ab\xb0\xa1", {1}}, {"apple", {1, 2}}, {"go", {0, 3}},
      {"home", {0, 2}}, {"pie", {2, 3}},     {"zebra", {1, 2}},
  };
  EXPECT_EQ(readAll(0), byWord);
  // The six words found in two questions keep their word order; the word found in only one
  // question comes last.
  const std::vector<Counted> byCount = {
      {"abz", {1, 3}}, {"apple", {1, 2}}, {"go", {0, 3}},      {"home", {0, 2}},
      {"pie", {2, 3}}, {"zebra", {1, 2}}, {"ab\xb0\xa1", {1}},
  };
  EXPECT_EQ(readAll(1), byCount);
}

// The table is kept between counts only while its file stays as it was read. A rewrite in place
// keeps the size, and the modification time is set back to what it was: only the change time
// tells the versions apart. The first rewrite falls within the time a fresh file is never kept.
TEST(WordCount, AChangedVariantTableGivesTheNewCounts) {
  TempDir dir;
  const std::string path = dir.file("vary_word.idx");
  auto rewriteInPlace = [&](const std::string& base) {
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    std::string bytes, error;
    ASSERT_TRUE(buildVariantTable({{"walked", base}}, &bytes, &error)) << error;
    // Keeping the same size matters here, because a change in size alone would show that the file
    // had changed.
    ASSERT_EQ(static_cast<off_t>(bytes.size()), before.st_size);
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    EXPECT_EQ(std::fclose(f), 0);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // The access and modification times are set back, so only the change time shows the rewrite.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  auto countedWord = [&] {
    EXPECT_EQ(countLibrary(dir, {withChoices({"walked"})}, path.c_str()), 1);
    return readAll(0).at(0).word;
  };
  std::string error;
  ASSERT_TRUE(writeVariantTable(path, {{"walked", "walk"}}, &error)) << error;
  EXPECT_EQ(countedWord(), "walk");
  rewriteInPlace("wade");
  EXPECT_EQ(countedWord(), "wade");
  // Waits past kVariantSettleNs, with a margin, so the file is old enough for its table to be
  // kept.
  std::this_thread::sleep_for(std::chrono::nanoseconds(kVariantSettleNs) + std::chrono::milliseconds(100));
  EXPECT_EQ(countedWord(), "wade");  // now kept
  rewriteInPlace("wake");
  // A table that is being kept is still reloaded when only the file's change time differs.
  EXPECT_EQ(countedWord(), "wake");
  ASSERT_TRUE(writeVariantTable(path, {{"walked", "wane"}}, &error)) << error;  // a new file by the same name
  EXPECT_EQ(countedWord(), "wane");
  // With a missing table nothing folds, so the word counts as itself.
  EXPECT_EQ(countLibrary(dir, {withChoices({"walked"})}, dir.file("missing.idx").c_str()), 1);
  EXPECT_EQ(readAll(0).at(0).word, "walked");
}

TEST(WordCount, LongWordsSharingTheirStartKeepByteOrder) {
  TempDir dir;
  ASSERT_EQ(countLibrary(dir, {withChoices({"internationally internationalization", "internal intern",
                                            "interne\xb0\xa1", "internet"})}),
            6);
  std::vector<std::string> words;
  for (const Counted& c : readAll(0)) words.push_back(c.word);
  // The high byte after "interne" sorts above 't', so "internet" comes before that word.
  EXPECT_EQ(words, (std::vector<std::string>{"intern", "internal", "internationalization", "internationally",
                                             "internet", "interne\xb0\xa1"}));
}

// More words than the sort takes one by one share their first bytes; some share sixteen.
TEST(WordCount, ManyWordsSharingTheirStartKeepByteOrder) {
  TempDir dir;
  std::vector<std::string> words;
  for (int i = 0; i < 120; ++i) {
    std::string w = "ab";
    // i is written in base 7 as letters, so i = 0 leaves just "ab". The words can repeat, which is
    // why the expected list is deduplicated below.
    for (int k = i; k > 0; k /= 7) w += static_cast<char>('a' + (k * 5 + i) % 26);
    // Every fourth word also gets the sixteen-letter prefix in front of its "ab".
    if (i % 4 == 0) w = "abcdefghijklmnop" + w;
    words.push_back(w);
  }
  std::vector<std::string> shuffled = words;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  std::vector<Question> qs;
  // 120 is a multiple of 4, so i + 3 always stays in range.
  for (size_t i = 0; i < shuffled.size(); i += 4)
    qs.push_back(withChoices({shuffled[i], shuffled[i + 1], shuffled[i + 2], shuffled[i + 3]}));
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  ASSERT_EQ(countLibrary(dir, qs), static_cast<int>(words.size()));
  std::vector<std::string> counted;
  for (const Counted& c : readAll(0)) counted.push_back(c.word);
  EXPECT_EQ(counted, words);
}

TEST(WordCount, CursorsRewindAndEnd) {
  TempDir dir;
  // "aa" appears in both questions, and "cc" twice within question 0 but is listed once. That
  // gives six words.
  ASSERT_EQ(countLibrary(dir, {withChoices({"bb aa", "cc", "cc", "aa"}), withChoices({"aa", "dd", "ee", "ff"})}), 6);
  vcChoiceQtFile_CountWordFreq(-1, 0, nullptr, nullptr);
  int32_t qs[12] = {-7};
  // Before any word has been read, vcGetWordRefQts returns 0 and leaves the buffer untouched.
  EXPECT_EQ(vcGetWordRefQts(qs, 0), 0) << "nothing read yet";
  EXPECT_EQ(qs[0], -7);
  char word[600];
  EXPECT_EQ(vcGetWordRefQtNum(word, 1), 2);  // count order: aa first
  EXPECT_STREQ(word, "aa");
  EXPECT_EQ(vcGetWordRefQtNum(word, 0), 2);  // word order has its own cursor
  EXPECT_STREQ(word, "aa");
  EXPECT_EQ(vcGetWordRefQtNum(word, 0), 1);
  EXPECT_STREQ(word, "bb");
  // The count cursor is on "aa", whose list is {0, 1}.
  EXPECT_EQ(vcGetWordRefQts(qs, 1), 2);
  EXPECT_EQ(qs[1], 1);
  // The count order puts "aa", the only word with two questions, first, followed by the rest in
  // word order, so "bb" comes next on that cursor.
  EXPECT_EQ(vcGetWordRefQtNum(word, 7), 1);  // any non-zero order is the count order
  EXPECT_STREQ(word, "bb");
  // The end: 0 and the buffer left as it was.
  for (int i = 0; i < 4; ++i) vcGetWordRefQtNum(word, 0);
  std::strcpy(word, "unchanged");
  EXPECT_EQ(vcGetWordRefQtNum(word, 0), 0);
  EXPECT_STREQ(word, "unchanged");
  // Rewinding returns the number of words again and restarts both cursors.
  EXPECT_EQ(vcChoiceQtFile_CountWordFreq(-1, 0, nullptr, nullptr), 6);
  EXPECT_EQ(vcGetWordRefQtNum(word, 0), 2);
  EXPECT_STREQ(word, "aa");
}

TEST(WordCount, HandleNotOpenKeepsTheLastResult) {
  TempDir dir;
  ASSERT_EQ(countLibrary(dir, {withChoices({"aa", "bb", "cc", "dd"})}), 4);
  // These handles are not open. Each call fails with -1, and the earlier result stays readable.
  for (int h : {0, 3, 9, 10, -2}) EXPECT_EQ(vcChoiceQtFile_CountWordFreq(h, -1, nullptr, nullptr), -1) << h;
  EXPECT_EQ(readAll(0).size(), 4u);
  // An empty library gives 0 and replaces the earlier result with an empty one.
  EXPECT_EQ(countLibrary(dir, {}), 0);
  EXPECT_TRUE(readAll(0).empty());
}

TEST(WordCount, ChoiceCountsAndUnterminatedChoices) {
  TempDir dir;
  std::vector<Question> qs = {withChoices({"aa", "bb", "cc", "dd", "ee"}), withChoices({"ff", "gg", "hh", "ii", "jj"}),
                              withChoices({"kk", "ll", "mm", "nn", "oo"}), withChoices({"pp", "qq", "rr", "ss", "tt"})};
  // The file is written plain so its records can be patched directly.
  writeLibrary(dir.file("lib.dat"), qs, false);
  // Patch the plain file: choice counts 0, 7 and -3, and a last choice of 96 letters without a terminator.
  std::string bytes = readBytes(dir.file("lib.dat"));
  auto record = [&](int n) { return reinterpret_cast<ChoiceQtRecord*>(bytes.data() + n * kRecordSize); };
  record(0)->choiceCount = 0;
  record(1)->choiceCount = 7;
  record(2)->choiceCount = -3;
  std::memset(record(3)->choices[4], 'w', kChoiceSlot);
  record(3)->choiceCount = 5;
  // The trailing text is a partial record and is not counted.
  writeBytes(dir.file("lib.dat"), bytes + "partial record");
  int h = vcChoiceQtFile_Open(dir.file("lib.dat").c_str(), "rb", 0);
  // Ten words: ff to jj from record 1, pp to ss from record 3 plus the long 'w' word. Records 0
  // and 2 give nothing, because their counts are 0 and -3.
  ASSERT_EQ(vcChoiceQtFile_CountWordFreq(h, -1, nullptr, nullptr), 10);
  vcChoiceQtFile_Close(h);
  std::vector<Counted> all = readAll(0);
  // "aa" to "ee" are absent because record 0 has a count of 0, so "ff" is first.
  EXPECT_EQ(all.front().word, "ff");
  EXPECT_EQ(all[4].word, "jj") << "a count above 5 reads five choices";
  EXPECT_EQ(all.back().word, std::string(kChoiceSlot - 1, 'w')) << "a choice is at most 95 bytes";
}

TEST(WordCount, ProgressOnlyWhenThePercentageChanges) {
  TempDir dir;
  struct Log {
    std::vector<std::pair<char, int>> calls;
  } log;
  // The range callback packs lo and hi as lo * 1000 + hi, so a range of 0 to 100 is logged as 100.
  vcProgress progress{[](void* ctx, int lo, int hi) {
                        static_cast<Log*>(ctx)->calls.push_back({'r', lo * 1000 + hi});
                      },
                      [](void* ctx, int pos) {
                        static_cast<Log*>(ctx)->calls.push_back({'p', pos});
                      },
                      &log};
  // 250 questions pass through every percentage, so there are 100 position calls, 0 through 99,
  // each made once.
  countLibrary(dir, sampleQuestions(250), nullptr, &progress);
  ASSERT_EQ(log.calls.size(), 101u);
  EXPECT_EQ(log.calls[0], std::make_pair('r', 100));
  for (int i = 1; i <= 100; ++i) EXPECT_EQ(log.calls[i], std::make_pair('p', i - 1));

  log.calls.clear();
  countLibrary(dir, sampleQuestions(4), nullptr, &progress);
  // With four questions each one is a new percentage: 0/4, 1/4, 2/4 and 3/4 give 0, 25, 50 and 75.
  // 100 is never reported.
  EXPECT_EQ(log.calls, (std::vector<std::pair<char, int>>{{'r', 100}, {'p', 0}, {'p', 25}, {'p', 50}, {'p', 75}}));
}

}  // namespace
