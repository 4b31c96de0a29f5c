/*
 * Tests the engine's text handling: importing question text into a book, checking text before
 * import and joining a separate answer section onto its questions. ImportTest writes each input
 * into its TempDir, imports into book.imp and reads that file back as raw ChoiceQtRecord structs
 * with no unscrambling. vcChoiceQtFile_IsValidQtTxtFile is compared with validateQuestionText,
 * whose structured fault, line and text() must agree with the exported message. An import result
 * packs the stored count in its low 16 bits and the duplicate count above them.
 */
#include <string>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"
#include "gbk.h"
#include "qtlib/text_validation.h"

using namespace corvalis;
using namespace corvalis::testing;

namespace {

std::string g(const std::string& utf8) { return *pellacor::utf8ToGbk(utf8); }

class ImportTest : public ::testing::Test {
 protected:
  std::string txt(const std::string& bytes, const std::string& name = "q.txt") {
    writeBytes(dir_.file(name), bytes);
    return dir_.file(name);
  }
  // A null report skips the duplicate check, and recreate 1 starts the book empty before this
  // import.
  int import(const std::string& bytes, const char* mark = "", const char* report = nullptr, int recreate = 0) {
    return vcChoiceQtFile_AddQtTextFile(book().c_str(), txt(bytes).c_str(), recreate, mark, report);
  }
  std::string book() const { return dir_.file("book.imp"); }
  // Splits the book into whole records; integer division drops any trailing partial record.
  std::vector<ChoiceQtRecord> records() {
    std::string bytes = readBytes(book());
    std::vector<ChoiceQtRecord> rs(bytes.size() / kRecordSize);
    if (!rs.empty()) std::memcpy(rs.data(), bytes.data(), rs.size() * kRecordSize);
    return rs;
  }
  // Validator result and message.
  std::pair<int, std::string> validate(const std::string& bytes, int apart = 0) {
    // The buffer starts as "untouched" so a case can show that a passing check writes no message.
    char msg[2000] = "untouched";
    int r = vcChoiceQtFile_IsValidQtTxtFile(txt(bytes).c_str(), msg, sizeof msg, apart);
    return {r, msg};
  }
  TempDir dir_;
};

// Two valid questions mixing CR LF and LF endings, "1." and "2)" numbering, and upper- and
// lower-case answer letters.
const std::string kGood =
    "1. He ___ there yesterday.\r\nA. go  B. went\r\nC. gone D. going\r\n#B\r\n"
    "2) She ___ tea.\nA) like\nB) likes\nC) liking\nD) liked\n# b\n";

TEST_F(ImportTest, ImportsQuestionsWithKeywordsAndComments) {
  std::string text =
      "Some heading that is ignored\r\n"
      "12.$ The words of the stem\r\n"
      "and its continuation\r\n"
      "A. canB.could C. can't\r\n"
      "D) one | two E) x\r\n"
      "KNO* 05012\r\n"
      "DGR 7\r\n"
      "CLS g\r\n"
      "CMT-first note.\r\n"
      "#a\r\n"
      "Text after the answer\r\n"
      "cmt /*\r\n"
      "  1. raw line, not a question " +
      g("，") +
      "\r\n"
      "*/\r\n"
      "$ second\r\nA.1 B.2 C.3 D.4\r\nKNO 03012\r\n# D\r\n"
      "3 third lacks its answer\r\nA.1 B.2 C.3 D.4\r\n";
  // Only two questions are stored because the third has no answer line; the mark "Src" is put
  // before each stem in brackets.
  EXPECT_EQ(import(text, "Src"), 2);
  auto rs = records();
  ASSERT_EQ(rs.size(), 2u);
  // The "12.$ " prefix is removed and the stem's lines are joined with no space between them.
  EXPECT_STREQ(rs[0].stem, "[Src]The words of the stemand its continuation");
  // "canB.could" stays one choice because no space precedes "B.", while the space before "C."
  // splits; "|" becomes a space.
  EXPECT_STREQ(rs[0].choices[0], "canB.could");
  EXPECT_STREQ(rs[0].choices[1], "can't");
  EXPECT_STREQ(rs[0].choices[2], "one   two");
  EXPECT_STREQ(rs[0].choices[3], "x");
  EXPECT_EQ(rs[0].choiceCount, 4);
  EXPECT_EQ(rs[0].answer, 0);
  // The "*" on the KNO line adds kTypicalBit to code 5012, DGR gives difficulty 7, and the class
  // must come out as (7 - 1) / 3 + 7 = 9.
  EXPECT_EQ(static_cast<uint32_t>(rs[0].grammarCode), 5012u | kTypicalBit);
  EXPECT_EQ(rs[0].difficulty, 7);
  EXPECT_EQ(rs[0].qtClass, (7 - 1) / 3 + 7);
  EXPECT_EQ(std::string(rs[0].comment),
            "first note.Text after the answer\n1. raw line, not a question " + g("，") + "\n");
  EXPECT_STREQ(rs[1].stem, "[Src]second");
  EXPECT_EQ(rs[1].answer, 3);
  // A KNO code without "*" is stored as written, and with no DGR line difficulty and class both
  // stay 1.
  EXPECT_EQ(rs[1].grammarCode, 3012);
  EXPECT_EQ(rs[1].difficulty, 1);
  EXPECT_EQ(rs[1].qtClass, 1);
}

TEST_F(ImportTest, ChoiceCountIsFixedByTheAnswerLine) {
  // A choice line after the answer goes into the next free slot, but the question keeps the
  // choices it had when its answer was read; the sixth choice has no slot at all.
  std::string text = "1. q\nA.a B.b C.c D.d\n#B\nE.late\nA.sixth\n2. r\nA.a B.b C.c D.d E.e\n#A\nA.sixth\n";
  // The validator also counts both questions as whole.
  EXPECT_EQ(validate(text).first, 2);
  EXPECT_EQ(import(text), 2);
  auto rs = records();
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs[0].choiceCount, 4);
  EXPECT_STREQ(rs[0].choices[3], "d");
  EXPECT_STREQ(rs[0].choices[4], "late");
  EXPECT_EQ(rs[0].answer, 1);
  // The second question's answer line follows five choices, so its count is 5, and its later
  // "A.sixth" does not become a comment.
  EXPECT_EQ(rs[1].choiceCount, 5);
  EXPECT_STREQ(rs[1].choices[0], "a");
  EXPECT_STREQ(rs[1].choices[4], "e");
  EXPECT_STREQ(rs[1].comment, "");
}

