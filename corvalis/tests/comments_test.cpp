/*
 * Tests the comment entry points. A comment in a library record is rewritten in place without
 * changing any other byte. A separate user comment file is a row of 512-byte slots, read and
 * written by number, with the read result giving the first byte of the note.
 */
#include <gtest/gtest.h>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

TEST(LibraryComment, SetChangesOnlyTheCommentBytes) {
  TempDir dir;
  writeLibrary(dir.file("a.dat"), sampleQuestions(5), true);
  const std::string before = readBytes(dir.file("a.dat"));
  int h = vcChoiceQtFile_Open(dir.file("a.dat").c_str(), "r+b", 1);
  // A 600-character comment reads back as 508 characters, so longer text is cut to fit.
  vcChoiceQtFile_SetComment(h, 3, std::string(600, 'k').c_str());
  char out[509];
  vcChoiceQtFile_GetComment(h, 3, out, -1);
  EXPECT_EQ(std::string(out), std::string(508, 'k'));
  vcChoiceQtFile_SetComment(h, 3, "short");
  vcChoiceQtFile_GetComment(h, 3, out, -1);
  EXPECT_STREQ(out, "short");
  vcChoiceQtFile_Close(h);

  const std::string after = readBytes(dir.file("a.dat"));
  ASSERT_EQ(after.size(), before.size());
  for (size_t p = 0; p < after.size(); ++p) {
    // For comment 3, only bytes 3*1532+992 through 3*1532+1500 (509 bytes) may differ; every other
    // byte must match.
    bool inComment = p >= 3 * 1532 + 992 && p <= 3 * 1532 + 1500;
    if (!inComment) {
      ASSERT_EQ(after[p], before[p]) << "byte " << p;
    }
  }
}

TEST(UserComment, SlotsOf512Bytes) {
  TempDir dir;
  const std::string path = dir.file("dedevir.dat.cmt");
  EXPECT_EQ(vcCreateBlankUserCommentFile(path.c_str(), 4), 1);
  // Four slots make 2048 zero bytes, 512 per slot.
  EXPECT_EQ(readBytes(path), std::string(2048, '\0'));

  char out[512];
  EXPECT_EQ(vcWriteUserComment(path.c_str(), 2, std::string(600, 'n').c_str()), 1);
  EXPECT_EQ(vcGetUserComment(path.c_str(), 2, out), 'n');
  // 600 characters come back as 510, the most a slot keeps.
  EXPECT_EQ(std::string(out), std::string(510, 'n'));

  EXPECT_EQ(vcWriteUserComment(path.c_str(), 2, "shorter"), 1);
  vcGetUserComment(path.c_str(), 2, out);
  EXPECT_STREQ(out, "shorter");

  EXPECT_EQ(vcWriteUserComment(path.c_str(), 1, ""), 1);
  // An empty note returns 0, the value of its first byte.
  EXPECT_EQ(vcGetUserComment(path.c_str(), 1, out), 0);
  EXPECT_EQ(readBytes(path).size(), 2048u);

  // Only the low 24 bits of the number choose the slot.
  EXPECT_EQ(vcWriteUserComment(path.c_str(), (1 << 24) + 3, "wrapped"), 1);
  vcGetUserComment(path.c_str(), 3, out);
  EXPECT_STREQ(out, "wrapped");

  // A Chinese note's first byte is reported as a positive value, never as the failure result.
  std::string gbk = "\xB1\xCA\xBC\xC7";
  vcWriteUserComment(path.c_str(), 0, gbk.c_str());
  EXPECT_EQ(vcGetUserComment(path.c_str(), 0, out), 0xB1);
}

TEST(UserComment, MissingFileAndBeyondTheEnd) {
  TempDir dir;
  char out[512] = "keep";
  EXPECT_EQ(vcWriteUserComment(dir.file("none.cmt").c_str(), 0, "x"), -1);
  EXPECT_EQ(vcGetUserComment(dir.file("none.cmt").c_str(), 0, out), -1);
  EXPECT_STREQ(out, "keep");

  vcCreateBlankUserCommentFile(dir.file("one.cmt").c_str(), 1);
  // A slot past the end of a one-slot file returns 0 and leaves out untouched, while a missing
  // file returns -1.
  EXPECT_EQ(vcGetUserComment(dir.file("one.cmt").c_str(), 5, out), 0);
  EXPECT_STREQ(out, "keep");

  EXPECT_EQ(vcCreateBlankUserCommentFile(dir.file("zero.cmt").c_str(), 0), 1);
  EXPECT_EQ(readBytes(dir.file("zero.cmt")), "");
  EXPECT_EQ(vcCreateBlankUserCommentFile(dir.file("no/such/dir.cmt").c_str(), 3), -1);
}
