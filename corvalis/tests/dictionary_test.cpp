// The English-Chinese dictionary: search, the phonetic and meaning split, damaged records,
// capacities and slots; and the meaning-length rule of the export.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"
#include "words/dict_format.h"
#include "words/word_files_writer.h"

using namespace corvalis;
using namespace corvalis::testing;

namespace {

// Entries are unsorted and of mixed case. Abandon's meaning ends in blanks and CR LF that lookups
// must strip, and bare has an empty meaning.
const std::vector<DictEntry> kEntries = {
    {"lesson", "['lesn]", "n. \xbf\xce", 0},                                            // 课
    {"abandon", "[2'b9nd2n]", "v. \xb7\xc5\xc6\xfa\r\nn. \xb7\xc5\xc8\xce \t\r\n", 3},  // 放弃 / 放任, trailing blanks
    {"Apple", "['9pl]", "n. \xc6\xbb\xb9\xfb", 0},                                      // 苹果
    {"ice-cream", "[Xais'kri:m]", "n. \xb1\xf9\xbc\xa4\xc1\xe8", 0},
    {"bare", "[be2]", "", 0},
};

struct Dict {
  TempDir dir;
  std::string idx = dir.file("krvdictec.idx"), lib = dir.file("krvdictec.lib");
  explicit Dict(const std::vector<DictEntry>& entries = kEntries) {
    std::string error;
    EXPECT_TRUE(writeDictionary(idx, lib, entries, &error)) << error;
  }
  // Rewrites the 32-bit field at `field` of index record n, keeping the file's scrambling.
  void patchIndex(int n, int field, uint32_t value) {
    std::string bytes = readBytes(idx);
    size_t at = static_cast<size_t>(n) * kDictRecordSize + field;
    dictScrambleAt(kDictIndexTable, &bytes[at], 4, at);
    std::memcpy(&bytes[at], &value, 4);
    // The plain value is scrambled with its absolute offset in the index file as the position, as
    // the file's own bytes are.
    dictScrambleAt(kDictIndexTable, &bytes[at], 4, at);
    writeBytes(idx, bytes);
  }
};

struct Texts {
  int result;
  std::string meaning, phonetic;
};

Texts lookUp(int h, const char* word, int meaningCap = 500, int phoneticCap = 200) {
  // One byte past each capacity holds an 'x' sentinel, which must still be 'x' afterwards to show
  // nothing was written beyond the capacity.
  std::vector<char> meaning(meaningCap + 1, 'x'), phonetic(phoneticCap + 1, 'x');
  Texts t{vcEcDict_Search(h, word, 0, 0), "", ""};
  int r = vcEcDict_GetMeanOrPron(h, meaning.data(), meaningCap, phonetic.data(), phoneticCap);
  EXPECT_EQ(meaning[meaningCap], 'x') << "meaning overran its capacity";
  EXPECT_EQ(phonetic[phoneticCap], 'x') << "phonetic overran its capacity";
  t.meaning = meaning.data();
  t.phonetic = phonetic.data();
  // A failed search keeps its own result. Only a found word takes GetMeanOrPron's result, so a
  // text refused for its size shows as -1.
  if (t.result == 1) t.result = r;
  return t;
}

TEST(EcDict, FindsWordsIgnoringCaseAndSplitsTheEntry) {
  Dict d;
  int h = vcEcDict_Open(d.idx.c_str(), d.lib.c_str(), nullptr);
  ASSERT_GE(h, 1);
  // "Abandon" finds "abandon", and the meaning loses its trailing blanks and line end.
  Texts t = lookUp(h, "Abandon");
  EXPECT_EQ(t.result, 1);
  EXPECT_EQ(t.phonetic, "[2'b9nd2n]");
  EXPECT_EQ(t.meaning, "v. \xb7\xc5\xc6\xfa\r\nn. \xb7\xc5\xc8\xce");
  t = lookUp(h, "apple");
  EXPECT_EQ(t.phonetic, "['9pl]");
  EXPECT_EQ(t.meaning, "n. \xc6\xbb\xb9\xfb");
  EXPECT_EQ(lookUp(h, "ICE-CREAM").phonetic, "[Xais'kri:m]");
  t = lookUp(h, "bare");
  EXPECT_EQ(t.result, 1);
  EXPECT_EQ(t.meaning, "");
  // Not found: -1, then both texts empty.
  for (const char* missing : {"abandons", "aband", "", "zzz", "\xb7\xc5"}) {
    t = lookUp(h, missing);
    EXPECT_EQ(t.result, -1) << missing;
    EXPECT_EQ(t.meaning + t.phonetic, "") << missing;
  }
  EXPECT_EQ(vcEcDict_Close(h), 0);
  EXPECT_EQ(vcEcDict_Search(h, "apple", 0, 0), -1) << "closed";
}

TEST(EcDict, SyllabicNIsWrittenWithSchwa) {
  std::vector<DictEntry> entries;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"['lesn]", "['les2n]"},   {"['f96n]", "['f962n]"}, {"['bA:dn]", "['bA:d2n]"}, {"['sevn]", "['sev2n]"},
      {"['ri:zn]", "['ri:z2n]"}, {"['bitn]", "['bit2n]"}, {"['bekn]", "['bek2n]"},   {"['stifn]", "['stif2n]"},
      {"['steSn]", "['steSn]"},  {"[n]", "[n]"},          {"[2'm2un]", "[2'm2un]"},
  };
  for (size_t i = 0; i < cases.size(); ++i) entries.push_back({"w" + std::to_string(i), cases[i].first, "m", 0});
  Dict d(entries);
  int h = vcEcDict_Open(d.idx.c_str(), d.lib.c_str(), nullptr);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(lookUp(h, ("w" + std::to_string(i)).c_str()).phonetic, cases[i].second) << cases[i].first;
  vcEcDict_Close(h);
}

