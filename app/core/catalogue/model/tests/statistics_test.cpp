/*
 * Checks the practice statistics against fixed numbers: which of the groups kXiaoxue, kChuzhong,
 * kGaozhong and kDaxue a question class falls in, how a packed progress entry decodes, how
 * questions are tallied, how rates round, how chart bars are sized, the records table written byte
 * for byte in GBK, and a library's counts. A progress entry holds a degree in its low 16 bits and
 * the last choice in its high 16 bits. lastAnswers pulls out the choices, and tallyQuestions and
 * countLibrary compare them with each question's answer. A choice of 0 means not answered, and a
 * choice equal to answer + 1 counts as right.
 */
#include "catalogue/model/practice_statistics.h"

#include <gtest/gtest.h>

#include "catalogue/model/catalogue_io.h"
#include "catalogue/model/record_maintenance.h"
#include "catalogue/model/tests/test_files.h"
#include "practice/progress.h"

namespace pellacor {
namespace {

using testing::gbkOf;
using testing::LearnerFolder;
using testing::textOfGbk;
using testing::writeInts;

TEST(Statistics, ClassesFallIntoOneOrTwoGroups) {
  // Each pair is a class and its group bitmask; the tally test below reads bits 0 to 3 as
  // kXiaoxue, kChuzhong, kGaozhong and kDaxue, so class 3 counts in the first two groups. Classes
  // 0, 14 and -2 fall in no group.
  const std::pair<int, unsigned> cases[] = {{1, 0b0001},  {2, 0b0001},  {3, 0b0011}, {4, 0b0011}, {5, 0b0010},
                                            {6, 0b0110},  {7, 0b0110},  {8, 0b0100}, {9, 0b1100}, {11, 0b1100},
                                            {12, 0b1000}, {13, 0b1000}, {0, 0},      {14, 0},     {-2, 0}};
  // Streaming cls names the failing class in the message.
  for (auto [cls, groups] : cases) EXPECT_EQ(groupsOfClass(cls), groups) << cls;
}

TEST(Statistics, DamagedProgressEntryReadsTheSameInPracticeChartAndReset) {
  // Entries: degree 3 last B; last answer 7 (no such choice); degree 20; -1; both parts damaged.
  const std::vector<int32_t> stored = {3 + 2 * 65536, 3 + 7 * 65536, 20 + 2 * 65536, -1, 40 + 9 * 65536};
  const std::vector<practice::ProgressEntry> expected = {{3, 2}, {3, 0}, {0, 2}, {0, 0}, {0, 0}};
  LearnerFolder folder;
  const QString file = folder.learner() + QStringLiteral("/lib.dat.qtag");
  writeInts(file, stored);

  // The three readers of one file must agree, so a damaged entry is never shown differently in the
  // window, the chart and the reset.
  const practice::Progress shown = practice::readProgress(file, 5);  // the practice window
  const std::vector<int> chart = lastAnswers(stored, 5);             // the chart and the counts
  std::vector<int32_t> reset = stored;                               // "记录还原"
  // Reset keeps each entry's decoded degree and clears its last choice, as the last check in the
  // loop expects.
  resetProgress(reset, {0, 1, 2, 3, 4});
  for (size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(practice::decodeProgress(stored[i]), expected[i]) << i;
    EXPECT_EQ(shown.degree[i], expected[i].degree) << i;
    EXPECT_EQ(shown.lastChoice[i], expected[i].lastChoice) << i;
    EXPECT_EQ(chart[i], expected[i].lastChoice) << i;
    EXPECT_EQ(practice::decodeProgress(reset[i]), (practice::ProgressEntry{expected[i].degree, 0})) << i;
  }
  // A damaged entry is never answered, so it is neither done nor wrong in the chart.
  const std::vector<QtIdxEntry> index(5, QtIdxEntry{0, 8, 1});
  // Answers are all 0, so right would be choice 1; the chart holds {2, 0, 2, 0, 0}, giving two
  // done and both wrong.
  const GroupTallies t = tallyQuestions(index, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, chart);
  EXPECT_EQ(t[kOverall].done, 2);
  EXPECT_EQ(t[kOverall].wrong, 2);
}

TEST(Statistics, CountsDoneAndWrongPerGroupAndOverall) {
  // Question 0: class 3, answered wrong; 1: class 12, right; 2: class 99, wrong; 3: class 8, not done.
  std::vector<QtIdxEntry> index = {{0, 3, 1}, {0, 12, 1}, {0, 99, 1}, {0, 8, 1}};
  std::vector<int32_t> answers = {0, 1, 2, 3};
  // Choices 2, 2 and 1 sit in the high halves (the 7 is a degree); the file has three entries, so
  // lastAnswers pads the fourth with 0.
  std::vector<int32_t> progress = {2 * 65536 + 7, 2 * 65536, 1 * 65536};  // short file: 3 never answered
  std::vector<int> last = lastAnswers(progress, 4);
  EXPECT_EQ(last, (std::vector<int>{2, 2, 1, 0}));
  // Question 0 (answer 0, choice 2) is wrong, 1 (answer 1, choice 2) right, 2 (answer 2, choice 1)
  // wrong, 3 not done; class 99 counts only in kOverall.
  GroupTallies t = tallyQuestions(index, {0, 1, 2, 3}, answers, last);
  EXPECT_EQ(t[kXiaoxue].total, 1);
  EXPECT_EQ(t[kXiaoxue].wrong, 1);
  EXPECT_EQ(t[kChuzhong].done, 1);
  EXPECT_EQ(t[kChuzhong].wrong, 1);
  EXPECT_EQ(t[kGaozhong].total, 1);
  EXPECT_EQ(t[kGaozhong].done, 0);
  EXPECT_EQ(t[kDaxue].total, 1);
  EXPECT_EQ(t[kDaxue].done, 1);
  EXPECT_EQ(t[kDaxue].wrong, 0);
  EXPECT_EQ(t[kOverall].total, 4);
  EXPECT_EQ(t[kOverall].done, 3);
  EXPECT_EQ(t[kOverall].wrong, 2);
  // A chart label is the group's name followed by the count in parentheses.
  EXPECT_EQ(chartLabel(kChuzhong, 12), QStringLiteral("初中(12)"));
}

TEST(Statistics, RatesRoundHalvesToTheEvenNeighbour) {
  const struct {
    int done, wrong;
    std::optional<int> rate;
  } cases[] = {{3, 1, 67},    {8, 1, 88},   {8, 3, 62}, {0, 0, std::nullopt},
               {200, 1, 100}, {200, 3, 98}, {4, 4, 0},  {1, 0, 100}};
  for (const auto& c : cases) EXPECT_EQ(correctRate(c.done, c.wrong), c.rate) << c.done << "/" << c.wrong;
}

TEST(Statistics, BarsStartAtTheTotalBarAndWrongEndsWithDone) {
  QRect total(100, 50, 200, 12);
  // Tallies are {total, done, wrong}: done is 200 × 5/10 = 100 wide from x = 100; wrong is 200 ×
  // 2/10 = 40 wide and ends where done ends, at 200, so it starts at 160.
  BarGeometry g = barGeometry(total, {10, 5, 2});
  ASSERT_TRUE(g.done && g.wrong);
  EXPECT_EQ(*g.done, QRect(100, 50, 100, 12));
  EXPECT_EQ(*g.wrong, QRect(160, 50, 40, 12));
  // A zero count gives no rectangle rather than an empty one.
  BarGeometry none = barGeometry(total, {10, 0, 0});
  EXPECT_FALSE(none.done);
  EXPECT_FALSE(none.wrong);
  BarGeometry all = barGeometry(total, {3, 3, 0});
  EXPECT_EQ(all.done->width(), 200);  // never wider than the total bar
  EXPECT_FALSE(all.wrong);
}

TEST(Statistics, RecordsTableIsWrittenByteForByte) {
  // Only the filled groups carry counts: kXiaoxue rate 2/2 = 100%, kChuzhong 7/8 = 88%; empty
  // groups show "&nbsp; " for their rate.
  GroupTallies row{};
  row[kXiaoxue] = {2, 1, 0};
  row[kChuzhong] = {8, 8, 1};
  row[kOverall] = {9, 8, 1};
  QByteArray html = recordsHtml({{QStringLiteral("时态(9题)"), row}});
  QString s = textOfGbk(html);
  ASSERT_FALSE(html.isEmpty());
  // Encoding the decoded text again must give the same bytes, so every character of the page has a
  // GBK form.
  EXPECT_EQ(html, gbkOf(s));  // all of it is GBK
  const QString head =
      "<html>\r\n<head>\r\n<meta http-equiv='Content-Language' content='zh-cn'>\r\n"
      "<meta http-equiv='Content-Type' content='text/html; charset=gb2312'>\r\n<title>统计</title>\r\n</head>\r\n"
      "<body>\r\n<p align='left'><font "
      "color='#FF0000'>请注意:同一道题,有可能同是属于两个分类，比如，既属于小学范围,也属于初中范围</font></p>\r\n"
      "<table border='1' width='1024' cellspacing='0' cellpadding='0' bordercolor='#808080' style='border-collapse: "
      "collapse'>\r\n"
      "<tr><td align='center' rowspan='2' bgcolor='#C0C0C0' ><b>习题进度和成绩统计表</b></td>\r\n"
      "<td colspan='4' align='center' height='54' width='115' bgcolor='#FFCCFF'>小学</td>\r\n";
  EXPECT_TRUE(s.startsWith(head)) << s.left(900).toStdString();
  // The sub-header row is not closed: the first data row follows on the same line.
  EXPECT_TRUE(s.contains(
      "<td width='43' align = 'center' bgcolor='#FFFFCC' height='22'><font size='2'>正确率</font></td><tr>\r\n"
      "<td height='19' bgColor= '#FFCCFF'>时态(9题)</td>\r\n"
      "<td width='34' align = 'center' bgcolor='#FFFFCC' height='19'><font size='2'>2</font></td>\r\n"
      "<td width='34' align = 'center' bgcolor='#FFFFCC' height='19'><font size='2'>1</font></td>\r\n"
      "<td width='34' align = 'center' bgcolor='#FFFFCC' height='19'><font size='2'>0</font></td>\r\n"
      "<td width='40' align = 'center' bgcolor='#FFFFCC' height='19'><font size='2'>100%</font></td>\r\n"
      "<td width='34' align = 'center'  height='19'><font size='2'>8</font></td>\r\n"));
  EXPECT_TRUE(s.contains("<td width='40' align = 'center'  height='19'><font size='2'>88%</font></td>\r\n"));
  EXPECT_TRUE(s.contains(
      "<td width='40' align = 'center' bgcolor='#FFFFCC' height='19'><font size='2'>&nbsp; </font></td>\r\n"));
  EXPECT_TRUE(s.contains("<td width='40' align = 'center'  height='19'><font size='2'>&nbsp; </font></td>\r\n"));
  // The totals row ends with kOverall's sums 9, 8, 1 and its 88% rate.
  EXPECT_TRUE(
      s.endsWith("<td width='34' align = 'center' bgcolor='#C0C0C0' height='35'>9</td>\r\n"
                 "<td width='34' align = 'center' bgcolor='#C0C0C0' height='35'>8</td>\r\n"
                 "<td width='34' align = 'center' bgcolor='#C0C0C0' height='35'>1</td>\r\n"
                 "<td width='40' align = 'center' bgcolor='#C0C0C0' height='35'>88%</td>\r\n"
                 "</tr>\r\n</table>\r\n</body>\r\n</html>\r\n"));
  EXPECT_TRUE(
      s.contains("<tr>\r\n<td bgcolor='#C0C0C0' height='35'><p align='center'>总计</td>\r\n"
                 "<td width='34' align = 'center' bgcolor='#C0C0C0' height='35'>2</td>\r\n"));
  // A group with nothing done in the totals row also gets "&nbsp; " for its rate.
  EXPECT_TRUE(s.contains("<td width='40' align = 'center' bgcolor='#C0C0C0' height='35'>&nbsp; </td>\r\n"));
  EXPECT_EQ(s.count("<td width='39' align = 'enter' bgcolor='#FFFFCC' height='22'>"), 6);
  EXPECT_EQ(s.count("<td width='29' align = 'enter' height='22'>"), 2);
  // Every line break is written as CRLF.
  EXPECT_EQ(s.count("\n"), s.count("\r\n"));
}

TEST(Statistics, TotalsRowSumsTheRows) {
  GroupTallies a{}, b{};
  a[kOverall] = {3, 2, 1};
  b[kOverall] = {5, 2, 0};
  QString s = textOfGbk(recordsHtml({{"A", a}, {"B", b}}));
  // Sums are 3 + 5 = 8, 2 + 2 = 4, 1 + 0 = 1, and (4 - 1) / 4 gives 75%.
  EXPECT_TRUE(
      s.endsWith("<td width='34' align = 'center' bgcolor='#C0C0C0' height='35'>8</td>\r\n"
                 "<td width='34' align = 'center' bgcolor='#C0C0C0' height='35'>4</td>\r\n"
                 "<td width='34' align = 'center' bgcolor='#C0C0C0' height='35'>1</td>\r\n"
                 "<td width='40' align = 'center' bgcolor='#C0C0C0' height='35'>75%</td>\r\n"
                 "</tr>\r\n</table>\r\n</body>\r\n</html>\r\n"));
}

TEST(Statistics, LibraryCountsAndTheirTexts) {
  // Choices {1, 1, 3, 0, 0} against answers {0, 1, 2, 3, 0}: question 0 and 2 are right, 1 is
  // wrong, 3 and 4 not done.
  LibraryCounts c = countLibrary({0, 1, 2, 3, 0}, lastAnswers({1 << 16, 1 << 16, 3 << 16}, 5));
  EXPECT_EQ(c.total, 5);
  EXPECT_EQ(c.done, 3);
  EXPECT_EQ(c.right, 2);
  EXPECT_EQ(c.wrong, 1);
  auto texts = libraryCountTexts(c);
  EXPECT_EQ(texts[0], QStringLiteral("共 5 题"));
  EXPECT_EQ(texts[1], QStringLiteral("还有 2 题未做过"));
  EXPECT_EQ(texts[2], QStringLiteral("做过 3 题"));
  EXPECT_EQ(texts[3], QStringLiteral("做错 1 题"));
  EXPECT_EQ(texts[4], QStringLiteral("做对 2 题"));
}

}  // namespace
}  // namespace pellacor
