/*
 * Tests vcChoiceQtFile_ExportToTxtFile, which writes chosen records of an open library to a text
 * or HTML file in one of three styles. ExportTest writes a scrambled library and keeps one handle
 * across the exports in a test. exportText deletes the output first, so a failed call reads back
 * empty. Its flags choose whether each answer goes under its question or into a key at the end,
 * whether comments are written, and whether a bracketed stem mark is kept. A start number numbers
 * the questions, and a negative one leaves them unnumbered.
 */
#include <string>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"
#include "gbk.h"

using namespace corvalis::testing;

namespace {

// Converts a UTF-8 literal to GBK bytes so expected engine text can be written readably in the
// source.
std::string g(const std::string& utf8) { return *pellacor::utf8ToGbk(utf8); }

class ExportTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // h_ starts at -1, so a test that never opened a library closes nothing.
    if (h_ > 0) vcChoiceQtFile_Close(h_);
  }
  void open(const std::vector<Question>& qs) {
    // Reopening within one test closes the earlier handle before lib.dat is overwritten.
    if (h_ > 0) vcChoiceQtFile_Close(h_);
    writeLibrary(dir_.file("lib.dat"), qs, true);
    h_ = vcChoiceQtFile_Open(dir_.file("lib.dat").c_str(), "rb", 1);
    ASSERT_GT(h_, 0);
  }
  std::string exportText(std::vector<int32_t> list, int answerBelow, int comment, int keepMark, int start,
                         const char* style, int* result = nullptr) {
    std::string path = dir_.file("out.txt");
    // Removing the previous output means a failed export leaves no file, and readBytes then
    // returns an empty string.
    std::remove(path.c_str());
    int r = vcChoiceQtFile_ExportToTxtFile(h_, path.c_str(), answerBelow, comment, keepMark, start, list.data(),
                                           static_cast<int>(list.size()), style);
    if (result) *result = r;
    return readBytes(path);
  }
  TempDir dir_;
  int h_ = -1;
};

// Four choices whose lengths sum to total: the first is total - 3 characters and the other three
// are one each, e.g. 69 gives 66 + 1 + 1 + 1.
std::vector<std::string> fourOfTotal(int total) { return {std::string(total - 3, 'a'), "b", "c", "d"}; }

TEST_F(ExportTest, ChoiceLayoutFollowsTotalLength) {
  open({{"S1", fourOfTotal(69), 0, "", 1, 1001, 1},
        {"S2", fourOfTotal(70), 1, "", 1, 1001, 1},
        {"S3", {std::string(96 - 4, 'a').substr(0, 92), "b", "c", "d", "e"}, 2, "", 1, 1001, 1},
        {"S4", {std::string(95, 'a'), std::string(45, 'b'), "c", "d"}, 3, "", 1, 1001, 1}});
  int r = 0;
  // answerBelow 1 puts "#letter" under each question, and start -1 leaves the stems unnumbered.
  std::string text = exportText({0, 1, 2, 3}, 1, 0, 0, -1, "opExportOri", &r);
  EXPECT_EQ(r, 1);
  const std::string a66(66, 'a'), a67(67, 'a'), a92(92, 'a');
  // A choice total of 69 (S1) keeps all four choices on one tab-separated line, while 70 (S2)
  // moves D to a second line. S3's five choices, totalling 96, split three and two and add an
  // empty line. S4, with a 95-character choice, puts each choice alone on its line with no tabs.
  EXPECT_EQ(text, "S1\r\nA)" + a66 +
                      "\tB)b\tC)c\tD)d\t\r\n#A\r\n"
                      "S2\r\nA)" +
                      a67 +
                      "\tB)b\tC)c\t\r\nD)d\t\r\n#B\r\n"
                      "S3\r\nA)" +
                      a92 +
                      "\tB)b\tC)c\t\r\nD)d\tE)e\t\r\n\r\n#C\r\n"
                      "S4\r\nA)" +
                      std::string(95, 'a') + "\r\nB)" + std::string(45, 'b') + "\r\nC)c\r\nD)d\r\n#D\r\n");
}

TEST_F(ExportTest, AnswerKeyFiveAPerLineAndMarksDropped) {
  auto qs = sampleQuestions(12);
  // A stem opening with a closed bracket mark loses it unless keepMark is set; "[No close" has no
  // "]" and is exported as written.
  qs[0].stem = "[Book 1]First";
  qs[1].stem = "[No close";
  open(qs);
  std::vector<int32_t> list;
  for (int i = 0; i < 12; ++i) list.push_back(i);
  std::string text = exportText(list, 0, 0, 0, 1, "opExportOri");
  EXPECT_EQ(text.substr(0, 32), "1. First\r\nA)a0\tB)b\tC)c\tD)d\t\r\n2. ");
  EXPECT_NE(text.find("2. [No close\r\n"), std::string::npos);
  // With answerBelow 0 the answers follow a heading line at the end, five "n.X " entries to a
  // line, each line ending CR LF.
  std::string key = "\r\n" + g("答案：-----------------------------") +
                    "\r\n\r\n1.A 2.B 3.C 4.D 5.A \r\n6.B 7.C 8.D 9.A 10.B \r\n11.C 12.D \r\n";
  EXPECT_EQ(text.substr(text.size() - key.size()), key);

  // Unnumbered (start -1), the key entries are bare letters, and keepMark 1 leaves "[Book 1]" in
  // the stem.
  text = exportText({0, 1}, 0, 0, 1, -1, "opExportOri");
  EXPECT_EQ(text.substr(0, 15), "[Book 1]First\r\n");
  EXPECT_EQ(text.substr(text.size() - 8), "\r\nA B \r\n");
  // Start 0 numbers the questions from zero.
  text = exportText({0}, 1, 0, 0, 0, "opExportOri");
  EXPECT_EQ(text.substr(0, 9), "0. First\r");
}