TEST_F(ImportTest, FullWidthPunctuationIsReplaced) {
  // Full-width point, full-width low line, full-width comma; "＃Ａ" is not an answer line.
  std::string text = g("1．He ＿ there，really\r\nA．a B)b C)c D)d\r\n＃Ａ\r\n#C\r\n");
  EXPECT_EQ(import(text), 1);
  auto rs = records();
  ASSERT_EQ(rs.size(), 1u);
  // The full-width point, low line and comma become ".", "__" and ",". The full-width number sign
  // becomes "#" but its letter stays full-width, so that line joins the stem instead of being an
  // answer.
  EXPECT_EQ(std::string(rs[0].stem), "He __ there,really#" + g("Ａ"));
  EXPECT_EQ(rs[0].answer, 2);
}

TEST_F(ImportTest, DuplicatesGoToTheReport) {
  std::string report = dir_.file("report.txt");
  std::string one = "1. [Old] The cat sat.\nA) a\nB) b\nC) c\nD) d\n#A\nCMT-note\n";
  // The second copy counts as a duplicate: one stored and one in the high half. The duplicate is
  // written to the report in the exporter's layout.
  EXPECT_EQ(import(one + one, "", report.c_str()), 65536 + 1);
  EXPECT_EQ(readBytes(report), "1. [Old] The cat sat.\r\nA)a\tB)b\tC)c\tD)d\t\r\n#A\r\nnote\r\n");
  // The same book again under another mark: the bracketed mark is not compared.
  EXPECT_EQ(import(kGood, "A"), 2);
  // Both questions match those just stored under mark A, so none is stored and two are reported.
  EXPECT_EQ(import(kGood, "B", report.c_str()), 2 * 65536);
  EXPECT_EQ(records().size(), 3u);
  // Without the check everything is stored; recreating starts the book afresh.
  EXPECT_EQ(import(kGood, "B"), 2);
  EXPECT_EQ(records().size(), 5u);
  // recreate 1 leaves only this import's two records in the book.
  EXPECT_EQ(import(kGood, "", nullptr, 1), 2);
  EXPECT_EQ(records().size(), 2u);
}

