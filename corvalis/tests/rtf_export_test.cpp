// The word-frequency rich-text export, checked byte for byte.
#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

namespace {

// The fixed RTF prologue that every export begins with: font table, one-colour table, the two
// line-break character sets and a paragraph set to font f3 at 24 half-points. Each test compares
// the first kHeader.size() bytes of its output against it, so any change to the writer's prologue
// must be copied here byte for byte.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg936\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 "
    "Symbol;}"
    "{\\f2\\fnil\\fprq2\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f3\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
    "{\\f4\\fnil \\'cb\\'ce\\'cc\\'e5;}{\\f5\\fnil\\fprq2\\fcharset2 Mirabeth Phonetic Plain;}"
    "{\\f6\\fswiss\\fprq2\\fcharset0 Lucida Sans Unicode;}}\n"
    "{\\colortbl\\red0\\green0\\blue0;}\n"
    "\\deflang1033\\horzdoc{\\*\\fchars "
    "!),.:\\'3b?\\}]\\'a1\\'a2\\'a1\\'a3\\'a1\\'a4\\'a1\\'a5\\'a1\\'a6\\'a1\\'a7\\'a1\\'a8"
    "\\'a1\\'a9\\'a1\\'aa\\'a1\\'ab\\'a1\\'ac\\'a1\\'ad\\'a1\\'af\\'a1\\'b1\\'a1\\'b3\\'a1\\'b5\\'a1\\'b7\\'a1\\'b9\\'"
    "a1\\'bb"
    "\\'a1\\'bd\\'a1\\'bf\\'a1\\'c3\\'a3\\'a1\\'a3\\'a2\\'a3\\'a7\\'a3\\'a9\\'a3\\'ac\\'a3\\'ae\\'a3\\'ba\\'a3\\'bb\\'"
    "a3\\'bf"
    "\\'a3\\'dd\\'a3\\'e0}{\\*\\lchars "
    "([\\{\\'a1\\'ae\\'a1\\'b0\\'a1\\'b2\\'a1\\'b4\\'a1\\'b6\\'a1\\'b8\\'a1\\'ba\\'a1\\'bc"
    "\\'a1\\'be\\'a3\\'a8\\'a3\\'db\\'a3\\'fb\\'a3\\'ae\\'a1\\'a4}"
    "\\pard\\nowwrap\\nooverflow\\plain\\lang2052\\f3\\fs24 \n";

// One word's four lines in the transfer file. All four are kept as text, so a count or phonetic
// code reaches the exporter exactly as written.
struct Group {
  std::string word, count, phonetic, meaning;
};

// Builds the source file the exporter reads: a group-count line, then four CRLF-ended lines per
// group. A non-negative n replaces the real count, so a file can claim more groups than it holds.
// For example, two groups with n = 3 give "3\r\n" followed by eight lines.
std::string transferFile(const std::vector<Group>& groups, int n = -1) {
  std::string text = std::to_string(n < 0 ? groups.size() : n) + "\r\n";
  for (const Group& g : groups) text += g.word + "\r\n" + g.count + "\r\n" + g.phonetic + "\r\n" + g.meaning + "\r\n";
  return text;
}

// Exports the groups and returns the rows between the header and the closing brace.
std::string exportRows(const std::vector<Group>& groups, int meaning = 1, int phonetic = 1, int count = 1,
                       const char* marker = "") {
  // Each call gets its own temporary directory, so no case can read another case's output.
  TempDir dir;
  writeBytes(dir.file("tmpwordfreq2.txt"), transferFile(groups));
  int r = vcExportWordFreqRtf(dir.file("tmpwordfreq2.txt").c_str(), dir.file("out.rtf").c_str(), meaning, phonetic,
                              count, marker);
  // A successful export returns the number of rows written, one per group.
  EXPECT_EQ(r, static_cast<int>(groups.size()));
  std::string doc = readBytes(dir.file("out.rtf"));
  EXPECT_EQ(doc.substr(0, kHeader.size()), kHeader);
  EXPECT_EQ(doc.back(), '}');
  // Drops the header and the single closing brace so that callers compare rows only. An export
  // with no rows, kHeader + "}", gives back an empty string.
  return doc.substr(kHeader.size(), doc.size() - kHeader.size() - 1);
}

// This is the row prefix when the count flag is 0. With the count on, the digits follow the tab,
// as in "\par  \t2".
const std::string kNoCount = "\\par  \t";  // blank marker, tab, no count
// The tab here separates the count field from the bold word in font f4, size 21 half-points.
const std::string kPlainWord = "\t\\plain\\f4\\fs21\\b ";
// Written before the meaning even when the meaning flag is 0, so every row ends with this switch
// and then CRLF.
const std::string kMeaningFont = "\\plain\\lang2052\\f3\\fs21 ";
// Written only when the phonetic flag is set. The code follows it, then " \tab ".
const std::string kPhoneticFont = "\\plain\\f6\\fs21 ";

// Both rows use every flag. "abandon" gets two padding tabs and "zyx" three, and the document ends
// in a bare "}" with no line end.
TEST(RtfExport, WholeDocument) {
  TempDir dir;
  writeBytes(dir.file("src.txt"),
             transferFile({{"abandon", "2", "[2'b9nd2n]", "v. \xb7\xc5\xc6\xfa"}, {"zyx", "1", "[]", "?"}}));
  ASSERT_EQ(vcExportWordFreqRtf(dir.file("src.txt").c_str(), dir.file("out.rtf").c_str(), 1, 1, 1, ""), 2);
  EXPECT_EQ(
      readBytes(dir.file("out.rtf")),
      kHeader +
          "\\par  \t2\t\\plain\\f4\\fs21\\b abandon\\tab \\tab \\plain\\f6\\fs21 [\\u601?'b\\u230?nd\\u601?n] \\tab "
          "\\plain\\lang2052\\f3\\fs21 v. \\'b7\\'c5\\'c6\\'fa\r\n"
          "\\par  \t1\t\\plain\\f4\\fs21\\b zyx\\tab \\tab \\tab \\plain\\f6\\fs21 [] \\tab "
          "\\plain\\lang2052\\f3\\fs21 ?\r\n"
          "}");
}

// Words of 1–5 bytes are padded with three tabs, 6–13 with two, 14–21 with one, and 22 or more
// with a single space. Each boundary is tested on both sides.
TEST(RtfExport, PaddingByWordLength) {
  const std::vector<std::pair<size_t, std::string>> cases = {
      {1, "\\tab \\tab \\tab "},
      {5, "\\tab \\tab \\tab "},
      {6, "\\tab \\tab "},
      {13, "\\tab \\tab "},
      {14, "\\tab "},
      {21, "\\tab "},
      {22, " "},
      {60, " "},
  };
  for (const auto& [length, pad] : cases) {
    std::string word(length, 'w');
    // With every flag 0, only the padding varies between cases. The count "3" and the empty
    // phonetic and meaning lines never appear.
    EXPECT_EQ(exportRows({{word, "3", "", ""}}, 0, 0, 0), kNoCount + kPlainWord + word + pad + kMeaningFont + "\r\n")
        << length;
  }
}

TEST(RtfExport, PhoneticCodeToUnicode) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/2", "e\\u601?"},
      {"/", "\\u603?"},
      {"/e", "\\u603?e"},
      {"0:", "\\u596?:"},
      {"0", "\\u594?"},
      {"b0i", "b\\u596?\\u618?"},  // boy: ɔɪ, not ɒɪ
      {"1:", "\\u593?:"},
      {"a:", "\\u593?:"},
      {"1", "a"},
      {"a", "a"},
      {"2:", "\\u604?:"},
      {"2", "\\u601?"},
      {"3456789X", "\\u652?\\u952?\\u240?\\u643?\\u658?\\u331?\\u230?\\u716?"},
      {"i:", "i:"},
      {"i", "\\u618?"},
      {"u:", "u:"},
      {"u", "\\u650?"},
      {"[k'b,.]", "[k'b,.]"},
      {"{\\}", "\\{\\\\\\}"},  // the document's braces stay balanced
  };
  // Only the phonetic flag is on. The four-byte "word" always takes three padding tabs.
  for (const auto& [code, unicode] : cases)
    EXPECT_EQ(
        exportRows({{"word", "1", code, ""}}, 0, 1, 0),
        kNoCount + kPlainWord + "word\\tab \\tab \\tab " + kPhoneticFont + unicode + " \\tab " + kMeaningFont + "\r\n")
        << code;
}

