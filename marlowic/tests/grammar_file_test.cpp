/*
 * Checks the document scramble end to end: a write followed by a read returns the text, the table
 * position starts at 0 and repeats every 56 bytes, capacity counts the terminator, a file that is
 * empty, missing or too long each gets its own result, a replacement leaves a single file, and a
 * huge file is refused quickly. Each test gets a fresh folder from the fixture, and the fixture
 * removes it afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "grammar_file.h"
#include "marlowic2013.h"

namespace {

// Each test object makes its own folder in /tmp with mkdtemp, so tests never share files.
class GrammarFile : public ::testing::Test {
 protected:
  GrammarFile() {
    char tmpl[] = "/tmp/marlowic-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  ~GrammarFile() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  // Reads the file in binary as it is on disk; a missing file gives an empty string.
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_;
};

}  // namespace

TEST_F(GrammarFile, WriteThenReadGivesTheSameBytes) {
  std::string text;
  // The bytes cycle through 1..255 and never hold a zero, because the text is passed as a C string
  // and would stop at a zero; 300 bytes cover the 56-byte table more than five times.
  for (int i = 0; i < 300; ++i) text += static_cast<char>(1 + i % 255);
  ASSERT_EQ(vcInitGrammarIdxEx(file("doc.htm").c_str(), text.c_str()), 1);
  std::string stored = slurp(file("doc.htm"));
  ASSERT_EQ(stored.size(), text.size());  // the terminating zero is never written
  // The scrambled bytes must differ from the text, so the write cannot be a plain copy.
  EXPECT_NE(stored, text);
  std::string out(1000, 'x');
  // The buffer starts full of 'x', so c_str() shows only the 300 bytes before the terminator the
  // read places.
  EXPECT_EQ(vcInitGrammarIdx(file("doc.htm").c_str(), out.data(), 1000), 300);
  EXPECT_EQ(std::string(out.c_str()), text);
}

TEST_F(GrammarFile, TablePositionStartsAtZeroAndWrapsAfter56) {
  std::string a(113, 'a');
  vcInitGrammarIdxEx(file("one").c_str(), a.c_str());
  vcInitGrammarIdxEx(file("two").c_str(), a.c_str());
  std::string one = slurp(file("one"));
  EXPECT_EQ(one, slurp(file("two")));
  // With every byte the same, positions 0, 56 and 112 meet the same table byte; 113 bytes is two
  // whole periods plus one.
  EXPECT_EQ(one[56], one[0]);
  EXPECT_EQ(one[112], one[0]);
  EXPECT_EQ(one.substr(0, 56), one.substr(56, 56));
  std::string plain = one;
  // A second XOR with the same table restores the text, which shows the scramble is its own
  // inverse.
  marlowic::scrambleDocument(plain.data(), plain.size());
  EXPECT_EQ(plain, a);
}

TEST_F(GrammarFile, EmptyMissingAndTooLong) {
  ASSERT_EQ(vcInitGrammarIdxEx(file("empty").c_str(), ""), 1);
  EXPECT_EQ(slurp(file("empty")), "");
  char out[16] = "xxxxxxxxxxxxxxx";
  // An empty file reads as 0 bytes and still gets its terminator, which replaces the 'x' fill.
  EXPECT_EQ(vcInitGrammarIdx(file("empty").c_str(), out, sizeof out), 0);
  EXPECT_STREQ(out, "");

  char keep[8] = "keep";
  // A file that cannot be opened leaves the buffer as it was, unlike a file that is too long.
  EXPECT_EQ(vcInitGrammarIdx(file("missing").c_str(), keep, sizeof keep), -1);
  EXPECT_STREQ(keep, "keep");
  // The folder "no/such" does not exist, so the file cannot be replaced.
  EXPECT_EQ(vcInitGrammarIdxEx(file("no/such/dir.htm").c_str(), "x"), -1);

  // Capacity counts the terminator: 10 bytes fit in 11; 11 bytes do not fit and give -1 and an
  // empty string, with nothing written past the buffer.
  vcInitGrammarIdxEx(file("fits").c_str(), std::string(10, 'z').c_str());
  vcInitGrammarIdxEx(file("long").c_str(), std::string(11, 'z').c_str());
  char small[12];
  std::memset(small, 'q', sizeof small);
  EXPECT_EQ(vcInitGrammarIdx(file("fits").c_str(), small, 11), 10);
  EXPECT_EQ(std::string(small), std::string(10, 'z'));
  std::memset(small, 'q', sizeof small);
  EXPECT_EQ(vcInitGrammarIdx(file("long").c_str(), small, 11), -1);
  EXPECT_STREQ(small, "");
  // A capacity of 11 covers indexes 0..10, so index 11 must keep its fill byte.
  EXPECT_EQ(small[11], 'q');
}

TEST_F(GrammarFile, ReplacingAMarkedCopyLeavesNoTemporary) {
  vcInitGrammarIdxEx(file("marked.htm").c_str(), "first version, longer");
  vcInitGrammarIdxEx(file("marked.htm").c_str(), "second");
  char out[64];
  EXPECT_EQ(vcInitGrammarIdx(file("marked.htm").c_str(), out, sizeof out), 6);
  EXPECT_STREQ(out, "second");
  // After two writes the folder holds exactly one entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
  vcMarlowicNop();
}

TEST_F(GrammarFile, AHugeDocumentIsRefusedWithoutReadingIt) {
  std::ofstream(file("huge.htm")) << "";
  // resize_file makes a 2 GiB file without writing its bytes; the one-second bound shows the size
  // is checked before any reading, and out[0] shows the buffer is cleared.
  std::filesystem::resize_file(file("huge.htm"), 2ull << 30);
  std::string out(1 << 20, 'x');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(vcInitGrammarIdx(file("huge.htm").c_str(), out.data(), static_cast<int>(out.size())), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(out[0], '\0');
}
