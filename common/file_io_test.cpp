#include "file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace pellacor;

namespace {
std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(FileIo, ReplacesWholeAndLeavesNoTemporary) {
  char tmpl[] = "/tmp/fileio-test-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string path = dir + "/a.bin";
  std::ofstream(path) << "old contents that are longer";
  ASSERT_TRUE(replaceFileAtomically(path, std::string("new\0x", 5)));
  EXPECT_EQ(slurp(path), std::string("new\0x", 5));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

  std::string read;
  ASSERT_TRUE(readWholeFile(path.c_str(), &read));
  EXPECT_EQ(read, std::string("new\0x", 5));
  EXPECT_FALSE(readWholeFile((dir + "/missing").c_str(), &read));
  std::filesystem::remove_all(dir);
}

TEST(FileIo, FailsCleanlyInAMissingFolder) {
  EXPECT_FALSE(replaceFileAtomically("/tmp/no-such-folder-for-pellacor/a.bin", "x"));
}
