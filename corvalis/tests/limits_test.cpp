// Damaged and foreign files: a file far larger than its kind can be is refused at once, never read
// whole; fuzzing's kept inputs go through every reader without harm.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"
#include "words/variant_table.h"

using namespace corvalis;
using namespace corvalis::testing;

namespace {

// Creates an empty file and extends it to 2 GiB (2 << 30). On filesystems with sparse files this
// takes no disk space, yet every size check sees the full length.
std::string hugeFile(const TempDir& dir, const std::string& name) {
  const std::string path = dir.file(name);
  writeBytes(path, "");
  std::filesystem::resize_file(path, 2ull << 30);  // sparse: no disk, but 2 GB to any reader
  return path;
}

TEST(Limits, HugeFilesAreRefusedWithinASecond) {
  TempDir dir;
  const std::string huge = hugeFile(dir, "huge.bin");
  const std::string book = dir.file("book.imp"), txt = dir.file("q.txt");
  writeBytes(txt, "1. He ___ there.\nA) go\nB) went\nC) gone\nD) going\n#B\n");
  // A valid book is imported first, so the final byte comparison shows that the refused imports
  // left an existing book unchanged.
  ASSERT_EQ(vcChoiceQtFile_AddQtTextFile(book.c_str(), txt.c_str(), 1, "", nullptr), 1);
  const std::string bookBefore = readBytes(book);
  std::vector<QtIdxEntry> entries(10);
  std::vector<int32_t> chosen(10);
  char msg[200];
  // Each pair names a reader and returns true if it refused the huge file. The loop below also
  // times each call, so a reader that scanned the 2 GB would break the one-second limit.
  const std::vector<std::pair<const char*, std::function<bool()>>> readers = {
      {"library", [&] { return vcChoiceQtFile_Open(huge.c_str(), "rb", 1) == -1; }},
      {"index", [&] { return vcReadAllQtIdx(huge.c_str(), entries.data(), 10) == -1; }},
      {"index, no room given", [&] { return vcReadAllQtIdx(huge.c_str(), nullptr, 0x7fffffff) == -1; }},
      {"selection",
       [&] { return vcChoseQts(huge.c_str(), 0, -1, -1, 0, nullptr, 0, -1, -1, nullptr, chosen.data()) == -1; }},
      {"text check", [&] { return vcChoiceQtFile_IsValidQtTxtFile(huge.c_str(), msg, sizeof msg, 0) == -1; }},
      {"text conversion",
       [&] {
         return vcChoiceQtFile_ConvertQtAnswerFile(huge.c_str(), dir.file("c.txt").c_str(), msg, sizeof msg) == -1;
       }},
      {"import text", [&] { return vcChoiceQtFile_AddQtTextFile(book.c_str(), huge.c_str(), 0, "", nullptr) == -1; }},
      {"import into a huge book",
       [&] { return vcChoiceQtFile_AddQtTextFile(huge.c_str(), txt.c_str(), 0, "", nullptr) == -1; }},
      {"dictionary index", [&] { return vcEcDict_Open(huge.c_str(), nullptr, nullptr) == -1; }},
      {"word list export",
       [&] { return vcExportWordFreqRtf(huge.c_str(), dir.file("w.rtf").c_str(), 1, 1, 1, "") == -1; }},
      {"variant table", [&] { return VariantTable::load(huge.c_str()).empty(); }},
  };
  for (const auto& [what, refused] : readers) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(refused()) << what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << what;
  }
  EXPECT_EQ(readBytes(book), bookBefore);
  // No reader shrank, truncated or rewrote the huge file.
  EXPECT_EQ(std::filesystem::file_size(huge), 2ull << 30);
}

// The import's packed result stays positive however many duplicates there are.
TEST(Limits, ImportResultIsClampedPositive) {
  TempDir dir;
  std::string text;
  // 32770 identical questions store one and count 32769 duplicates.
  for (int i = 0; i < 32770; ++i) text += "1. The cat sat.\nA) a\nB) b\nC) c\nD) d\n#A\n";
  writeBytes(dir.file("q.txt"), text);
  const int r = vcChoiceQtFile_AddQtTextFile(dir.file("b.imp").c_str(), dir.file("q.txt").c_str(), 1, "",
                                             dir.file("r.txt").c_str());
  // The result packs duplicates above bit 16 and stored questions below. 32768 * 65536 would reach
  // 2^31, past INT32_MAX, so the duplicate part is clamped to 32767 and r stays positive.
  EXPECT_EQ(r, 32767 * 65536 + 1);  // 32769 duplicates, clamped; the one stored question
  // The single stored question is exactly one record.
  EXPECT_EQ(std::filesystem::file_size(dir.file("b.imp")), static_cast<uintmax_t>(kRecordSize));
}