TEST(EcDict, CapacitiesAreNeverOverrun) {
  Dict d;
  int h = vcEcDict_Open(d.idx.c_str(), d.lib.c_str(), nullptr);
  const std::string meaning = "n. \xc6\xbb\xb9\xfb";  // apple: 7 bytes
  // "apple" has a 7-byte meaning and a 6-byte phonetic, so capacities 8 and 7 leave exactly one
  // byte each for the terminator.
  EXPECT_EQ(lookUp(h, "apple", 8, 7).result, 1) << "exactly capacity - 1 bytes fit";
  Texts t = lookUp(h, "apple", 7, 7);
  // Each text is judged on its own: the one that does not fit is emptied, the other is still
  // written, and the result is -1.
  EXPECT_EQ(t.result, -1);
  EXPECT_EQ(t.meaning, "") << "a meaning that does not fit is emptied";
  EXPECT_EQ(t.phonetic, "['9pl]") << "the phonetic that fits is still given";
  t = lookUp(h, "apple", 8, 6);
  EXPECT_EQ(t.result, -1);
  EXPECT_EQ(t.meaning, meaning);
  EXPECT_EQ(t.phonetic, "");
  // Null buffers are skipped; a zero capacity is never written.
  vcEcDict_Search(h, "apple", 0, 0);
  // With no buffers the result is 1. A buffer of capacity 0 cannot even hold the terminator, so
  // the result is -1 and nothing is written.
  EXPECT_EQ(vcEcDict_GetMeanOrPron(h, nullptr, 0, nullptr, 0), 1);
  char one = 'x';
  EXPECT_EQ(vcEcDict_GetMeanOrPron(h, &one, 0, nullptr, 0), -1);
  EXPECT_EQ(one, 'x');
  vcEcDict_Close(h);
}

TEST(EcDict, DamagedRecordsAreNotFound) {
  // Record order after sorting: abandon, Apple, bare, ice-cream, lesson.
  const int apple = 1;
  // The size of the data file, taken from a separate Dict with the same entries, so offsets at and
  // past its end can be built.
  const uint32_t dataSize = static_cast<uint32_t>(readBytes(Dict().lib).size());
  const std::vector<std::pair<int, uint32_t>> patches = {
      {kDictTextOffset, dataSize},       // starts at the end of the file
      {kDictTextOffset, 0xfffffff0u},    // offset + length wraps 32 bits
      {kDictPart0Length, dataSize + 1},  // runs past the file
      {kDictPart0Length, 6000},          // would not fit the text buffer with its terminator
      {kDictPart0Length, 0xffffffffu},
  };
  for (const auto& [field, value] : patches) {
    Dict d;
    d.patchIndex(apple, field, value);
    // With a caller buffer of exactly kDictTextBufferSize, a part length of 6000 leaves no room
    // for a terminator and must be refused.
    std::vector<char> buffer(kDictTextBufferSize);  // the caller's buffer: exactly 6000 bytes
    int h = vcEcDict_Open(d.idx.c_str(), d.lib.c_str(), buffer.data());
    Texts t = lookUp(h, "apple");
    EXPECT_EQ(t.result, -1) << field << "=" << value;
    EXPECT_EQ(t.meaning + t.phonetic, "");
    // lesson's phonetic also goes through the syllabic n rule, hence "['les2n]".
    EXPECT_EQ(lookUp(h, "lesson").phonetic, "['les2n]") << "the other records still work";
    vcEcDict_Close(h);
  }
  // A part without "]" gives empty texts; a trailing partial index record is ignored.
  Dict d({{"odd", "[x]", "here", 0}, {"pen", "[pen]", "n. x", 0}});
  std::string data = readBytes(d.lib);
  // The data file is unscrambled from position 0, patched and scrambled again. This relies on a
  // second dictScrambleAt call with the same position undoing the first.
  dictScrambleAt(kDictTextTable, data.data(), data.size(), 0);
  data[data.find("[x]") + 2] = ')';
  dictScrambleAt(kDictTextTable, data.data(), data.size(), 0);
  writeBytes(d.lib, data);
  // Forty 'q' bytes form an incomplete trailing record, whose headword is never found.
  writeBytes(d.idx, readBytes(d.idx) + std::string(40, 'q'));
  int h = vcEcDict_Open(d.idx.c_str(), d.lib.c_str(), nullptr);
  Texts t = lookUp(h, "odd");
  EXPECT_EQ(t.meaning + t.phonetic, "");
  EXPECT_EQ(lookUp(h, "pen").meaning, "n. x");
  EXPECT_EQ(lookUp(h, "qqq").result, -1);
  vcEcDict_Close(h);
}