TEST_F(ExportTest, FillStyleAndComments) {
  open({{"He __ there.", {"go", "went", "gone", "going"}, 1, "Past tense.\nSee unit 3.\n", 1, 1001, 1},
        {"S", {"a", "b", "c", "d"}, 0, "note \t", 1, 1001, 1}});
  // The comment as stored, its line feeds as CR LF, then a line end: an imported comment's closing
  // line feed leaves an empty line; trailing blanks stay.
  EXPECT_EQ(exportText({0}, 1, 1, 0, 1, "opExportFill"),
            "1. He __ there.\r\n#went\r\nPast tense.\r\nSee unit 3.\r\n\r\n");
  EXPECT_EQ(exportText({1}, 1, 1, 0, -1, "opExportOri"), "S\r\nA)a\tB)b\tC)c\tD)d\t\r\n#A\r\nnote \t\r\n");
  // With the comment flag 0 the comment line is left out entirely.
  EXPECT_EQ(exportText({1}, 1, 0, 0, -1, "opExportOri"), "S\r\nA)a\tB)b\tC)c\tD)d\t\r\n#A\r\n");
  // In fill style with the key at the end, each entry is the answer's text, two spaces and a tab,
  // four to a line. The same record may be listed repeatedly.
  std::string text = exportText({0, 0, 0, 0, 0}, 0, 0, 0, 1, "opExportFill");
  EXPECT_NE(text.find("\r\n\r\n1.went  \t2.went  \t3.went  \t4.went  \t\r\n5.went  \t\r\n"), std::string::npos);
}

TEST_F(ExportTest, SentenceStyleFillsEveryBlank) {
  open({{"I  live __ Beijing ____ 1990.", {"in", "at"}, 0, "note", 1, 1001, 1}});
  // Sentence style writes an HTML page. Each run of underscores in the stem becomes the answer in
  // bold italic green, and runs of spaces collapse to one. The comment follows between <br> lines.
  std::string text = exportText({0}, 0, 1, 0, -1, "opExportSentence");
  const std::string fill = " <i><b><font color=\"#00a000\">in</font></b></i> ";
  EXPECT_EQ(text,
            "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Language\" content=\"zh-cn\">\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n<title>Wendril</title>\r\n"
            "<style >\r\nbody { FONT-FAMILY: \"Times New Roman\"; FONT-SIZE: 21px; }\r\n</style>\r\n</head>\r\n"
            "<body>\r\nI live <i><b><font color=\"#00a000\">in</font></b></i> Beijing <i><b><font "
            "color=\"#00a000\">in</font></b></i> 1990.\r\n<br>\r\nnote\r\n<br>\r\n</body>\r\n</html>\r\n");
  // A GBK character whose second byte is "_" (0x81 0x5F) next to a single "_" is no blank.
  std::string stem = "\x81\x5F_ x __";
  open({{stem, {"in", "at"}, 0, "", 1, 1001, 1}});
  text = exportText({0}, 1, 0, 0, -1, "opExportSentence");
  EXPECT_NE(text.find("<body>\r\n\x81\x5F_ x <i><b><font color=\"#00a000\">in</font></b></i> \r\n<br>\r\n"),
            std::string::npos);
}

TEST_F(ExportTest, FailuresAndNumbersBeyondTheLibrary) {
  open(sampleQuestions(2));
  int r = 0;
  // An empty record list returns -1 and creates no output file.
  exportText({}, 1, 0, 0, 1, "opExportOri", &r);
  EXPECT_EQ(r, -1);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("out.txt")));
  std::vector<int32_t> list{0};
  // An output path inside a folder that does not exist also gives -1.
  EXPECT_EQ(vcChoiceQtFile_ExportToTxtFile(h_, dir_.file("no/such/dir.txt").c_str(), 1, 0, 0, 1, list.data(), 1,
                                           "opExportOri"),
            -1);
  // No stale record for a number past the end: it is skipped, and the numbering goes on unbroken.
  std::string text = exportText({1, 50, 0}, 0, 0, 0, 1, "opExportOri");
  EXPECT_EQ(text.substr(0, 17), "1. Question 1\r\nA)");
  EXPECT_NE(text.find("2. Question 0\r\n"), std::string::npos);
  EXPECT_EQ(text.find("3. "), std::string::npos);
  // The key skips 50 too: record 1's answer B, then record 0's A.
  EXPECT_EQ(text.substr(text.size() - 12), "\r\n1.B 2.A \r\n");
}

}  // namespace