// Inputs kept from fuzzing (and the seeds), in the fuzz targets' layouts.
std::vector<std::string> keptInputs(const std::string& kind) {
  std::vector<std::string> files;
  // Reads every file in the kind's folder under CORVALIS_TEST_DATA, in directory-iteration order.
  for (const auto& e : std::filesystem::directory_iterator(std::string(CORVALIS_TEST_DATA) + "/" + kind))
    files.push_back(readBytes(e.path().string()));
  return files;
}

// Reads a little-endian 16-bit value from bytes at and at + 1. The callers check the input is long
// enough before calling.
uint16_t le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

TEST(LibraryFuzzCases, KeptInputsAreReadSafely) {
  TempDir dir;
  const auto inputs = keptInputs("library");
  ASSERT_FALSE(inputs.empty());
  for (const std::string& in : inputs) {
    // The layout is: byte 0 holds flags, with bit 1 choosing the open flag; bytes 1 and 2 give the
    // index length; then come the index bytes, and the rest is library data. The length is clamped
    // to what follows the header.
    ASSERT_GE(in.size(), 3u);
    const size_t idxLength = std::min<size_t>(le16(in, 1), in.size() - 3);
    writeBytes(dir.file("q.idx"), in.substr(3, idxLength));
    writeBytes(dir.file("q.dat"), in.substr(3 + idxLength));
    // Room for one more entry than the whole entries in the index part, so a trailing partial
    // entry, which is read zero-padded, still fits and the read must not fail.
    std::vector<QtIdxEntry> entries(idxLength / sizeof(QtIdxEntry) + 1);
    EXPECT_GE(vcReadAllQtIdx(dir.file("q.idx").c_str(), entries.data(), static_cast<int>(entries.size())), 0);
    const int h = vcChoiceQtFile_Open(dir.file("q.dat").c_str(), "rb", (in[0] & 2) != 0);
    ASSERT_GT(h, 0);
    const int count = vcChoiceQtFile_GetRecordNum(h);
    std::vector<char> page(1 << 20);
    EXPECT_GT(vcChoiceQtFile_MakeHtmlInMemEx(h, page.data(), 0, 0, nullptr, nullptr, 0, 1, 1, 1, 1, nullptr,
                                             static_cast<int>(page.size())),
              0);
    // count + 1 slots, so search results for every record fit with one to spare.
    std::vector<int32_t> results(static_cast<size_t>(count) + 1);
    EXPECT_GE(vcChoiceQtFile_Search(h, "the|a*\0", results.data(), 0, 0, nullptr, nullptr), 0);
    EXPECT_GE(vcChoiceQtFile_CountWordFreq(h, 0, nullptr, nullptr), 0);
    vcChoiceQtFile_Close(h);
  }
}

TEST(DictionaryFuzzCases, KeptInputsAreReadSafely) {
  TempDir dir;
  const auto inputs = keptInputs("dictionary");
  ASSERT_FALSE(inputs.empty());
  for (const std::string& in : inputs) {
    // Five header bytes: bytes 1 and 2 give the index length, bytes 3 and 4 the variant-table
    // length. Then come the index, the variant table, and the dictionary body, each length clamped
    // to the bytes left.
    ASSERT_GE(in.size(), 5u);
    const size_t idxLength = std::min<size_t>(le16(in, 1), in.size() - 5);
    const size_t varLength = std::min<size_t>(le16(in, 3), in.size() - 5 - idxLength);
    writeBytes(dir.file("d.idx"), in.substr(5, idxLength));
    writeBytes(dir.file("vary.idx"), in.substr(5 + idxLength, varLength));
    writeBytes(dir.file("d.lib"), in.substr(5 + idxLength + varLength));
    const int h = vcEcDict_Open(dir.file("d.idx").c_str(), dir.file("d.lib").c_str(), nullptr);
    ASSERT_GT(h, 0);
    for (const char* word : {"a", "take", "the", "zzz"}) {
      // The 3-byte meaning buffer forces any longer meaning to be cut; the check after the call
      // confirms it stays terminated.
      char meaning[3] = "", phonetic[6000] = "";
      if (vcEcDict_Search(h, word, 0, 0) == 1) {
        EXPECT_GE(vcEcDict_GetMeanOrPron(h, meaning, sizeof meaning, phonetic, sizeof phonetic), -1);
      }
      EXPECT_TRUE(meaning[sizeof meaning - 1] == '\0' || std::strlen(meaning) < sizeof meaning);
    }
    vcEcDict_Close(h);
    char forms[4];  // tiny: the result must be cut or refused, never overrun
    // The result only has to be -1 or more: a found form must be cut to the 4 bytes or refused.
    EXPECT_GE(vcFindVary(dir.file("vary.idx").c_str(), "takes up", forms, sizeof forms), -1);
    (void)VariantTable::load(dir.file("vary.idx").c_str());
  }
}

}  // namespace