// Bytes above 0x7F become \'hh in lower-case hex. A tab becomes "\tab " and backslash and braces
// are escaped, so the meaning can never close an RTF group.
TEST(RtfExport, MeaningEscapes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"v. \xb7\xc5\xc6\xfa", "v. \\'b7\\'c5\\'c6\\'fa"},
      {"a\tb\\c{d}e", "a\\tab b\\\\c\\{d\\}e"},
  };
  for (const auto& [meaning, escaped] : cases)
    EXPECT_EQ(exportRows({{"w", "1", "", meaning}}, 1, 0, 0),
              kNoCount + kPlainWord + "w\\tab \\tab \\tab " + kMeaningFont + escaped + "\r\n");
}

// A word line starting with '*' loses the star. With no caller marker the star itself is the
// marker; with a marker given, starred words get a blank and the others get the marker. A null
// marker acts like an empty one.
TEST(RtfExport, MarkersAndFlags) {
  const std::vector<std::tuple<std::string, const char*, std::string, std::string>> cases = {
      // word line, caller's marker, marker written, word written
      {"star", "", " ", "star"},   {"star", "#", "#", "star"},     {"*star", "", "*", "star"},
      {"*star", "#", " ", "star"}, {"star", nullptr, " ", "star"},
  };
  for (const auto& [line, marker, mark, word] : cases)
    EXPECT_EQ(exportRows({{line, "4", "[s]", "m"}}, 0, 0, 0, marker),
              "\\par " + mark + "\t" + kPlainWord + word + "\\tab \\tab \\tab " + kMeaningFont + "\r\n")
        << line;
  // Counts and meanings only when wanted; a brace in a word stays escaped.
  EXPECT_EQ(exportRows({{"a{b}", "12", "[s]", "mean"}}, 1, 0, 1),
            "\\par  \t12" + kPlainWord + "a\\{b\\}\\tab \\tab \\tab " + kMeaningFont + "mean\r\n");
}

