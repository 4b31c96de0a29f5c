/*
 * Tests the int32 array file calls: writing three values and reading them back, counting only
 * whole 4-byte elements, and what happens with empty, missing, negative-count and folder paths.
 * Each test makes its own TempDir, so no file carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

TEST(IntArray, WritesReadsAndCountsWholeElements) {
  TempDir dir;
  const std::string path = dir.file("a.qtag");
  // 65536 * 3 + 2 sets bits above the low 16, so a read that kept only two bytes per element would
  // fail the comparison; three elements of 4 bytes give the 12-byte size checked next.
  const int32_t values[] = {7, -1, 65536 * 3 + 2};
  EXPECT_EQ(vcWriteIntArrayToFile(path.c_str(), values, 3), 0);
  EXPECT_EQ(readBytes(path).size(), 12u);
  EXPECT_EQ(vcGetIntArrayFileElements(path.c_str()), 3);
  EXPECT_EQ(vcGetFileLength(path.c_str()), 12);
  int32_t back[3] = {};
  EXPECT_EQ(vcReadIntArrayFromFile(path.c_str(), back, 3), 0);
  EXPECT_EQ(std::vector<int32_t>(back, back + 3), std::vector<int32_t>(values, values + 3));
  // Only this file is left behind: the temporary of the atomic write is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(IntArray, TrailingPartialElementIsIgnored) {
  TempDir dir;
  // Ten bytes: two whole little-endian elements, 1 and 2, then two bytes of a third. Both the
  // count and the read drop the partial element, so back[2] keeps its 9.
  writeBytes(dir.file("odd"), std::string("\x01\0\0\0\x02\0\0\0\x03\0", 10));
  EXPECT_EQ(vcGetIntArrayFileElements(dir.file("odd").c_str()), 2);
  int32_t back[3] = {9, 9, 9};
  vcReadIntArrayFromFile(dir.file("odd").c_str(), back, 3);
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[1], 2);
  EXPECT_EQ(back[2], 9);
}

TEST(IntArray, EmptyMissingAndNegativeCounts) {
  TempDir dir;
  const std::string path = dir.file("b");
  vcWriteIntArrayToFile(path.c_str(), nullptr, 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(vcGetIntArrayFileElements(path.c_str()), 0);
  EXPECT_EQ(vcGetFileLength(path.c_str()), 0);

  const int32_t one[] = {5};
  vcWriteIntArrayToFile(path.c_str(), one, 1);
  int32_t keep[1] = {42};
  // A negative count reads nothing, so keep stays 42; the read of a missing file further down
  // leaves it alone too.
  vcReadIntArrayFromFile(path.c_str(), keep, -1);
  EXPECT_EQ(keep[0], 42);
  vcWriteIntArrayToFile(path.c_str(), one, -1);  // a bad count never truncates the file
  EXPECT_EQ(vcGetIntArrayFileElements(path.c_str()), 1);

  EXPECT_EQ(vcGetIntArrayFileElements(dir.file("missing").c_str()), 0);
  EXPECT_EQ(vcGetFileLength(dir.file("missing").c_str()), -1);
  vcReadIntArrayFromFile(dir.file("missing").c_str(), keep, 1);
  EXPECT_EQ(keep[0], 42);
  // vcGetFileLength gives -1 for a directory, the same as for a missing path.
  EXPECT_EQ(vcGetFileLength(dir.path().c_str()), -1);  // a folder is not a file
}
