/*
 * Tests the key/value store the registry calls keep in a text file under XDG_CONFIG_HOME, which
 * TempDir points into its scratch folder. It checks the string size contract, case-insensitive key
 * and value names, separate roots, integers, deletion, damaged lines, two writers in forked
 * processes, and an oversized store. kUser and kMachine are the roots that are accepted;
 * 0x80000003 is refused.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

namespace {
constexpr uint32_t kUser = 0x80000001u;
constexpr uint32_t kMachine = 0x80000002u;
}  // namespace

TEST(Registry, StringsRoundTripWithTheSizeContract) {
  TempDir dir;  // points XDG_CONFIG_HOME into the scratch folder
  EXPECT_EQ(vcWriteKeyValueString(kUser, "Software\\Sib\\Path", "Dir", "C:\\abcdefg"), 0);
  char out[300];
  std::memset(out, 'x', sizeof out);
  // On input, size is the buffer's capacity. On success it becomes the length written including
  // the terminator: 11 for ten characters. out[12] still holding 'x' shows nothing was written
  // past it.
  int size = 290;
  EXPECT_EQ(vcGetKeyValueString(kUser, "software\\sib\\path", "dir", out, &size), 0);
  EXPECT_EQ(size, 11);  // ten characters and the terminating zero
  EXPECT_STREQ(out, "C:\\abcdefg");
  EXPECT_EQ(out[11], '\0');
  EXPECT_EQ(out[12], 'x');

  int small = 5;
  // A capacity of 5 is below the 11 needed, so the call fails with -1 instead of cutting the
  // string.
  EXPECT_EQ(vcGetKeyValueString(kUser, "Software\\Sib\\Path", "Dir", out, &small), -1);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/config/pellacor/registry.txt"));
}

TEST(Registry, GbkBytesIntegersRootsAndDeletion) {
  TempDir dir;
  // Non-ASCII bytes in both key and value must come back unchanged.
  const std::string key = "Software\\\xB2\xE2\xCA\xD4";
  EXPECT_EQ(vcWriteKeyValueInt(kMachine, key.c_str(), "Version", 11), 0);
  EXPECT_EQ(vcWriteKeyValueString(kMachine, key.c_str(), "Name", "\xD6\xD0\xCE\xC4"), 0);
  int32_t v = 0;
  EXPECT_EQ(vcGetKeyValueInt(kMachine, key.c_str(), "Version", &v), 0);
  EXPECT_EQ(v, 11);
  EXPECT_EQ(vcGetKeyValueInt(kUser, key.c_str(), "Version", &v), -1);  // roots are separate
  char out[100];
  int size = 90;
  EXPECT_EQ(vcGetKeyValueString(kMachine, key.c_str(), "Name", out, &size), 0);
  EXPECT_STREQ(out, "\xD6\xD0\xCE\xC4");

  EXPECT_EQ(vcDeleteKeyValue(kMachine, key.c_str(), "Version"), 0);
  v = 99;
  EXPECT_EQ(vcGetKeyValueInt(kMachine, key.c_str(), "Version", &v), -1);
  EXPECT_EQ(v, 99);
  // Deleting a value that was never written still returns 0.
  EXPECT_EQ(vcDeleteKeyValue(kMachine, key.c_str(), "Never"), 0);
  EXPECT_EQ(vcWriteKeyValueInt(0x80000003u, "X", "Y", 1), -1);
}

TEST(Registry, ReadingAMissingKeyCreatesItEmpty) {
  TempDir dir;
  char out[50] = "keep";
  int size = 40;
  // A missing key gives -1 and leaves out and size as they were. The key is still added to the
  // store, as the "K 80000001" line shows; 80000001 is kUser in hex.
  EXPECT_EQ(vcGetKeyValueString(kUser, "Software\\Nobody", "x", out, &size), -1);
  EXPECT_STREQ(out, "keep");
  EXPECT_EQ(size, 40);
  std::string store = readBytes(dir.path() + "/config/pellacor/registry.txt");
  EXPECT_NE(store.find("K 80000001"), std::string::npos);
}

TEST(Registry, ADamagedStoreLosesOnlyItsBadLines) {
  TempDir dir;
  vcWriteKeyValueInt(kUser, "A", "n", 1);
  std::string path = dir.path() + "/config/pellacor/registry.txt";
  // A garbage line and a malformed V line are put in front and a line of control bytes after. The
  // valid value must still read.
  writeBytes(path, "garbage line\nV 80000001 zz\n" + readBytes(path) + "\x01\x02\n");
  int32_t v = 0;
  EXPECT_EQ(vcGetKeyValueInt(kUser, "A", "n", &v), 0);
  EXPECT_EQ(v, 1);
}

// Two processes writing at once: every value of both must be there afterwards.
TEST(Registry, TwoProcessesWritingAtOnceLoseNothing) {
  TempDir dir;
  constexpr int kEach = 150;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    // Each child writes 150 distinct names and leaves with _exit, so no test teardown runs in the
    // child. The parent waits for both, then checks that all 300 values are present with the right
    // numbers.
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      int failures = 0;
      for (int i = 0; i < kEach; ++i)
        failures += vcWriteKeyValueInt(kUser, "Software\\Both",
                                       ("v" + std::to_string(c) + "-" + std::to_string(i)).c_str(), i) != 0;
      _exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int missing = 0;
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kEach; ++i) {
      int32_t v = -1;
      const std::string name = "v" + std::to_string(c) + "-" + std::to_string(i);
      missing += vcGetKeyValueInt(kUser, "Software\\Both", name.c_str(), &v) != 0 || v != i;
    }
  EXPECT_EQ(missing, 0);
}

// A store too large to be ours is neither read nor replaced by a write.
TEST(Registry, AnOversizedStoreIsRefusedNotReplaced) {
  TempDir dir;
  ASSERT_EQ(vcWriteKeyValueInt(kUser, "Software\\A", "x", 1), 0);
  const std::string store = dir.path() + "/config/pellacor/registry.txt";
  // The store grows to 2 GiB. Both the read and the write must fail within a second, and the
  // unchanged size shows the write did not replace the file.
  std::filesystem::resize_file(store, 2ull << 30);
  const auto start = std::chrono::steady_clock::now();
  int32_t v = 0;
  EXPECT_EQ(vcGetKeyValueInt(kUser, "Software\\A", "x", &v), -1);
  EXPECT_EQ(vcWriteKeyValueInt(kUser, "Software\\A", "y", 2), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(std::filesystem::file_size(store), 2ull << 30);
}
