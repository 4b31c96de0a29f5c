/*
 * Checks the HTML page built in memory from an open library. It covers the exact markup for an
 * empty list and for one question, which icons each flag adds, colours from recorded answers, list
 * numbers outside the library, pages that do not fit the buffer, the size of the largest block,
 * and answer position after shuffling. It also checks sentence generation, which fills blanks from
 * a choice. The product mode is global and changes the title, so the fixture sets mode 5 both
 * before and after each test. page() calls with every icon on and returns the text up to the first
 * zero byte.
 */
#include <string>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"
#include "gbk.h"

using namespace corvalis::testing;

namespace {

// Converts a UTF-8 literal to the GBK bytes the page is written in. The result is dereferenced, so
// the conversion must succeed.
std::string g(const std::string& utf8) { return *pellacor::utf8ToGbk(utf8); }

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { vcSetProductMode(5); }
  void TearDown() override {
    if (h_ > 0) vcChoiceQtFile_Close(h_);
    vcSetProductMode(5);
  }
  void open(const std::vector<Question>& qs) {
    writeLibrary(dir_.file("lib.dat"), qs, true);
    h_ = vcChoiceQtFile_Open(dir_.file("lib.dat").c_str(), "rb", 1);
    ASSERT_GT(h_, 0);
  }
  // The program's page call with every icon switched on.
  std::string page(const std::vector<int32_t>* list, const int32_t* recorded = nullptr, int* result = nullptr) {
    // Prefilling with 'x' means the returned c_str shows where the call put its terminator.
    std::string buf(1 << 20, 'x');
    int r = vcChoiceQtFile_MakeHtmlInMemEx(h_, buf.data(), 0, 0, "1.gif", list ? list->data() : nullptr, 0, 1, 1, 1, 1,
                                           recorded, static_cast<int>(buf.size()));
    if (result) *result = r;
    return buf.c_str();
  }
  TempDir dir_;
  int h_ = -1;
};

const std::string kHead =
    "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n";

TEST_F(RenderTest, EmptyListGivesHeadAndBodyOnly) {
  open(sampleQuestions(2));
  int r = -2;
  // A list holds a count followed by that many record numbers; {0} asks for no blocks, and the
  // result is 0.
  std::vector<int32_t> list{0};
  EXPECT_EQ(page(&list, nullptr, &r),
            kHead + g("<title>Korvane英语语法练习</title>\r\n") + "</head>\r\n<body >\r\n</body>\r\n</html>\r\n");
  EXPECT_EQ(r, 0);

  // Mode 6 changes both the title and the body tag; 400 bytes are enough for that page.
  vcSetProductMode(6);
  char buf[400];
  EXPECT_EQ(vcChoiceQtFile_MakeHtmlInMemEx(h_, buf, 0, 0, nullptr, list.data(), 0, 0, 0, 0, 0, nullptr, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), kHead + "<title>Quenmoor</title>\r\n</head>\r\n<body '>\r\n</body>\r\n</html>\r\n");
}

