/*
 * Tests two engine calls that work on an open library handle: one appends a record number to an
 * integer-array book file, and one rewrites the library without the listed records. Each test
 * builds its library with writeLibrary in its own TempDir, opens it with vcChoiceQtFile_Open and
 * checks the result by reading the files back. The delete calls need the handle opened "r+b".
 * After vcChoiceQtFile_CloseAndDeleteQts the handle still answers calls and must still be closed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

namespace {
// Reopens the file read-only with the given scrambled flag and reads records 0 up to the record
// count. It returns their stems in file order and discards the number, choices and comment.
std::vector<std::string> stems(const std::string& path, int scrambled) {
  std::vector<std::string> out;
  int h = vcChoiceQtFile_Open(path.c_str(), "rb", scrambled);
  for (int n = 0; n < vcChoiceQtFile_GetRecordNum(h); ++n) {
    int32_t a;
    char stem[511], choices[480], comment[509];
    vcChoiceQtFile_GetAWholeQt(h, n, &a, stem, choices, comment);
    out.push_back(stem);
  }
  vcChoiceQtFile_Close(h);
  return out;
}
}  // namespace

TEST(Digest, AppendsNumbersToABook) {
  TempDir dir;
  writeLibrary(dir.file("a.dat"), sampleQuestions(3), true);
  int h = vcChoiceQtFile_Open(dir.file("a.dat").c_str(), "rb", 1);
  const std::string book = dir.file("a-mine.usd");
  // The last argument 0 writes the number, so two identical calls leave 2 stored twice.
  EXPECT_EQ(vcChoiceQtFile_DigestQt(h, 2, book.c_str(), 0), 1);
  EXPECT_EQ(vcChoiceQtFile_DigestQt(h, 2, book.c_str(), 0), 1);  // no duplicate check here
  EXPECT_EQ(vcChoiceQtFile_DigestQt(h, 9, book.c_str(), 1), 1);  // no-write: file only created/opened
  int32_t back[2];
  // Only the two writes count: the call with flag 1 and number 9 added nothing, so the array holds
  // exactly two elements, both 2.
  ASSERT_EQ(vcGetIntArrayFileElements(book.c_str()), 2);
  vcReadIntArrayFromFile(book.c_str(), back, 2);
  EXPECT_EQ(back[0], 2);
  EXPECT_EQ(back[1], 2);
  // A book path inside a folder that does not exist makes the call return -1.
  EXPECT_EQ(vcChoiceQtFile_DigestQt(h, 1, dir.file("no/dir/book.usd").c_str(), 0), -1);
  vcChoiceQtFile_Close(h);
}

class DeleteQts : public ::testing::TestWithParam<int> {};

TEST_P(DeleteQts, RemovesListedRecordsAndRenumbersTheRest) {
  const int scrambled = GetParam();
  TempDir dir;
  const std::string path = dir.file(scrambled ? "lib.dat" : "book.imp");
  writeLibrary(path, sampleQuestions(5), scrambled);
  int h = vcChoiceQtFile_Open(path.c_str(), "r+b", scrambled);
  // Records 0 and 2 go; the three survivors keep their order in the rewritten file.
  const int32_t gone[] = {0, 2};
  EXPECT_EQ(vcChoiceQtFile_CloseAndDeleteQts(h, 2, gone), 1);
  EXPECT_EQ(vcChoiceQtFile_Close(h), 0);  // harmless after the rewrite
  EXPECT_EQ(stems(path, scrambled), (std::vector<std::string>{"Question 1", "Question 3", "Question 4"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

// Runs the delete test once on a scrambled .dat library and once on a plain .imp file.
INSTANTIATE_TEST_SUITE_P(ScrambledAndPlain, DeleteQts, ::testing::Values(1, 0));

TEST(DeleteQtsEdges, EmptyListCopiesUnchangedAndUnsortedListRemovesWhatOnePassMeets) {
  TempDir dir;
  const std::string path = dir.file("lib.dat");
  writeLibrary(path, sampleQuestions(5), true);
  const std::string before = readBytes(path);
  int h = vcChoiceQtFile_Open(path.c_str(), "r+b", 1);
  // An empty list with a null pointer still succeeds, and the file's bytes stay identical to those
  // written before.
  EXPECT_EQ(vcChoiceQtFile_CloseAndDeleteQts(h, 0, nullptr), 1);
  vcChoiceQtFile_Close(h);
  EXPECT_EQ(readBytes(path), before);

  h = vcChoiceQtFile_Open(path.c_str(), "r+b", 1);
  const int32_t unsorted[] = {3, 1};
  // With {3, 1} only record 3 is removed; record 1, listed after 3, survives the single pass.
  EXPECT_EQ(vcChoiceQtFile_CloseAndDeleteQts(h, 2, unsorted), 1);
  vcChoiceQtFile_Close(h);
  EXPECT_EQ(stems(path, 1), (std::vector<std::string>{"Question 0", "Question 1", "Question 2", "Question 4"}));
}

TEST(DeleteQtsEdges, ARetiredHandleIsNotReusedUntilClosed) {
  TempDir dir;
  writeLibrary(dir.file("a.imp"), sampleQuestions(2), false);
  int h = vcChoiceQtFile_Open(dir.file("a.imp").c_str(), "r+b", 0);
  const int32_t gone[] = {0};
  ASSERT_EQ(vcChoiceQtFile_CloseAndDeleteQts(h, 1, gone), 1);
  // After the rewrite the retired handle reports zero records, yet it is still held until closed.
  EXPECT_EQ(vcChoiceQtFile_GetRecordNum(h), 0);
  int other = vcChoiceQtFile_Open(dir.file("a.imp").c_str(), "rb", 0);
  // While h is still held, a new open must get a different handle.
  EXPECT_NE(other, h);
  vcChoiceQtFile_Close(h);
  EXPECT_EQ(vcChoiceQtFile_GetRecordNum(other), 1);  // closing the old handle left the new one alone
  vcChoiceQtFile_Close(other);
}