TEST(EcDict, GarbageFilesNeverReadOrWriteOutOfBounds) {
  // Short headwords whose offsets and lengths fall inside, across and past a data file of random
  // bytes; texts go to buffers of random sizes.
  TempDir dir;
  std::mt19937 rng(7);
  std::vector<std::string> records(300, std::string(kDictRecordSize, '\0'));
  std::string lib(4000, '\0');
  // About a third of the bytes are "]", so random parts often contain one and the phonetic split
  // is exercised.
  for (char& c : lib) c = static_cast<char>(rng() % 3 == 0 ? ']' : rng());
  for (size_t n = 0; n < records.size(); ++n) {
    char* rec = records[n].data();
    // Headwords are one to three letters from a to c. With only 39 possible words among 300
    // records, duplicates are certain and most random lookups hit.
    for (int k = 0, len = 1 + static_cast<int>(rng() % 3); k < len; ++k) rec[k] = static_cast<char>('a' + rng() % 3);
    for (int k = kDictTextOffset; k < kDictRecordSize; ++k) rec[k] = static_cast<char>(rng());
    // Offsets reach 4200 against 4000 data bytes. Even records get lengths below 400, odd ones any
    // 32-bit value.
    uint32_t offset = rng() % 4200, length = n % 2 == 0 ? rng() % 400 : static_cast<uint32_t>(rng());
    std::memcpy(rec + kDictTextOffset, &offset, 4);
    std::memcpy(rec + kDictPart0Length, &length, 4);
  }
  // Records are put in order before scrambling, because the scrambled fields depend on each
  // record's final offset in the index.
  std::sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
    return dictCompareHeadwords(a.c_str(), std::strlen(a.c_str()), b.c_str(), std::strlen(b.c_str())) < 0;
  });
  std::string idx;
  for (std::string& rec : records) {
    dictScrambleAt(kDictIndexTable, &rec[kDictTextOffset], 32, idx.size() + kDictTextOffset);
    idx += rec;
  }
  writeBytes(dir.file("g.idx"), idx + "partial");
  writeBytes(dir.file("g.lib"), lib);
  std::vector<char> buffer(kDictTextBufferSize);
  int h = vcEcDict_Open(dir.file("g.idx").c_str(), dir.file("g.lib").c_str(), buffer.data());
  ASSERT_GE(h, 1);
  int filled = 0, refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string word(1 + rng() % 3, 'a');
    for (char& c : word) c = static_cast<char>('a' + rng() % 3);
    Texts t = lookUp(h, word.c_str(), 1 + static_cast<int>(rng() % 500), 1 + static_cast<int>(rng() % 500));
    filled += t.result == 1;
    refused += t.result == -1;
  }
  EXPECT_GT(filled, 0);
  EXPECT_GT(refused, 0);
  vcEcDict_Close(h);
}

TEST(EcDict, LongWordsAndHeadwords) {
  const std::string head63(63, 'k');
  Dict d({{head63, "[k]", "long", 0}, {"kk", "[kk]", "short", 0}});
  int h = vcEcDict_Open(d.idx.c_str(), d.lib.c_str(), nullptr);
  EXPECT_EQ(lookUp(h, head63.c_str()).meaning, "long");
  // A 200-character uppercase word matches the 63-character headword, since only the first 63
  // bytes are compared and case is ignored.
  EXPECT_EQ(lookUp(h, std::string(200, 'K').c_str()).meaning, "long") << "compared up to the 63rd byte";
  EXPECT_EQ(lookUp(h, std::string(62, 'k').c_str()).result, -1);
  vcEcDict_Close(h);
  std::string error;
  DictFiles files;
}