// The whole block of one unanswered question, written out from the page format by hand.
TEST_F(RenderTest, BlockMarkupIsExact) {
  Question q{"He ___ there.", {"go", "went", "gone", "going"}, 1, "", 1, 5012, 1};
  open({sampleQuestions(1)[0], q});
  // Count 1, record 1. The block's number 1 comes from the list, and "1-1000" names record 1;
  // answer 1 shows as B in the anchor name "B-1", and grammar code 5012 as "05-012".
  std::vector<int32_t> list{1, 1};
  int r = 0;
  std::string html = page(&list, nullptr, &r);
  EXPECT_EQ(r, 1);
  std::string block =
      "<img border='0' width='14' height='21'  src= ' ' id='Degree1' name='1-1000' style='cursor:hand'>\r\n"
      "<a id=\"Problem1\">1. He ___ there.</a><br>\r\n"
      "<table border='0'  id=\"table1\">\r\n"
      "<tr>\r\n"
      "<td width=16><img border='0' width='15' height='15'  src= '' id='RW1' style='visibility:hidden'> </td>\r\n"
      "<td width=30 align=center style=\"color: #000; margin: 0\"><input type=radio name=radio1 value=A></td>\r\n"
      "<td id=\"Choice1-0\">A) go</td>\r\n"
      "</tr>\r\n"
      "<tr>\r\n<td width=16> </td>\r\n"
      "<td width=30 align=center style=\"color: #000; margin: 0\"><input type=radio name=radio1 value=B></td>\r\n"
      "<td id=\"Choice1-1\">B) went</td>\r\n</tr>\r\n"
      "<tr>\r\n<td width=16> </td>\r\n"
      "<td width=30 align=center style=\"color: #000; margin: 0\"><input type=radio name=radio1 value=C></td>\r\n"
      "<td id=\"Choice1-2\">C) gone</td>\r\n</tr>\r\n"
      "<tr>\r\n<td width=16> </td>\r\n"
      "<td width=30 align=center style=\"color: #000; margin: 0\"><input type=radio name=radio1 value=D></td>\r\n"
      "<td id=\"Choice1-3\">D) going</td>\r\n</tr>\r\n"
      "<tr>\r\n<td width=10> </td>\r\n<td width=30></td>\r\n<td>" +
      g("<img title='看答案' id = \"ShowAnswer1-1\" style= \"cursor:hand\" border=\"0\" src=\"showanswer.gif\" "
        "width=\"16\" height=\"16\">&nbsp;"
        "<img title='本题相应语法知识' id = \"GrmLnk1_05-012\" style= \"cursor:hand\" border=\"0\" "
        "src=\"grammarpoint.gif\" width=\"14\" height=\"15\">&nbsp;\r\n"
        "<img title='摘录题目' id = \"Digest1-1-1\" style= \"cursor:hand\" border=\"0\" src=\"savesample.gif\" "
        "width=\"14\" height=\"15\">&nbsp;"
        "<img title='删除本题' id = \"Delete1\" style= \"cursor:hand\" border=\"0\" src=\"delete.bmp\" width='15' "
        "height='15'>&nbsp;\r\n"
        "<img title='编辑本题，如添加解析等' id = \"Modify1-1\" style= \"cursor:hand\" border=\"0\" "
        "src=\"modify.png\" width='16' height='16'>&nbsp;\r\n"
        "<img title='摘录题目句子到《Miravel》软件' id = \"ToSenthra1-1-1\" style= \"cursor:hand\" border=\"0\" "
        "src=\"savesentence.jpg\" width=\"14\" height=\"15\">&nbsp;") +
      "</td>\r\n<tr>\r\n<td width=10> </td>\r\n<td width=30> </td>\r\n<td>"
      "<a id = \"answ1\" name = \"B-1\" style=\"color:#ff0000\"></a></td>\r\n</tr>\r\n</table>\r\n";
  EXPECT_EQ(html, kHead + g("<title>Korvane英语语法练习</title>\r\n") + "</head>\r\n<body >\r\n" + block +
                      "</body>\r\n</html>\r\n");
}