TEST_F(ImportTest, ValidatorFindsTheFirstProblem) {
  // One validator input: whether a separate answer section is expected, the exported result, the
  // structured fault and line, and how the message must begin.
  struct Case {
    std::string text;
    int apart;
    int result;
    TextFault fault;
    int line;
    std::string message;  // expected start of the message
  } cases[] = {
      {kGood, 0, 2, TextFault::None, 0, "untouched"},
      {kGood + "3. last\nA.a\n", 0, 2, TextFault::None, 0, "untouched"},  // the last question is not checked
      {"1. q\nA.a B.b C.c D.d\n2. q2\n", 0, -1, TextFault::MissingAnswer, 3,
       g("在第3行附近:\r\n以下这个题目格式有问题，找不到题目的答案。")},
      {"\n1. q\nA.a B.b C.c\n#A\n", 0, -1, TextFault::TooFewChoices, 4,
       g("在第4行附近:\r\n以下这个题目有问题，答案前面的选项还不够4个。")},
      {"1. q\nA.a B.b C.c D.d\n#A\n#B\n", 0, -1, TextFault::SecondAnswer, 4,
       g("在第4行附近:\r\n以下这个题目有问题，答案出现了两次。")},
      {"1. q\nA.a B.b C.c D.d\n#F\n", 0, -1, TextFault::BadLetter, 3,
       g("在第3行附近:\r\n以下这个题目有问题，答案不是 A - E 之一。")},
      {"1. q\nA.a B.bC.c D.d\n#A\n", 0, -1, TextFault::TooFewChoices, 3,
       g("在第3行附近:\r\n以下这个题目有问题，答案前面的选项还不够4个。")},
      {"1. q\nA.a B.b C.c\nD.d E.e\nA.f\n#A\n2. r\n", 0, -1, TextFault::ChoiceCount, 6,
       g("在第6行附近:\r\n以下这个题目格式有问题，选项不够或者太多了")},
      {"1. q\nA.a B.b C.c D.d\nKNO 01001\n2. r\nA.a B.b C.c D.d\n@@@@\n1.A 2.B\n", 1, -1, TextFault::StrayText, 3,
       g("在第3行附近:\r\n以下这个题目有问题，在选项后面多了些没用的东西。")},
      {"1. q\nA.a B.b C.c D.d\n", 1, -1, TextFault::NoAnswerSection, 0,
       g("没有找到答案部分。必须有一行单独的“@@@@”以标记题目部分结束，答案部分开始。\r\n")},
      {"1. q\nA.a B.b C.c D.d\n@@@@\nanything\n", 1, 0, TextFault::None, 0, "untouched"},
  };
  // Each case runs through the exported call and through validateQuestionText on the same text.
  for (const Case& c : cases) {
    auto [r, msg] = validate(c.text, c.apart);
    EXPECT_EQ(r, c.result) << c.text;
    EXPECT_EQ(msg.substr(0, c.message.size()), c.message) << c.text;
    // The exported message is the structured result's text, with its fault and line.
    const TextValidation v = validateQuestionText(c.text, c.apart != 0);
    EXPECT_EQ(v.fault, c.fault) << c.text;
    EXPECT_EQ(v.line, c.line) << c.text;
    if (c.fault == TextFault::None) {
      // On success the structured answer count equals the exported result: 2 for kGood, 0 for the
      // separate-section case.
      EXPECT_EQ(v.answers, c.result) << c.text;
    } else {
      EXPECT_EQ(v.text(), msg) << c.text;
    }
  }
  // The message ends with the question's first line as written.
  auto [r, msg] = validate(g("  1．  q one  \nA.a\n#A\n"));
  // The tail keeps the question's first line with its full-width point and inner blanks, trimmed
  // of leading and trailing blanks.
  const std::string tail = g("出错题目：\r\n\r\n1．  q one");
  EXPECT_EQ(r, -1);
  ASSERT_GT(msg.size(), tail.size());
  EXPECT_EQ(msg.substr(msg.size() - tail.size()), tail);
  // A message that does not fit the buffer: -1 and an empty string, nothing past the capacity.
  char small[20];
  std::memset(small, 'x', sizeof small);
  EXPECT_EQ(vcChoiceQtFile_IsValidQtTxtFile(txt("1. q\nA.a\n#A\n").c_str(), small, 10, 0), -1);
  EXPECT_EQ(small[0], '\0');
  EXPECT_EQ(small[10], 'x');
  char keep[8] = "keep";
  // A file that cannot be opened gives -1 and leaves the caller's buffer as it was.
  EXPECT_EQ(vcChoiceQtFile_IsValidQtTxtFile(dir_.file("missing.txt").c_str(), keep, sizeof keep, 0), -1);
  EXPECT_STREQ(keep, "keep");
}

