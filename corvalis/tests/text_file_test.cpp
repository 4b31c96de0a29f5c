/*
 * Checks the line-oriented file helpers. These keep a stdio stream and its path in a
 * TextFileHandle and open, read a line with optional trimming, write text, write a CRLF-ended
 * line, and close it. Ltrim and StrongRtrim are covered as well. Reader opens in its constructor,
 * keeps open's result, and closes only when a stream exists.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

namespace {

struct Reader {
  TextFileHandle h{};
  Reader(const std::string& path, const char* mode = "rb") { open = vcOpenFileForVb(&h, path.c_str(), mode); }
  ~Reader() {
    if (h.stream) vcCloseFileForVb(&h);
  }
  int read(int capacity, bool trim) {
    // The buffer is refilled with 'Z' before each read, so text() depends on the terminator the
    // read writes. The capacity passed may be smaller than the buffer.
    buf.assign(1000, 'Z');
    // -1 for both trim arguments trims both sides; 0 returns the line raw.
    return vcReadFileForVb(&h, buf.data(), capacity, trim ? -1 : 0, trim ? -1 : 0);
  }
  std::string text() const { return buf.c_str(); }
  int open;
  std::string buf;
};

}  // namespace

TEST(TextFile, ReadsLinesWithAndWithoutTrimming) {
  TempDir dir;
  writeBytes(dir.file("t.txt"), "  abc \t\r\nlast");
  {
    Reader r(dir.file("t.txt"));
    ASSERT_EQ(r.open, 1);
    // The spaces, the tab and the CRLF are all removed: "abc", 3 bytes.
    EXPECT_EQ(r.read(490, true), 3);
    EXPECT_EQ(r.text(), "abc");
    EXPECT_EQ(r.read(490, true), 4);  // a last line without a line end still comes back
    EXPECT_EQ(r.text(), "last");
    std::string before = r.buf;
    EXPECT_EQ(vcReadFileForVb(&r.h, r.buf.data(), 490, 0, 0), -1);
    EXPECT_EQ(r.buf, before);  // end of file leaves the buffer as it was
  }
  Reader raw(dir.file("t.txt"));
  // A raw read returns all 9 bytes, the line end included.
  EXPECT_EQ(raw.read(990, false), 9);
  EXPECT_EQ(raw.text(), "  abc \t\r\n");
}

TEST(TextFile, LongLinesComeBackInPieces) {
  TempDir dir;
  writeBytes(dir.file("long.txt"), std::string(600, 'x') + "\r\n");
  Reader r(dir.file("long.txt"));
  // With capacity 490, one byte is kept for the terminator, so 489 characters come back first.
  EXPECT_EQ(r.read(490, false), 489);
  EXPECT_EQ(r.read(490, false), 113);  // 111 characters and CR LF
  EXPECT_EQ(r.read(490, false), -1);
}

TEST(TextFile, TextModeReadsCrLfAsLf) {
  TempDir dir;
  writeBytes(dir.file("t.txt"), "ab\r\ncd\r\n");
  Reader r(dir.file("t.txt"), "r");
  // In mode "r" the line "ab\r\n" comes back as "ab\n", 3 bytes.
  EXPECT_EQ(r.read(990, false), 3);
  EXPECT_EQ(r.text(), "ab\n");
}

TEST(TextFile, WritesTextUnchangedAndLinesWithCrLf) {
  TempDir dir;
  TextFileHandle h{};
  ASSERT_EQ(vcOpenFileForVb(&h, dir.file("w.txt").c_str(), "wb"), 1);
  EXPECT_STREQ(h.name, dir.file("w.txt").c_str());
  EXPECT_GE(vcWriteFileForVb(&h, "one\r\n"), 0);
  // The text write adds nothing; the line write appends CRLF to "two".
  EXPECT_GE(vcWriteFileForVbALine(&h, "two"), 0);
  EXPECT_EQ(vcCloseFileForVb(&h), 0);
  EXPECT_EQ(readBytes(dir.file("w.txt")), "one\r\ntwo\r\n");
}

TEST(TextFile, AFailedOpenLeavesANullStreamThatRefusesEverything) {
  TempDir dir;
  TextFileHandle h{};
  EXPECT_EQ(vcOpenFileForVb(&h, dir.file("missing.txt").c_str(), "rb"), -1);
  EXPECT_EQ(h.stream, nullptr);
  // A failed open still records the path in the handle.
  EXPECT_STREQ(h.name, dir.file("missing.txt").c_str());
  char buf[16] = "keep";
  // Read, write and close on the null stream each return -1, and the read leaves the buffer
  // unchanged.
  EXPECT_EQ(vcReadFileForVb(&h, buf, sizeof buf, 1, 1), -1);
  EXPECT_STREQ(buf, "keep");
  EXPECT_EQ(vcWriteFileForVb(&h, "x"), -1);
  EXPECT_EQ(vcCloseFileForVb(&h), -1);
  // A path longer than the name field is cut to 255 bytes, never overflowing it.
  std::string longPath(400, 'a');
  EXPECT_EQ(vcOpenFileForVb(&h, longPath.c_str(), "rb"), -1);
  EXPECT_EQ(std::strlen(h.name), 255u);
}

TEST(TextFile, TrimHelpers) {
  struct Case {
    const char* in;
    const char* ltrim;
    const char* rtrim;
  } cases[] = {
      {"  \tab c \t\r\n", "ab c \t\r\n", "  \tab c"},
      {" \t \r\n", "\r\n", ""},
      {"", "", ""},
      {"x", "x", "x"},
  };
  for (const Case& c : cases) {
    std::string l = c.in, r = c.in;
    // Ltrim removes only leading spaces and tabs, so "\r\n" survives. StrongRtrim also removes
    // trailing CR and LF. Both return the new length.
    EXPECT_EQ(Ltrim(l.data()), static_cast<int>(std::strlen(c.ltrim))) << c.in;
    EXPECT_STREQ(l.c_str(), c.ltrim);
    EXPECT_EQ(StrongRtrim(r.data()), static_cast<int>(std::strlen(c.rtrim))) << c.in;
    EXPECT_STREQ(r.c_str(), c.rtrim);
  }
}
