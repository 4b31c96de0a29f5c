/*
 * Exercises the question-library handle calls: opening up to nine handles, refusing handles that
 * are not open, counting whole records, reading and rewriting questions, difficulty, index entries
 * and the product mode. Libraries are built by writeLibrary from sampleQuestions, and its flag
 * must match the third argument of vcChoiceQtFile_Open. Whole supplies output buffers prefilled
 * with sentinels, so a refused call can be seen to leave them alone. The fixture closes every
 * handle after each test, which frees the slots for the next test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis;
using namespace corvalis::testing;

namespace {

// The buffer sizes match the cut lengths asserted below: a 510-byte stem, five 95-byte choices
// joined by four bars (479), and a 508-byte comment, each with its terminator. -9 and "untouched"
// are sentinels.
struct Whole {
  int32_t answer = -9;
  char stem[511] = "untouched";
  char choices[480] = "";
  char comment[509] = "";
};

class Library : public ::testing::Test {
 protected:
  void TearDown() override {
    // Handles run from 1 to 9. Closing all of them, open or not, leaves every slot free for the
    // next test.
    for (int h = 1; h < 10; ++h) vcChoiceQtFile_Close(h);
  }
  TempDir dir;
};

}  // namespace

// Handles are given out in order 1 to 9, and the tenth open gets -1. After handle 4 is closed, a
// failed open of a missing file does not take the slot, so the next good open reuses 4.
TEST_F(Library, NineSlotsThenRefusal) {
  writeLibrary(dir.file("a.dat"), sampleQuestions(2), true);
  for (int expected = 1; expected <= 9; ++expected)
    EXPECT_EQ(vcChoiceQtFile_Open(dir.file("a.dat").c_str(), "rb", 1), expected);
  EXPECT_EQ(vcChoiceQtFile_Open(dir.file("a.dat").c_str(), "rb", 1), -1);
  vcChoiceQtFile_Close(4);
  EXPECT_EQ(vcChoiceQtFile_Open(dir.file("missing.dat").c_str(), "rb", 1), -1);
  EXPECT_EQ(vcChoiceQtFile_Open(dir.file("a.dat").c_str(), "rb", 1), 4);
}

TEST_F(Library, HandlesThatAreNotOpenAreRefusedSafely) {
  Whole w;
  int32_t answers[1] = {77};
  // -1, 0, 10 and 1000 lie outside 1 to 9, and 3 is in range but not open. Every call must refuse
  // without writing to its outputs, which the checks after the loop confirm.
  for (int h : {-1, 0, 3, 10, 1000}) {
    EXPECT_EQ(vcChoiceQtFile_GetRecordNum(h), 0);
    EXPECT_EQ(vcChoiceQtFile_GetAWholeQt(h, 0, &w.answer, w.stem, w.choices, w.comment), -1);
    EXPECT_LT(vcChoiceQtFile_SetAWholeQt(h, 0, 1, "s", "a|b", "c"), 0);
    vcChoiceQtFile_GetAnswers(h, answers);
    EXPECT_LT(vcChoiceQtFile_SetDifficulty(h, -1, 3), 0);
    EXPECT_EQ(vcChoiceQtFile_DigestQt(h, 1, dir.file("book.usd").c_str(), 0), -1);
    EXPECT_EQ(vcChoiceQtFile_CloseAndDeleteQts(h, 0, nullptr), -1);
    vcChoiceQtFile_Close(h);
  }
  EXPECT_EQ(answers[0], 77);
  EXPECT_STREQ(w.stem, "untouched");
}

TEST_F(Library, CountsWholeRecordsAndReadsQuestions) {
  auto qs = sampleQuestions(2);
  qs[1].choices = {"x", "y", "z"};
  qs[1].comment = "line one\nline two \r\n\t ";
  writeLibrary(dir.file("a.dat"), qs, true);
  // Two records plus one stray byte make 3065 bytes, so a record is (3065 - 1) / 2 = 1532 bytes.
  // The record count ignores the partial tail.
  writeBytes(dir.file("a.dat"), readBytes(dir.file("a.dat")) + "!");  // 3065 bytes
  int h = vcChoiceQtFile_Open(dir.file("a.dat").c_str(), "rb", 1);
  EXPECT_EQ(vcChoiceQtFile_GetRecordNum(h), 2);

  Whole w;
  ASSERT_EQ(vcChoiceQtFile_GetAWholeQt(h, 1, &w.answer, w.stem, w.choices, w.comment), 1);
  EXPECT_EQ(w.answer, 1);
  EXPECT_STREQ(w.stem, "Question 1");
  EXPECT_STREQ(w.choices, "x|y|z");
  // The trailing space, CR LF, tab and space are trimmed, while the newline inside the comment is
  // kept.
  EXPECT_STREQ(w.comment, "line one\nline two");
  Whole beyond;
  EXPECT_EQ(vcChoiceQtFile_GetAWholeQt(h, 2, &beyond.answer, beyond.stem, beyond.choices, beyond.comment), -1);
  EXPECT_EQ(vcChoiceQtFile_GetAWholeQt(h, -1, &beyond.answer, beyond.stem, beyond.choices, beyond.comment), -1);
  EXPECT_EQ(beyond.answer, -9);
  EXPECT_STREQ(beyond.stem, "untouched");

  int32_t answers[2] = {};
  vcChoiceQtFile_GetAnswers(h, answers);
  // GetAnswers writes one value per record, in record order.
  EXPECT_EQ(answers[0], 0);
  EXPECT_EQ(answers[1], 1);
}

TEST_F(Library, PlainLibrariesReadWithTheFlagClear) {
  writeLibrary(dir.file("b.imp"), sampleQuestions(3), false);
  // Flag 0 matches the false given to writeLibrary, which writes the plain layout.
  int h = vcChoiceQtFile_Open(dir.file("b.imp").c_str(), "rb", 0);
  Whole w;
  ASSERT_EQ(vcChoiceQtFile_GetAWholeQt(h, 2, &w.answer, w.stem, w.choices, w.comment), 1);
  EXPECT_STREQ(w.stem, "Question 2");
  EXPECT_STREQ(w.choices, "a2|b|c|d");
}

TEST_F(Library, RecordsOfAnyShapeNeverOverrunTheOutputs) {
  ChoiceQtRecord r;
  // Every byte is 'Q' and the choice count is 99, beyond the five slots. The outputs still stop at
  // their limits: 510, 5 * 95 + 4 = 479, and 508 bytes.
  std::memset(&r, 'Q', sizeof r);  // no terminator anywhere
  r.choiceCount = 99;
  writeBytes(dir.file("wild.imp"), std::string(reinterpret_cast<const char*>(&r), sizeof r));
  int h = vcChoiceQtFile_Open(dir.file("wild.imp").c_str(), "rb", 0);
  Whole w;
  ASSERT_EQ(vcChoiceQtFile_GetAWholeQt(h, 0, &w.answer, w.stem, w.choices, w.comment), 1);
  EXPECT_EQ(std::strlen(w.stem), 510u);
  EXPECT_EQ(std::strlen(w.choices), 5u * 95 + 4);
  EXPECT_EQ(std::strlen(w.comment), 508u);
}

// Record 7 is read raw and written back to the same place, and the file stays byte-for-byte
// identical. This shows readRecord and writeRecord encode a record the same way at its offset.
TEST_F(Library, ReadingAndWritingBackLeavesTheFileIdentical) {
  writeLibrary(dir.file("a.dat"), sampleQuestions(10), true);
  const std::string before = readBytes(dir.file("a.dat"));
  int h = vcChoiceQtFile_Open(dir.file("a.dat").c_str(), "r+b", 1);
  Whole w;
  ASSERT_EQ(vcChoiceQtFile_GetAWholeQt(h, 7, &w.answer, w.stem, w.choices, w.comment), 1);
  ChoiceQtRecord r;
  ASSERT_TRUE(readRecord(h, 7, &r));
  ASSERT_TRUE(writeRecord(h, 7, r));
  vcChoiceQtFile_Close(h);
  EXPECT_EQ(readBytes(dir.file("a.dat")), before);
}

TEST_F(Library, SetAWholeQtBuildsAFreshRecordKeepingItsPlace) {
  auto qs = sampleQuestions(2);
  // The high bit is set on the grammar code, and the class and difficulty are non-default.
  // SetAWholeQt keeps the grammar code and class but resets the difficulty to 0, as checked below.
  qs[1].grammarCode = static_cast<int>(0x80000000u | 5012);
  qs[1].qtClass = 9;
  qs[1].difficulty = 3;
  writeLibrary(dir.file("a.dat"), qs, true);
  int h = vcChoiceQtFile_Open(dir.file("a.dat").c_str(), "r+b", 1);
  // The empty piece between the two bars takes no slot, so "one", "two" and "three" fill slots 0
  // to 2.
  ASSERT_EQ(vcChoiceQtFile_SetAWholeQt(h, 1, 2, "New stem", "one||two|three", "Why"), 1);

  ChoiceQtRecord r;
  ASSERT_TRUE(readRecord(h, 1, &r));
  EXPECT_STREQ(r.choices[0], "one");
  EXPECT_STREQ(r.choices[1], "two");
  EXPECT_STREQ(r.choices[2], "three");
  EXPECT_EQ(r.choiceCount, 4);
  EXPECT_EQ(r.difficulty, 0);
  EXPECT_EQ(r.answer, 2);
  EXPECT_EQ(static_cast<uint32_t>(r.grammarCode), 0x80000000u | 5012);
  EXPECT_EQ(r.qtClass, 9);

  // Five choices stay five; pieces are cut to their slot.
  ASSERT_EQ(vcChoiceQtFile_SetAWholeQt(h, 0, 4, "S", ("a|b|c|d|" + std::string(200, 'e')).c_str(), ""), 1);
  Whole w;
  ASSERT_EQ(vcChoiceQtFile_GetAWholeQt(h, 0, &w.answer, w.stem, w.choices, w.comment), 1);
  // The fifth piece of 200 'e's is cut to 95, the length of a choice slot.
  EXPECT_EQ(std::string(w.choices), "a|b|c|d|" + std::string(95, 'e'));

  // A long stem is cut at 510 bytes.
  ASSERT_EQ(vcChoiceQtFile_SetAWholeQt(h, 0, 0, std::string(700, 's').c_str(), "a|b", std::string(900, 'c').c_str()),
            1);
  ASSERT_EQ(vcChoiceQtFile_GetAWholeQt(h, 0, &w.answer, w.stem, w.choices, w.comment), 1);
  EXPECT_EQ(std::strlen(w.stem), 510u);
  EXPECT_EQ(std::strlen(w.comment), 508u);
}

TEST_F(Library, WritingThroughAReadOnlyHandleFails) {
  writeLibrary(dir.file("a.dat"), sampleQuestions(1), true);
  const std::string before = readBytes(dir.file("a.dat"));
  int h = vcChoiceQtFile_Open(dir.file("a.dat").c_str(), "rb", 1);
  // Writing through a handle opened "rb" returns -2, and the file's bytes stay unchanged.
  EXPECT_EQ(vcChoiceQtFile_SetAWholeQt(h, 0, 1, "x", "a|b", ""), -2);
  vcChoiceQtFile_Close(h);
  EXPECT_EQ(readBytes(dir.file("a.dat")), before);
}

TEST_F(Library, Difficulty) {
  writeLibrary(dir.file("a.dat"), sampleQuestions(3), true);
  int h = vcChoiceQtFile_Open(dir.file("a.dat").c_str(), "r+b", 1);
  EXPECT_EQ(vcChoiceQtFile_GetDifficulty(h, 1), 1);
  EXPECT_EQ(vcChoiceQtFile_SetDifficulty(h, 1, 6), 1);
  EXPECT_EQ(vcChoiceQtFile_GetDifficulty(h, 1), 6);
  EXPECT_EQ(vcChoiceQtFile_GetDifficulty(h, 0), 1);
  // Record number -1 applies the difficulty to every record, as the loop checks for all three.
  EXPECT_EQ(vcChoiceQtFile_SetDifficulty(h, -1, 2), 1);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(vcChoiceQtFile_GetDifficulty(h, n), 2);
  // Everything else of the records is untouched.
  Whole w;
  ASSERT_EQ(vcChoiceQtFile_GetAWholeQt(h, 2, &w.answer, w.stem, w.choices, w.comment), 1);
  EXPECT_STREQ(w.stem, "Question 2");
}

TEST(QtIdx, ReadsEntriesWithinCapacity) {
  TempDir dir;
  // Each entry is three int32 values, 12 bytes; the checks show the field order key, qtClass,
  // grammarCode.
  const QtIdxEntry e[2] = {{1, 2, 3}, {4, 5, 6}};
  std::string bytes(reinterpret_cast<const char*>(e), sizeof e);
  writeBytes(dir.file("full.idx"), bytes);
  // The five extra bytes are a whole key (7) and one byte of qtClass (8). They read as a third
  // entry whose missing bytes are zero.
  writeBytes(dir.file("partial.idx"), bytes + std::string("\x07\0\0\0\x08", 5));
  writeBytes(dir.file("empty.idx"), "");

  QtIdxEntry out[4];
  // The 0x55 fill marks entries the reader never wrote.
  std::memset(out, 0x55, sizeof out);
  EXPECT_EQ(vcReadAllQtIdx(dir.file("full.idx").c_str(), out, 2), 2);
  EXPECT_EQ(out[1].grammarCode, 6);
  EXPECT_EQ(vcReadAllQtIdx(dir.file("partial.idx").c_str(), out, 4), 3);
  EXPECT_EQ(out[2].key, 7);
  EXPECT_EQ(out[2].qtClass, 8);
  EXPECT_EQ(out[2].grammarCode, 0);   // zero-padded
  EXPECT_EQ(out[3].key, 0x55555555);  // nothing past the entries read
  // Three entries do not fit a capacity of 2, so the call fails with -1. An empty file gives 0 and
  // a missing one -1.
  EXPECT_EQ(vcReadAllQtIdx(dir.file("partial.idx").c_str(), out, 2), -1);
  EXPECT_EQ(vcReadAllQtIdx(dir.file("empty.idx").c_str(), out, 4), 0);
  EXPECT_EQ(vcReadAllQtIdx(dir.file("missing.idx").c_str(), out, 4), -1);
}

TEST(ProductMode, AcceptsOnlyTheTwoModes) {
  // Only modes 5 and 6 are accepted; 7 is refused and leaves mode 6 in place.
  EXPECT_EQ(vcSetProductMode(6), 1);
  EXPECT_EQ(productMode(), 6);
  EXPECT_EQ(vcSetProductMode(7), -1);
  EXPECT_EQ(productMode(), 6);
  EXPECT_EQ(vcSetProductMode(5), 1);
  EXPECT_EQ(productMode(), 5);
}
