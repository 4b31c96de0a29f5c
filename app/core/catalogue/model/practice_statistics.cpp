/*
 * Turns a learner's progress and a library's correct answers into counts, rates and report texts.
 * lastAnswers decodes progress entries into last choices (option + 1, or 0). tallyQuestions and
 * countLibrary compare those choices with the correct options: the first counts per school group
 * plus an overall column, the second counts a whole library. barGeometry and chartLabel turn one
 * group's Tally into the chart's bars and label. recordsHtml lays out per-row Tallies as an HTML
 * table with a summed totals row, and libraryCountTexts formats the library counts.
 */
#include "catalogue/model/practice_statistics.h"

#include "practice/progress.h"
#include "program/gbk_text.h"

namespace pellacor {

// Some classes sit in two groups, so one question can count twice among the four groups. For
// example, class 3 gives bits 0 and 1 (value 3).
unsigned groupsOfClass(int qtClass) {
  switch (qtClass) {
    case 1:
    case 2: return 1u << kXiaoxue;
    case 3:
    case 4: return (1u << kXiaoxue) | (1u << kChuzhong);
    case 5: return 1u << kChuzhong;
    case 6:
    case 7: return (1u << kChuzhong) | (1u << kGaozhong);
    case 8: return 1u << kGaozhong;
    case 9:
    case 10:
    case 11: return (1u << kGaozhong) | (1u << kDaxue);
    case 12:
    case 13: return 1u << kDaxue;
    default: return 0;
  }
}

QString groupName(int group) {
  static const char16_t* const names[] = {u"小学", u"初中", u"高中", u"大学"};
  // Any index outside 0..3 gives an empty string, kOverall (4) included, so chartLabel(kOverall,
  // 9) is just "(9)".
  return group >= 0 && group < kGroupCount ? QString::fromUtf16(names[group]) : QString();
}

std::vector<int> lastAnswers(const std::vector<int32_t>& progress, int questionCount) {
  // The result's length follows questionCount, not the file. Extra progress entries are ignored,
  // absent ones stay 0 (never answered), and a negative count gives an empty vector.
  std::vector<int> last(static_cast<size_t>(qMax(questionCount, 0)), 0);
  for (size_t i = 0; i < last.size() && i < progress.size(); ++i)
    last[i] = practice::decodeProgress(progress[i]).lastChoice;
  return last;
}

GroupTallies tallyQuestions(const std::vector<QtIdxEntry>& index, const std::vector<int>& questions,
                            const std::vector<int32_t>& answers, const std::vector<int>& last) {
  GroupTallies t{};
  for (int q : questions) {
    // Question numbers outside the index are dropped before counting, so they add to no total.
    if (q < 0 || q >= static_cast<int>(index.size())) continue;
    int lastAnswer = q < static_cast<int>(last.size()) ? last[q] : 0;
    bool done = lastAnswer != 0;
    // answers holds the 0-based correct option while last holds option + 1. With answers[q] = 2, a
    // last answer of 3 is right and 2 is wrong. A done question with no answers entry counts as
    // wrong.
    bool wrong = done && (q >= static_cast<int>(answers.size()) || lastAnswer != answers[q] + 1);
    // The overall bit is always added, so a question whose class maps to no school group still
    // counts in the overall column.
    unsigned groups = groupsOfClass(index[q].qtClass) | (1u << kOverall);
    for (int g = 0; g <= kOverall; ++g) {
      if (!(groups & (1u << g))) continue;
      ++t[g].total;
      if (done) ++t[g].done;
      if (wrong) ++t[g].wrong;
    }
  }
  return t;
}

QString chartLabel(int group, int total) { return groupName(group) + QStringLiteral("(%1)").arg(total); }

BarGeometry barGeometry(const QRect& totalBar, const Tally& t) {
  BarGeometry g;
  if (t.total <= 0) return g;
  // The product is taken in 64 bits so a wide bar times a large count cannot overflow, and the
  // division truncates. With width 100, total 7 and done 3, the bar is 300 / 7 = 42 pixels.
  auto width = [&](int n) { return static_cast<int>(static_cast<qint64>(n) * totalBar.width() / t.total); };
  QRect done(totalBar.left(), totalBar.top(), width(t.done), totalBar.height());
  if (t.done > 0) g.done = done;
  if (t.wrong > 0) {
    int w = width(t.wrong);
    // The wrong bar is right-aligned to the done bar's end. With the done bar at left 10 and width
    // 42, and a wrong width of 14, the wrong bar starts at 10 + 42 - 14 = 38.
    g.wrong = QRect(done.left() + done.width() - w, totalBar.top(), w, totalBar.height());
  }
  return g;
}

std::optional<int> correctRate(int done, int wrong) {
  if (done <= 0) return std::nullopt;
  // (done - wrong) * 100 / done in whole numbers, so that halves are exact.
  qint64 num = static_cast<qint64>(done - wrong) * 100;
  // q is the truncated quotient and twiceRest compares the remainder with half of done. With done
  // 8 and wrong 1: 700 / 8 gives q 87, rest 4, twiceRest 8 equals done and q is odd, so the result
  // is 88. With wrong 3: 500 / 8 gives 62, a tie with q even, so it stays 62.
  qint64 q = num / done;
  qint64 twiceRest = 2 * (num % done);
  if (twiceRest > done || (twiceRest == done && q % 2 != 0)) ++q;
  return static_cast<int>(q);
}

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool shaded(int column) { return column % 2 == 0; }  // groups 1, 3, 5 of the table

// Shaded columns get a pale fill so neighbouring groups stand apart. Shaded and plain cells
// otherwise share width and height.
QString numberCell(int column, int n) {
  return (shaded(column)
              ? QStringLiteral("<td width='34' align = 'center' bgcolor='#FFFFCC' height='19'><font size='2'>")
              : QStringLiteral("<td width='34' align = 'center'  height='19'><font size='2'>")) +
         QString::number(n) + QStringLiteral("</font></td>");
}

QString rateCell(int column, const Tally& t) {
  QString open = shaded(column)
                     ? QStringLiteral("<td width='40' align = 'center' bgcolor='#FFFFCC' height='19'><font size='2'>")
                     : QStringLiteral("<td width='40' align = 'center'  height='19'><font size='2'>");
  auto rate = correctRate(t.done, t.wrong);
  // A group with nothing done shows a non-breaking space instead of a percentage.
  return open + (rate ? QString::number(*rate) + u'%' : QStringLiteral("&nbsp; ")) + QStringLiteral("</font></td>");
}

// Each header fragment ends with the closing tag of the cell its prefix opened, so prefixes and
// fragments must stay paired. Shaded columns use different cell widths from plain ones.
QString subHeader(int column) {
  const QString total = QStringLiteral("<p align='center'><font size='2'>总数</font></td>");
  const QString done = QStringLiteral("<p align='center'><font size='2'>已做</font></td>");
  const QString wrong = QStringLiteral("<p align='center'><font size='2'>错误</font></td>");
  if (shaded(column)) {
    QString open = QStringLiteral("<td width='39' align = 'enter' bgcolor='#FFFFCC' height='22'>");
    return open + total + open + done +
           QStringLiteral("<td width='36' align = 'enter' bgcolor='#FFFFCC' height='22'>") + wrong +
           QStringLiteral(
               "<td width='43' align = 'center' bgcolor='#FFFFCC' height='22'><font size='2'>正确率</font></td>");
  }
  return QStringLiteral("<td width='33' align = 'enter' height='22'>") + total +
         QStringLiteral("<td width='36' align = 'enter' height='22'>") + done +
         QStringLiteral("<td width='29' align = 'enter' height='22'>") + wrong +
         QStringLiteral("<td width='43' align = 'center' height='22'><font size='2'>正确率</font></td>");
}

}  // namespace

