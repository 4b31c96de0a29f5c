/*
 * Tests the page marks kept for each grammar point. It covers the three-line records of a mark
 * file and what parsing drops, node keys and anchor names, and the rules for a mark name. It also
 * covers the store that appends and removes marks and saves the learner's marked copy of a
 * document. Each store test works in a fresh temporary learner folder.
 */
#include "grammar/page_marks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "catalogue/model/catalogue_io.h"
#include "catalogue/model/tests/test_files.h"
#include "practice/names.h"

namespace pellacor {
namespace {

using testing::gbkOf;
using testing::LearnerFolder;
using testing::readFile;
using testing::writeFile;

TEST(MarkFile, ReadsRecordsAndDropsOnlyWhatIsDamaged) {
  const QString text = QStringLiteral(
      "一般现在时-1\r\n1\r\n0\r\n"
      "坏|名字\r\n2\r\n1\r\n"       // "|" in the name
      "一般现在时-3\r\n3\r\n9\r\n"  // no such colour
      "重点\r\nx4\r\n2\r\n"         // not a number
      "一般现在时-1\r\n5\r\n1\r\n"  // name repeated
      "  例句  \r\n6\r\n4\r\n"
      "最后\r\n7\r\n");  // cut short
  // Records come in groups of name, number and colour, and a bad group is dropped on its own. A
  // repeated name keeps the first record, names are trimmed, and an unfinished last record is
  // ignored.
  std::vector<PageMark> marks = parseMarkFile(text);
  EXPECT_EQ(marks, (std::vector<PageMark>{{QStringLiteral("一般现在时-1"), 1, 0}, {QStringLiteral("例句"), 6, 4}}));
  // Formatting and parsing give back the same valid marks.
  EXPECT_EQ(parseMarkFile(formatMarkFile(marks)), marks);
  EXPECT_EQ(formatMarkFile({{QStringLiteral("a"), 2, 1}}), QStringLiteral("a\r\n2\r\n1\r\n"));
}

TEST(MarkFile, KeysNumbersAndNames) {
  // A node key is id|number-colour; the mark's name is not part of it.
  EXPECT_EQ(markNodeKey(QStringLiteral("03-012"), {QStringLiteral("x"), 2, 1}), QStringLiteral("03-012|2-1"));
  QString id;
  int n = 0;
  ASSERT_TRUE(parseMarkNodeKey(QStringLiteral("03-012|12-4"), &id, &n));
  EXPECT_EQ(id, QStringLiteral("03-012"));
  EXPECT_EQ(n, 12);
  EXPECT_FALSE(parseMarkNodeKey(QStringLiteral("03-012|x-4"), &id, &n));
  EXPECT_EQ(markAnchorName(4), QStringLiteral("usrbmk_4"));
  EXPECT_EQ(markColour(3), QStringLiteral("#CC3300"));

  // With no marks, the first proposed name is the point's title followed by -1.
  EXPECT_EQ(proposedMarkName(QStringLiteral("时态"), {}), QStringLiteral("时态-1"));
  std::vector<PageMark> marks{{QStringLiteral("时态-1"), 1, 0}, {QStringLiteral("Key"), 3, 2}};
  EXPECT_EQ(nextMarkNumber(marks), 4);  // after deleting mark 2 of 1-3
}

// A mark name must come back unchanged from its GBK line in the mark file.
TEST(PageMarks, MarkNamesFollowTheDialogAndTheStoredNameRules) {
  const std::vector<PageMark> marks{{QStringLiteral("时态-1"), 1, 0}, {QStringLiteral("Key"), 3, 2}};
  const struct {
    QString name;
    QString refusal;  // empty: accepted
  } cases[] = {
      {QString(), QStringLiteral("您还没有给标记起名字")},
      {QStringLiteral("a|b"), QStringLiteral("标记名字中不能有“|”字符")},
      {QStringLiteral("Key"), QStringLiteral("您起的标记名字和已有的标记名字重复了")},
      {QStringLiteral("key"), {}},  // case counts
      {QStringLiteral("情态动词：must、have to、should、need-12"), {}},
      {QStringLiteral("a.b c/d"), {}},  // dots and slashes are fine in a line of text
      {QString(33, u'名'), QStringLiteral("标记名字不能超过 32 个字。")},
      {QStringLiteral("a\u202Eb"), QStringLiteral("标记名字中不能包含控制字符、看不见的格式字符或文字方向控制字符。")},
      {QStringLiteral("a\rb"), QStringLiteral("标记名字中不能包含控制字符、看不见的格式字符或文字方向控制字符。")},
      {QStringLiteral("한글"), nameProblemText(NameProblem::NotGbk, QStringLiteral("标记名字"))},
      {QStringLiteral("好\U0001F600"), nameProblemText(NameProblem::NotGbk, QStringLiteral("标记名字"))},
  };
  // An empty result means the name is accepted. The refusals cover an empty name, "|", an exact
  // duplicate, more than 32 characters, control and direction characters, and characters GBK
  // cannot hold.
  for (const auto& c : cases) EXPECT_EQ(markNameProblem(c.name, marks), c.refusal) << c.name.toStdString();

  // Every accepted name survives the round trip through the file.
  LearnerFolder f;
  MarkStore store(f.learner());
  int number = 0;
  for (const auto& c : cases) {
    if (!c.refusal.isEmpty()) continue;
    // Numbers rise with each accepted case, so the appended marks never clash.
    ASSERT_TRUE(store.append(QStringLiteral("01-001"), {c.name, ++number, 0})) << c.name.toStdString();
    EXPECT_EQ(store.read(QStringLiteral("01-001"))->back().name, c.name);
  }
}

TEST(MarkStore, AppendsRemovesAndKeepsTheMarkedCopyWhole) {
  LearnerFolder f;
  MarkStore store(f.learner());
  EXPECT_EQ(store.remove(QStringLiteral("01-001"), 1), -1);  // no file
  ASSERT_TRUE(store.append(QStringLiteral("01-001"), {QStringLiteral("甲"), 1, 0}));
  ASSERT_TRUE(store.append(QStringLiteral("01-001"), {QStringLiteral("乙"), 2, 3}));
  ASSERT_TRUE(store.append(QStringLiteral("02-004"), {QStringLiteral("丙"), 1, 4}));
  // A point's marks live in one GBK file, each mark as three CR LF lines in the order appended.
  EXPECT_EQ(readFile(store.markFilePath(QStringLiteral("01-001"))),
            gbkOf(QStringLiteral("甲\r\n1\r\n0\r\n乙\r\n2\r\n3\r\n")));

  auto all = store.listAll();
  ASSERT_EQ(all.size(), 3u);
  // listAll goes through every mark file: here 01-001's two marks, then 02-004's one.
  EXPECT_EQ(all[2].grammarId, QStringLiteral("02-004"));
  EXPECT_EQ(markNodeKey(all[1].grammarId, all[1].mark), QStringLiteral("01-001|2-3"));

  // remove returns the number of marks left. After the second removal that is 0, and the file
  // itself is deleted.
  EXPECT_EQ(store.remove(QStringLiteral("01-001"), 1), 1);
  EXPECT_EQ(store.remove(QStringLiteral("01-001"), 2), 0);
  EXPECT_FALSE(QFile::exists(store.markFilePath(QStringLiteral("01-001"))));

  // A marked copy keeps characters GBK lacks as references, and a copy too large for the reader
  // is refused with the old copy left as it was.
  ASSERT_TRUE(store.saveMarkedCopy(QStringLiteral("g_02-004.htm"), QStringLiteral("<p>名词 \u00e9\U0001F600</p>")));
  // é exists in GBK and is kept as it is, while the emoji becomes the decimal reference &#128512;.
  EXPECT_EQ(readScrambledPage(store.markedCopyPath(QStringLiteral("g_02-004.htm"))),
            QStringLiteral("<p>名词 \u00e9&#128512;</p>"));
  // kDocumentCapacity characters are too many, so the save fails and the earlier copy reads back
  // unchanged.
  EXPECT_FALSE(store.saveMarkedCopy(QStringLiteral("g_02-004.htm"), QString(kDocumentCapacity, u'x')));
  EXPECT_EQ(readScrambledPage(store.markedCopyPath(QStringLiteral("g_02-004.htm"))),
            QStringLiteral("<p>名词 \u00e9&#128512;</p>"));
  store.deleteMarkedCopy(QStringLiteral("g_02-004.htm"));
  EXPECT_FALSE(QFile::exists(store.markedCopyPath(QStringLiteral("g_02-004.htm"))));
}

TEST(MarkStore, AnUnreadableFileIsNotOverwritten) {
  LearnerFolder f;
  MarkStore store(f.learner());
  // A folder in the mark file's place makes read fail. append and remove then refuse instead of
  // writing a new file over it.
  QDir(f.learner()).mkpath(QStringLiteral("userguide/01-001.bmk"));  // a folder where the file should be
  EXPECT_FALSE(store.read(QStringLiteral("01-001")).has_value());
  EXPECT_FALSE(store.append(QStringLiteral("01-001"), {QStringLiteral("x"), 1, 0}));
  EXPECT_EQ(store.remove(QStringLiteral("01-001"), 1), -1);

  // A huge (damaged) mark file is refused at once, named to the learner, and kept.
  ASSERT_TRUE(store.append(QStringLiteral("02-001"), {QStringLiteral("x"), 1, 0}));
  QFile huge(store.markFilePath(QStringLiteral("02-001")));
  ASSERT_TRUE(huge.resize(qint64(2) << 30));  // sparse
  QStringList refused;
  const auto previous = practice::setRefusedFileHandler([&](const QString& p) { refused << p; });
  QElapsedTimer clock;
  clock.start();
  // The oversized file makes read and append fail at once. Its path goes to the refused-file
  // handler and its size is left as it was.
  EXPECT_FALSE(store.read(QStringLiteral("02-001")).has_value());
  EXPECT_FALSE(store.append(QStringLiteral("02-001"), {QStringLiteral("y"), 2, 0}));
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_EQ(refused.value(0), huge.fileName());
  EXPECT_EQ(QFileInfo(huge.fileName()).size(), qint64(2) << 30);
  // The previous handler is put back so other tests keep their own.
  practice::setRefusedFileHandler(previous);
}

}  // namespace
}  // namespace pellacor
