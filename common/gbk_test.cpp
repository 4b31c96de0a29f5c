/*
 * Tests the round trip between UTF-8 and GBK, the refusals for input that cannot convert, and
 * opening a file by the GBK form of its name.
 */
#include "gbk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace pellacor;

TEST(Gbk, RoundTripsChineseText) {
  const std::string utf8 = "语法总述 abc";
  auto gbk = utf8ToGbk(utf8);
  ASSERT_TRUE(gbk);
  EXPECT_EQ(*gbk, "\xD3\xEF\xB7\xA8\xD7\xDC\xCA\xF6 abc");
  EXPECT_EQ(gbkToUtf8(*gbk), utf8);
}

TEST(Gbk, RefusesWhatItCannotExpress) {
  EXPECT_FALSE(utf8ToGbk("smile \xF0\x9F\x98\x80"));  // an emoji has no GBK form
  EXPECT_FALSE(gbkToUtf8("\xD3"));                    // a lead byte without its trail
  EXPECT_FALSE(fsPath(nullptr));
  EXPECT_FALSE(fsPath(""));
  EXPECT_FALSE(fsPath("bad\xFF\xFFpath"));
}

TEST(Gbk, OpensFilesByTheirGbkNameAndRefusesFolders) {
  char tmpl[] = "/tmp/gbk-test-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::ofstream(dir + "/笔记.txt") << "x";
  // The file was created under its UTF-8 name, so opening it by the GBK name shows openFile
  // converts the path.
  std::string gbkName = dir + "/" + *utf8ToGbk("笔记.txt");
  FILE* f = openFile(gbkName.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // The folder exists but must still give null.
  EXPECT_EQ(openFile(dir.c_str(), "rb"), nullptr);
  std::filesystem::remove_all(dir);
}