// The layout is a title cell spanning two rows, five group headers of four columns each, a row of
// sub-headers, one row per RecordsRow, and a totals row.
QByteArray recordsHtml(const std::vector<RecordsRow>& rows) {
  QString s;
  auto line = [&](const QString& text) { s += text + kCrLf; };
  line(QStringLiteral("<html>"));
  line(QStringLiteral("<head>"));
  line(QStringLiteral("<meta http-equiv='Content-Language' content='zh-cn'>"));
  line(QStringLiteral("<meta http-equiv='Content-Type' content='text/html; charset=gb2312'>"));
  line(QStringLiteral("<title>统计</title>"));
  line(QStringLiteral("</head>"));
  line(QStringLiteral("<body>"));
  line(QStringLiteral(
      "<p align='left'><font "
      "color='#FF0000'>请注意:同一道题,有可能同是属于两个分类，比如，既属于小学范围,也属于初中范围</font></p>"));
  line(
      QStringLiteral("<table border='1' width='1024' cellspacing='0' cellpadding='0' bordercolor='#808080' "
                     "style='border-collapse: collapse'>"));
  // This row opener is appended without a line end, so it shares a line with the title cell that
  // follows.
  s += QStringLiteral("<tr>");
  line(QStringLiteral("<td align='center' rowspan='2' bgcolor='#C0C0C0' ><b>习题进度和成绩统计表</b></td>"));
  const QString headers[] = {QStringLiteral("小学"), QStringLiteral("初中"), QStringLiteral("高中"),
                             QStringLiteral("大学以上"), QStringLiteral("总计")};
  for (const QString& h : headers)
    line(QStringLiteral("<td colspan='4' align='center' height='54' width='115' bgcolor='#FFCCFF'>") + h +
         QStringLiteral("</td>"));
  line(QStringLiteral("</tr>"));
  line(QStringLiteral("<tr>"));
  for (int c = 0; c <= kOverall; ++c) s += subHeader(c);

  // The totals row adds each column over all rows, and its rate is computed from those sums, not
  // averaged from the row rates.
  GroupTallies sums{};
  for (const RecordsRow& row : rows) {
    line(QStringLiteral("<tr>"));
    line(QStringLiteral("<td height='19' bgColor= '#FFCCFF'>") + row.text + QStringLiteral("</td>"));
    for (int c = 0; c <= kOverall; ++c) {
      const Tally& t = row.tallies[c];
      line(numberCell(c, t.total));
      line(numberCell(c, t.done));
      line(numberCell(c, t.wrong));
      line(rateCell(c, t));
      sums[c].total += t.total;
      sums[c].done += t.done;
      sums[c].wrong += t.wrong;
    }
    line(QStringLiteral("</tr>"));
  }

  line(QStringLiteral("<tr>"));
  line(QStringLiteral("<td bgcolor='#C0C0C0' height='35'><p align='center'>总计</td>"));
  for (int c = 0; c <= kOverall; ++c) {
    const QString open = QStringLiteral("<td width='34' align = 'center' bgcolor='#C0C0C0' height='35'>");
    line(open + QString::number(sums[c].total) + QStringLiteral("</td>"));
    line(open + QString::number(sums[c].done) + QStringLiteral("</td>"));
    line(open + QString::number(sums[c].wrong) + QStringLiteral("</td>"));
    auto rate = correctRate(sums[c].done, sums[c].wrong);
    line(QStringLiteral("<td width='40' align = 'center' bgcolor='#C0C0C0' height='35'>") +
         (rate ? QString::number(*rate) + u'%' : QStringLiteral("&nbsp; ")) + QStringLiteral("</td>"));
  }
  line(QStringLiteral("</tr>"));
  line(QStringLiteral("</table>"));
  line(QStringLiteral("</body>"));
  line(QStringLiteral("</html>"));
  // If the text cannot be converted to GBK, the result is an empty byte array.
  return toGbk(s).value_or(QByteArray());
}

// total is the library size from answers. Questions beyond the end of last count as not done, and
// done always equals right plus wrong.
LibraryCounts countLibrary(const std::vector<int32_t>& answers, const std::vector<int>& last) {
  LibraryCounts c;
  c.total = static_cast<int>(answers.size());
  for (size_t i = 0; i < answers.size() && i < last.size(); ++i) {
    if (last[i] == 0) continue;
    ++c.done;
    if (last[i] == answers[i] + 1)
      ++c.right;
    else
      ++c.wrong;
  }
  return c;
}

std::array<QString, 5> libraryCountTexts(const LibraryCounts& c) {
  // The not-done figure is derived as total minus done rather than counted separately.
  return {QStringLiteral("共 %1 题").arg(c.total), QStringLiteral("还有 %1 题未做过").arg(c.total - c.done),
          QStringLiteral("做过 %1 题").arg(c.done), QStringLiteral("做错 %1 题").arg(c.wrong),
          QStringLiteral("做对 %1 题").arg(c.right)};
}

}  // namespace pellacor