TEST(RtfExport, LongLinesShortFilesAndFailures) {
  TempDir dir;
  const std::string src = dir.file("src.txt"), dst = dir.file("out.rtf");
  // A line is kept to 297 bytes and the rest of it dropped, so the groups stay in step.
  std::string longMeaning(400, '\xb7');
  // The meaning line is 400 bytes of the same high byte, so every kept byte escapes to the same
  // four characters.
  writeBytes(src, transferFile({{"one", "1", "", longMeaning}, {"two", "2", "", "m"}}));
  ASSERT_EQ(vcExportWordFreqRtf(src.c_str(), dst.c_str(), 1, 0, 1, ""), 2);
  std::string doc = readBytes(dst);
  std::string escaped;
  for (int i = 0; i < 297; ++i) escaped += "\\'b7";
  // The 297th escape must be followed directly by the row end and the "two" row. This proves the
  // dropped remainder was not read as the next group's lines.
  EXPECT_NE(doc.find(kMeaningFont + escaped + "\r\n\\par  \t2" + kPlainWord + "two"), std::string::npos);

  // The file ends inside the third group: two rows.
  writeBytes(src, transferFile({{"aa", "1", "", ""}, {"bb", "1", "", ""}}, 3) + "third\r\n1\r\n");
  // The count line says 3, but the third group breaks off after two lines. Only complete groups
  // become rows.
  EXPECT_EQ(vcExportWordFreqRtf(src.c_str(), dst.c_str(), 1, 1, 1, ""), 2);
  EXPECT_EQ(readBytes(dst).find("third"), std::string::npos);
  writeBytes(src, "not a number\r\n");
  EXPECT_EQ(vcExportWordFreqRtf(src.c_str(), dst.c_str(), 1, 1, 1, ""), 0);
  // An unreadable count still produces a document, with zero rows and nothing but the prologue and
  // closing brace.
  EXPECT_EQ(readBytes(dst), kHeader + "}");

  // A missing source writes nothing; a target that cannot be created is -1 and leaves no file.
  EXPECT_EQ(vcExportWordFreqRtf(dir.file("none.txt").c_str(), dir.file("new.rtf").c_str(), 1, 1, 1, ""), -1);
  // The failed call must not create the target file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("new.rtf")));
  EXPECT_EQ(vcExportWordFreqRtf(src.c_str(), dir.file("no/such/dir.rtf").c_str(), 1, 1, 1, ""), -1);
  // Null source and null target paths both give -1.
  EXPECT_EQ(vcExportWordFreqRtf(nullptr, dst.c_str(), 1, 1, 1, ""), -1);
  EXPECT_EQ(vcExportWordFreqRtf(src.c_str(), nullptr, 1, 1, 1, ""), -1);
  // No temporary file is left behind.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
  // Sorted because directory_iterator yields entries in no set order. Only the two files this test
  // wrote may remain after every call above.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"out.rtf", "src.txt"}));
}

}  // namespace