TEST(EcDict, WriterRefusesWhatTheReaderCouldNotRead) {
  // Each set must fail: a 64-byte headword, an empty one, a meaning too large, two headwords
  // differing only in case, and phonetics without brackets, with an inner "]", or unclosed.
  const std::vector<std::vector<DictEntry>> bad = {
      {{std::string(64, 'k'), "[k]", "", 0}},
      {{"", "[k]", "", 0}},
      {{"big", "[b]", std::string(5995, 'm'), 0}},
      {{"twice", "[t]", "", 0}, {"Twice", "[t]", "", 0}},
      {{"nobracket", "", "m", 0}},
      {{"inside", "[a]b]", "m", 0}},
      {{"open", "[ab", "m", 0}},
  };
  for (const auto& entries : bad) {
    std::string error;
    DictFiles files;
    EXPECT_FALSE(buildDictionary(entries, &files, &error)) << entries.back().headword;
    EXPECT_NE(error.find(entries.back().headword), std::string::npos) << error;
  }
}

TEST(EcDict, SlotsFilesAndIndexOnly) {
  Dict d;
  EXPECT_EQ(vcEcDict_Open(d.dir.file("none.idx").c_str(), d.lib.c_str(), nullptr), -1);
  EXPECT_EQ(vcEcDict_Open(d.idx.c_str(), d.dir.file("none.lib").c_str(), nullptr), -1);
  EXPECT_EQ(vcEcDict_Open(nullptr, nullptr, nullptr), -1);
  std::vector<int> handles;
  // Nineteen opens take slots 1 to 19, and a twentieth finds none free.
  for (int i = 0; i < 19; ++i) handles.push_back(vcEcDict_Open(d.idx.c_str(), d.lib.c_str(), nullptr));
  EXPECT_EQ(handles.front(), 1);
  EXPECT_EQ(handles.back(), 19);
  EXPECT_EQ(vcEcDict_Open(d.idx.c_str(), d.lib.c_str(), nullptr), -1) << "no free slot";
  EXPECT_EQ(vcEcDict_Close(7), 0);
  // Index only: words are found, but there is no text to give.
  EXPECT_EQ(vcEcDict_Open(d.idx.c_str(), nullptr, nullptr), 7);
  Texts t = lookUp(7, "apple");
  EXPECT_EQ(t.result, 0);
  EXPECT_EQ(t.meaning + t.phonetic, "");
  for (int h : handles) vcEcDict_Close(h);
  // Slot 0, slots past 19 and negatives are never valid, and 1 is already closed, so every call
  // gives -1.
  for (int h : {0, 1, 20, -1}) {
    EXPECT_EQ(vcEcDict_Close(h), -1);
    EXPECT_EQ(vcEcDict_Search(h, "apple", 0, 0), -1);
    EXPECT_EQ(lookUp(h, "apple").meaning, "");
  }
}

TEST(MergeLines, MeaningLengthRule) {
  const std::string l40(40, 'a'), l30(30, 'b'), l20(20, 'c');
  // Each run of line breaks (CR, LF or CR LF, in any mix) becomes one space. Text over the limit
  // is cut once, at its last line break, and text over the limit with no line break is emptied.
  const std::vector<std::tuple<std::string, int, std::string>> cases = {
      {"v. one\r\nn. two", 84, "v. one n. two"},
      {"a\r\n\r\n\nb\rc\n", 84, "a b c "},
      {"\r\nx", 84, " x"},
      {std::string(84, 'm'), 84, std::string(84, 'm')},
      {std::string(85, 'm'), 84, ""},
      {l40 + "\r\n" + l30 + "\n" + l20, 84, l40 + " " + l30},
      {l40 + "\r\n" + l30 + "\n" + l20, 92, l40 + " " + l30 + " " + l20},
      // One cut only, at the last line break, even when what is left is still long.
      {std::string(80, 'm') + "\n" + l20 + "\nx", 84, std::string(80, 'm') + " " + l20},
      {"", 84, ""},
  };
  for (const auto& [in, limit, out] : cases) {
    std::string text = in;
    // The text is merged in place and its new length returned. For example, 40 + 1 + 30 + 1 + 20 =
    // 92 bytes over a limit of 84 is cut back to the last break, leaving 71.
    EXPECT_EQ(vcMergeLines(text.data(), limit), static_cast<int>(out.size())) << in;
    EXPECT_EQ(std::string(text.c_str()), out) << in;
  }
  // A null text returns 0.
  EXPECT_EQ(vcMergeLines(nullptr, 84), 0);
}

}  // namespace