TEST_F(RenderTest, WholeLibraryInFileOrderAndOnlyFlaggedIcons) {
  auto qs = sampleQuestions(3);
  qs[1].grammarCode = 0;
  qs[2].choices = {"x", "y"};
  open(qs);
  std::string buf(100000, '\0');
  // The older entry with a null list renders every record in file order and returns 3.
  int r = vcChoiceQtFile_MakeHtmlInMem(h_, buf.data(), 0, 0, "1.gif", nullptr, 0, 0, 0, 0, nullptr,
                                       static_cast<int>(buf.size()));
  std::string html = buf.c_str();
  EXPECT_EQ(r, 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(html.find("id='Degree" + std::to_string(i + 1) + "' name='" + std::to_string(i) + "-1000'"),
              std::string::npos);
  // The old entry always links grammar, but not for a question without a grammar point.
  EXPECT_NE(html.find("GrmLnk0_01-001"), std::string::npos);
  EXPECT_EQ(html.find("GrmLnk1_"), std::string::npos);
  EXPECT_EQ(html.find("Digest"), std::string::npos);
  EXPECT_EQ(html.find("Delete"), std::string::npos);
  EXPECT_EQ(html.find("Modify"), std::string::npos);
  EXPECT_NE(html.find("Choice3-1\">B) y"), std::string::npos);
  EXPECT_EQ(html.find("Choice3-2"), std::string::npos);
}

TEST_F(RenderTest, RecordedAnswersColourTheRows) {
  open(sampleQuestions(2));  // answers: question 0 is A, question 1 is B
  // Count 2, records 0 and 1. recorded holds one 1-based choice per listed question. The right
  // choice's row is green, a wrong pick is red, the remaining rows are gray, and the stem of an
  // answered question turns gray.
  std::vector<int32_t> list{2, 0, 1};
  const int32_t recorded[] = {1, 3};  // 0 answered right (A), 1 answered wrong (C)
  std::string html = page(&list, recorded);
  EXPECT_NE(html.find("<a class = 'gray' id=\"Problem0\">1. "), std::string::npos);
  EXPECT_NE(html.find("src= 'blackright.bmp' id='RW0' > </td>"), std::string::npos);
  EXPECT_NE(html.find("<td class = 'green' id=\"Choice1-0\">"), std::string::npos);
  EXPECT_NE(html.find("<td class ='gray' id=\"Choice1-1\">"), std::string::npos);
  EXPECT_NE(html.find("src= 'blackwrong.bmp' id='RW1' > </td>"), std::string::npos);
  EXPECT_NE(html.find("<td class = 'green' id=\"Choice2-1\">"), std::string::npos);
  EXPECT_NE(html.find("<td class = 'red' id=\"Choice2-2\">"), std::string::npos);
  EXPECT_NE(html.find("<td class ='gray' id=\"Choice2-3\">"), std::string::npos);
}

TEST_F(RenderTest, NumbersBeyondTheLibraryGetNoBlock) {
  open(sampleQuestions(2));
  // Count 4 with records 1, 99, -3 and 0. Only 1 and 0 lie in a two-record library, so the result
  // is 2. Blocks are numbered by list position: Degree1 for record 1, Degree2 for record 0.
  std::vector<int32_t> list{4, 1, 99, -3, 0};
  int r = 0;
  std::string html = page(&list, nullptr, &r);
  EXPECT_EQ(r, 2);
  EXPECT_NE(html.find("id='Degree1' name='1-1000'"), std::string::npos);
  EXPECT_NE(html.find("id='Degree2' name='0-1000'"), std::string::npos);
  EXPECT_EQ(html.find("Degree3"), std::string::npos);
  EXPECT_EQ(html.find("Problem99"), std::string::npos);
}

// Long enough that its first blocks are written unchecked and its last ones piece by piece.
TEST_F(RenderTest, PageThatDoesNotFitLeavesAnEmptyString) {
  open(sampleQuestions(40));
  std::string full = page(nullptr);
  std::string buf(full.size() + 10, 'x');
  // The page length plus one byte for the terminator fits exactly. One byte less returns -1,
  // leaves an empty string, and writes nothing at or past the capacity.
  const int fits = static_cast<int>(full.size()) + 1;
  EXPECT_EQ(vcChoiceQtFile_MakeHtmlInMemEx(h_, buf.data(), 0, 0, "", nullptr, 0, 1, 1, 1, 1, nullptr, fits), 40);
  EXPECT_EQ(std::string(buf.c_str()), full);
  buf.assign(full.size() + 10, 'x');
  EXPECT_EQ(vcChoiceQtFile_MakeHtmlInMemEx(h_, buf.data(), 0, 0, "", nullptr, 0, 1, 1, 1, 1, nullptr, fits - 1), -1);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_EQ(buf[fits - 1], 'x');  // nothing written at or past the capacity
  // Handle 7 is not open, and a null buffer is refused.
  EXPECT_EQ(vcChoiceQtFile_MakeHtmlInMemEx(7, buf.data(), 0, 0, "", nullptr, 0, 1, 1, 1, 1, nullptr, fits), -1);
  EXPECT_EQ(vcChoiceQtFile_MakeHtmlInMemEx(h_, nullptr, 0, 0, "", nullptr, 0, 1, 1, 1, 1, nullptr, fits), -1);
}

// A block is written without checking each piece when 8 KB more than its question's texts still
// fit: the markup around the texts of the largest block stays well under that.
TEST_F(RenderTest, LargestBlockMarkupStaysUnderFourKilobytes) {
  Question q{std::string(510, 's'), std::vector<std::string>(5, std::string(95, 'c')), 0, "", 1, 0x7fffffff, 1};
  // The answer outside the rows is shown as stored: the longest number there is.
  corvalis::ChoiceQtRecord r = makeRecord(q);
  r.answer = -2147483647 - 1;
  std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
  corvalis::scrambleAt(bytes.data(), bytes.size(), 0);
  writeBytes(dir_.file("lib.dat"), bytes);
  h_ = vcChoiceQtFile_Open(dir_.file("lib.dat").c_str(), "rb", 1);
  ASSERT_GT(h_, 0);
  const int32_t recorded[] = {3};
  int result = 0;
  const std::string html = page(nullptr, recorded, &result);
  ASSERT_EQ(result, 1);
  const size_t around =
      kHead.size() + std::string("<title></title>\r\n</head>\r\n<body >\r\n</body>\r\n</html>\r\n").size();
  // Subtracting the head, tail and texts leaves only the block's markup, which must stay below
  // 4096 bytes.
  EXPECT_LT(html.size() - around - 510 - 5 * 95, 4096u);
  EXPECT_NE(html.find("-2147483648"), std::string::npos);
}

TEST_F(RenderTest, ShuffledChoicesKeepTheAnswerPosition) {
  open(sampleQuestions(4));
  std::string html = page(nullptr);
  std::string buf(1 << 20, '\0');
  // This call's options shuffle the choices, so rows no longer follow the stored order.
  vcChoiceQtFile_MakeHtmlInMemEx(h_, buf.data(), 1, 0, "", nullptr, 1, 0, 0, 0, 0, nullptr, 1 << 20);
  html = buf.c_str();
  // Whatever the order, the answer anchor names the row that shows the correct choice.
  for (int f = 0; f < 4; ++f) {
    // For record f, find its block number d, then the answer anchor of block d and the letter
    // after name = ". That letter's row must show the correct text. In sampleQuestions, record f's
    // answer is choice f % 4 and the first choice reads "a" + f; for example, f = 2 expects "c".
    size_t at = html.find("name='" + std::to_string(f) + "-1000'");
    ASSERT_NE(at, std::string::npos);
    size_t d0 = html.rfind("Degree", at) + 6;
    std::string d = html.substr(d0, html.find('\'', d0) - d0);
    size_t anchor = html.find("<a id = \"answ" + d + "\" name = \"");
    ASSERT_NE(anchor, std::string::npos);
    char letter = html[html.find("name = \"", anchor) + 8];
    std::string correct = f % 4 == 0 ? "a" + std::to_string(f) : std::string(1, "abcd"[f % 4]);
    EXPECT_NE(html.find("\">" + std::string(1, letter) + ") " + correct + "</td>"), std::string::npos) << f;
  }
}

// The leading number is dropped, and each run of underscores takes the next comma-separated piece
// of the choice after its "X) " label, put in brackets. Outer spaces are trimmed, and the returned
// count is the length written.
TEST(SentenceTest, FillsBlanksWithTheChoice) {
  struct Case {
    const char* stem;
    const char* choice;
    const char* expected;
  } cases[] = {
      {"3. He ____ there.", "B) went", "He [went] there."},
      {"1. He______there.", "A) was", "He [was] there."},
      {"12. I live ___ Beijing ___ 1990.", "C) at, in", "I live [at] Beijing [in] 1990."},
      {"2.  No blank here.  ", "A) x", "No blank here."},
      {"4. a_b and __", "D)  one ,  two ", "a_b and [one ]"},
  };
  for (const Case& c : cases) {
    char out[200];
    int n = vcGenChoiceQtSentence(c.stem, c.choice, out, 0, sizeof out);
    EXPECT_EQ(std::string(out), c.expected) << c.stem;
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
  }
  char small[8] = "xxxxxxx";
  // "He [went] there." needs 17 bytes, more than 8, so the call fails with -1 and leaves the
  // buffer an empty string.
  EXPECT_EQ(vcGenChoiceQtSentence("3. He ____ there.", "B) went", small, 0, sizeof small), -1);
  EXPECT_EQ(small[0], '\0');
}

}  // namespace