TEST_F(ImportTest, ConverterJoinsAnswersToQuestions) {
  std::string src = txt("heading\n1. one\nA.a B.b\nC.c D.d\n2) two\nA.a B.b C.c D.d\n@@@@\n1.B 2) c\n", "src.txt");
  char msg[2000] = "";
  std::string dst = dir_.file("dst.txt");
  // The converter drops the heading and copies each question's lines as CR LF. It adds an empty
  // line and "#letter" and returns the number of questions joined. Answers may read "1.B" or "2)
  // c", and the letter's case is kept.
  EXPECT_EQ(vcChoiceQtFile_ConvertQtAnswerFile(src.c_str(), dst.c_str(), msg, sizeof msg), 2);
  EXPECT_EQ(readBytes(dst), "1. one\r\nA.a B.b\r\nC.c D.d\r\n\r\n#B\r\n2) two\r\nA.a B.b C.c D.d\r\n\r\n#c\r\n");
  EXPECT_EQ(vcChoiceQtFile_AddQtTextFile(book().c_str(), dst.c_str(), 0, "", nullptr), 2);

  src = txt("6. six\nA.a B.b C.c D.d\n7. seven\nA.a B.b C.c D.d\n@@@@\n6.A 7.B8.C\n", "src.txt");
  // "7.B8.C" gives question 7 no usable answer, so the result is 0, the message names question 7
  // and dst holds only question 6.
  EXPECT_EQ(vcChoiceQtFile_ConvertQtAnswerFile(src.c_str(), dst.c_str(), msg, sizeof msg), 0);
  EXPECT_EQ(std::string(msg).rfind(g("第7题找不到答案。"), 0), 0u);
  EXPECT_EQ(readBytes(dst), "6. six\r\nA.a B.b C.c D.d\r\n\r\n#A\r\n");
  char small[30];
  // A 30-byte buffer cannot hold that message, so the call returns -1 with an empty string.
  EXPECT_EQ(vcChoiceQtFile_ConvertQtAnswerFile(src.c_str(), dst.c_str(), small, sizeof small), -1);
  EXPECT_EQ(small[0], '\0');
  // A source that cannot be opened returns -1.
  EXPECT_EQ(vcChoiceQtFile_ConvertQtAnswerFile(dir_.file("none").c_str(), dst.c_str(), msg, sizeof msg), -1);
}

