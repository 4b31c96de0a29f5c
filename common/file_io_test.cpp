/*
 * Tests the file_io helpers on real files in fresh folders made by mkdtemp under /tmp. The checks
 * cover a replace that leaves only the new bytes and no temporary, failure in a missing folder,
 * removal of only this file's stale temporaries, and the read limit being applied before any
 * reading.
 */
#include "file_io.h"

#include <gtest/gtest.h>

#include <chrono>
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
  // The embedded zero byte checks that the write is binary, and the shorter new contents check
  // that the old tail is gone.
  ASSERT_TRUE(replaceFileAtomically(path, std::string("new\0x", 5)));
  EXPECT_EQ(slurp(path), std::string("new\0x", 5));
  // Exactly one entry left in the folder means the temporary was renamed over the file rather than
  // left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

  std::string read;
  ASSERT_TRUE(readWholeFile(path.c_str(), &read, 100));
  EXPECT_EQ(read, std::string("new\0x", 5));
  EXPECT_FALSE(readWholeFile((dir + "/missing").c_str(), &read, 100));
  std::filesystem::remove_all(dir);
}

TEST(FileIo, FailsCleanlyInAMissingFolder) {
  EXPECT_FALSE(replaceFileAtomically("/tmp/no-such-folder-for-pellacor/a.bin", "x"));
}

TEST(FileIo, RemovesOnlyOurOwnStaleTemporaries) {
  char tmpl[] = "/tmp/fileio-test-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  const std::string path = dir + "/a.bin";
  // stale is old and matches the pattern, fresh matches but is new, other belongs to b.bin, and
  // unlike has eight characters after ".tmp-" where the pattern has six.
  const std::string stale = path + ".tmp-abc123", fresh = path + ".tmp-def456", other = dir + "/b.bin.tmp-abc123",
                    unlike = path + ".tmp-toolong1";
  for (const std::string& p : {stale, fresh, other, unlike}) std::ofstream(p) << "left by an interrupted save";
  // Backdating by an hour puts these three past the one-minute age that removal needs, leaving
  // fresh inside it.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const std::string& p : {stale, other, unlike}) std::filesystem::last_write_time(p, old);

  ASSERT_TRUE(replaceFileAtomically(path, "new"));
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(fresh));   // may be a save running right now
  EXPECT_TRUE(std::filesystem::exists(other));   // another file's
  EXPECT_TRUE(std::filesystem::exists(unlike));  // not a name we make
  EXPECT_EQ(slurp(path), "new");
  EXPECT_TRUE(syncFolderOf(path));
  std::filesystem::remove_all(dir);
}

TEST(FileIo, RefusesAFileOverTheLimitWithoutReadingIt) {
  char tmpl[] = "/tmp/fileio-test-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  const std::string path = dir + "/huge.bin";
  std::ofstream(path) << "";
  // A 4 GiB length against a 1 MiB limit; returning within a second shows the size is refused
  // before reading.
  std::filesystem::resize_file(path, 4ull << 30);
  std::string read = "keep";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(readWholeFile(path.c_str(), &read, 1 << 20));
  EXPECT_FALSE(readWholeFileAt(path, &read, 1 << 20));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // A five-byte file of zeros reads with a limit of 5 and fails with 4, so a file exactly at the
  // limit is accepted.
  std::filesystem::resize_file(path, 5);
  EXPECT_TRUE(readWholeFileAt(path, &read, 5));
  EXPECT_EQ(read, std::string(5, '\0'));
  EXPECT_FALSE(readWholeFile(path.c_str(), &read, 4));
  std::filesystem::remove_all(dir);
}
