// Sums of the learner's progress: the chapter chart of the grammar product, the records table
// "records.htm" and the library counts of the vocabulary product. Nothing here writes learner data
// except the records table itself.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "corvalis2013.h"

namespace pellacor {

// The school groups of the chart, in order, and the overall group of the table.
enum SchoolGroup { kXiaoxue = 0, kChuzhong, kGaozhong, kDaxue, kGroupCount };
constexpr int kOverall = kGroupCount;

// The groups a question class belongs to (bit g for group g); 0 for classes outside 1-13.
unsigned groupsOfClass(int qtClass);
QString groupName(int group);  // 小学, 初中, 高中, 大学

struct Tally {
  int total = 0;
  int done = 0;
  int wrong = 0;
};
using GroupTallies = std::array<Tally, kGroupCount + 1>;  // the four groups and the overall count

// The learner's last answers (0 never answered, else option + 1) from a progress file's entries,
// one per question; missing entries count as never answered.
std::vector<int> lastAnswers(const std::vector<int32_t>& progress, int questionCount);

// Counts the given questions of the index by group. answers are the library's correct options;
// a question is done when its last answer is not 0, wrong when it is done and differs from
// its correct option + 1.
GroupTallies tallyQuestions(const std::vector<QtIdxEntry>& index, const std::vector<int>& questions,
                            const std::vector<int32_t>& answers, const std::vector<int>& last);

// The chart's label of a group: name + "(" + total + ")".
QString chartLabel(int group, int total);

// The done and wrong bars over a total bar: the done bar from the total bar's left edge, the
// wrong bar ending where the done bar ends; a bar without questions is not shown.
struct BarGeometry {
  std::optional<QRect> done;
  std::optional<QRect> wrong;
};
BarGeometry barGeometry(const QRect& totalBar, const Tally& t);

// Right answers as a whole percentage, halves to the even neighbour; nullopt when none is done.
std::optional<int> correctRate(int done, int wrong);

// One row of the records table: a catalogue node's text and its counts.
struct RecordsRow {
  QString text;
  GroupTallies tallies;
};
// The records table "records.htm" as GBK bytes with CR LF line ends.
QByteArray recordsHtml(const std::vector<RecordsRow>& rows);

// The vocabulary product's counts of a library.
struct LibraryCounts {
  int total = 0;
  int done = 0;
  int right = 0;
  int wrong = 0;
};
LibraryCounts countLibrary(const std::vector<int32_t>& answers, const std::vector<int>& last);
// Texts of lbTotalNum, lbUnDoneNum, lbDoneNum, lbWrongNum, lbRightNum.
std::array<QString, 5> libraryCountTexts(const LibraryCounts& c);

}  // namespace pellacor