// Files that once could hang or crash a reader: each is read to its end, nothing more.
TEST_F(ImportTest, HostileFilesAreReadSafely) {
  std::string garbage;
  // 70000 bytes from a fixed formula, so this input is the same on every run.
  for (int i = 0; i < 70000; ++i) garbage += static_cast<char>((i * 7919 + i / 13) & 0xff);
  // A stem far longer than the record's stem field, which the last check shows is cut.
  const std::string longLine = "1. " + std::string(100000, 'w') + "\nA.a B.b C.c D.d\n#A\n";
  struct Case {
    std::string name, text;
    // The import result expected for this input, or -2 where the stored count is not checked.
    int stored;
  } cases[] = {
      {"empty", "", 0},
      {"garbage", garbage, -2},
      {"long line", longLine, 1},
      {"lone CR", "1. q\rA.a B.b C.c D.d\r#A\r", 0},
      {"lead byte at line end", "1. q\xA3\nA.a B.b C.c D.\xA3\n#A\xA3\n#A\n", 1},
      {"unclosed comment", "1. q\nA.a B.b C.c D.d\n#A\nCMT /*\n2. q\nA.a\n#B\n", 1},
      {"only a lead byte", "\xA3", 0},
  };
  for (const Case& c : cases) {
    char msg[2000];
    // Only that no call fails worse than -1 is required of the validator and converter.
    for (int apart = 0; apart < 2; ++apart)
      EXPECT_GE(vcChoiceQtFile_IsValidQtTxtFile(txt(c.text).c_str(), msg, sizeof msg, apart), -1) << c.name;
    EXPECT_GE(vcChoiceQtFile_ConvertQtAnswerFile(txt(c.text).c_str(), dir_.file("c.txt").c_str(), msg, sizeof msg), -1);
    int r = import(c.text, "", dir_.file("rep.txt").c_str(), 1);
    if (c.stored >= 0) {
      EXPECT_EQ(r, c.stored) << c.name;
    }
    // Whatever was stored, the book holds exactly as many records as the result's low 16 bits say.
    EXPECT_EQ(records().size() * 1u, static_cast<size_t>(r & 0xffff)) << c.name;
  }
  import(longLine, "", nullptr, 1);
  // The 100000-character stem is stored cut to 510 bytes.
  EXPECT_EQ(std::strlen(records()[0].stem), 510u);
}

TEST_F(ImportTest, UnopenableFilesFail) {
  EXPECT_EQ(vcChoiceQtFile_AddQtTextFile(book().c_str(), dir_.file("none.txt").c_str(), 0, "", nullptr), -1);
  // A book path inside a folder that does not exist also fails with -1.
  EXPECT_EQ(vcChoiceQtFile_AddQtTextFile(dir_.file("no/dir/book.imp").c_str(), txt(kGood).c_str(), 0, "", nullptr), -1);
}

}  // namespace

namespace {

// Inputs kept from fuzzing (and the seeds): each must be read through without harm.
TEST(ImportFuzzCases, KeptInputsAreReadSafely) {
  TempDir dir;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(CORVALIS_TEST_DATA) + "/import")) {
    const std::string path = entry.path().string();
    char msg[2000];
    for (int apart = 0; apart < 2; ++apart)
      EXPECT_GE(vcChoiceQtFile_IsValidQtTxtFile(path.c_str(), msg, sizeof msg, apart), -1);
    EXPECT_GE(vcChoiceQtFile_ConvertQtAnswerFile(path.c_str(), dir.file("c.txt").c_str(), msg, sizeof msg), -1);
    // Each kept file is imported afresh with mark "M" and a report; the book's size must then be
    // the low 16-bit count times kRecordSize.
    int r = vcChoiceQtFile_AddQtTextFile(dir.file("b.imp").c_str(), path.c_str(), 1, "M", dir.file("r.txt").c_str());
    EXPECT_GE(r, 0) << path;
    EXPECT_EQ(readBytes(dir.file("b.imp")).size(), static_cast<size_t>(r & 0xffff) * kRecordSize) << path;
    ++files;
  }
  // At least one file must have been read, so an empty or missing data folder cannot pass
  // unnoticed.
  EXPECT_GT(files, 0);
}

}  // namespace
