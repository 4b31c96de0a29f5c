// The rules of the import dialog and one import run through the real library: book names,
// encodings, the engine's results and what the learner's book looks like afterwards.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "catalogue/import/import_rules.h"
#include "catalogue/import/question_import.h"
#include "catalogue/model/tests/test_files.h"

namespace pellacor {
namespace {

using namespace import;
using testing::LearnerFolder;
using testing::readFile;
using testing::writeFile;

// Bytes one stored question adds to a book file; the run tests count records by the book's size,
// so two questions must leave exactly 3064 bytes.
constexpr int kRecordSize = 1532;

TEST(ImportRulesTest, BookNamesAreRefusedBeforeAnythingIsWritten) {
  LearnerFolder f;
  // A shipped library is installed first so that "lib1" is refused as a shipped name, which shows
  // the comparison ignores case.
  writeFile(f.install() + "/qtlib/Lib1.dat", "x");
  const struct {
    QString name;
    QString refusal;
  } cases[] = {
      {"", kNoBook},
      {"unit-3", kBookHasDash},
      {"unit 3.test", kBookHasDot},
      {"../up", kBookHasDot},
      {"a/b", QStringLiteral("自己命名的题库名中不能使用字符“/”")},
      {"a\\b", QStringLiteral("自己命名的题库名中不能使用字符“\\”")},
      {"a\tb", QStringLiteral("自己命名的题库名中不能有控制字符或换行，请重新输入。")},
      {QStringLiteral("a\u2028b"), QStringLiteral("自己命名的题库名中不能有控制字符或换行，请重新输入。")},
      {QStringLiteral("书\U0001F600"),
       QStringLiteral("自己命名的题库名中不能使用字符“\U0001F600”（U+1F600），请换个名字")},
      {"lib1", kBookShipped},  // a shipped library, whatever the case
      {QStringLiteral("我的 题库"), ""},
  };
  // An empty refusal means the name is accepted; the name is streamed with each failure so the
  // failing case can be told apart.
  for (const auto& c : cases) EXPECT_EQ(bookNameProblem(c.name, f.install()), c.refusal) << c.name.toStdString();
  EXPECT_EQ(markProblem(QStringLiteral("2024期中")), "");
  // A mark with a character that cannot be kept is refused with a message that names the
  // character's code point.
  EXPECT_TRUE(markProblem(QStringLiteral("\U0001F600")).contains(QStringLiteral("U+1F600")));
}

TEST(ImportRulesTest, ChosenFileNamesTheMarkAndTheBook) {
  // Only the last extension is dropped, whatever its case and whichever separator the path uses; a
  // bare filter pattern counts as no file chosen.
  EXPECT_EQ(baseNameOf("/home/li/unit 3.test.txt"), "unit 3.test");
  EXPECT_EQ(baseNameOf("C:\\题目\\期中.TXT"), QStringLiteral("期中"));
  EXPECT_EQ(baseNameOf("/x/noext"), "noext");
  EXPECT_FALSE(isFileChosen(""));
  EXPECT_FALSE(isFileChosen("*.TXT"));
  EXPECT_TRUE(isFileChosen("/x/a.txt"));
}

TEST(ImportRulesTest, EncodingsAreToldApartAndUtf8BecomesGbk) {
  const QByteArray gbk = testing::gbkOf(QStringLiteral("1. 他 ____ 学生。\r\n"));
  const QByteArray utf8 = QStringLiteral("1. 他 ____ 学生。\r\n").toUtf8();
  // A UTF-16 byte-order mark or bytes that are neither GBK nor UTF-8 give Unknown, whether or not
  // a UTF-8 mark is present.
  EXPECT_EQ(detectEncoding("1. plain\r\n"), Encoding::Ascii);
  EXPECT_EQ(detectEncoding(gbk), Encoding::Gbk);
  EXPECT_EQ(detectEncoding(utf8), Encoding::Utf8);
  EXPECT_EQ(detectEncoding("\xEF\xBB\xBF" + utf8), Encoding::Utf8);
  EXPECT_EQ(detectEncoding(QByteArray("\xFF\xFE"
                                      "1\0.\0",
                                      6)),
            Encoding::Unknown);  // UTF-16
  EXPECT_EQ(detectEncoding(QByteArray("\xFF\xFF\xFF abc")), Encoding::Unknown);

  // GBK input must come back unchanged, and UTF-8 with or without its mark must turn into those
  // same bytes; readableText also turns CRLF into LF.
  EXPECT_EQ(toGbkText(gbk).bytes, gbk);  // GBK stays byte for byte
  EXPECT_EQ(toGbkText(utf8).bytes, gbk);
  EXPECT_EQ(toGbkText("\xEF\xBB\xBF" + utf8).bytes, gbk);
  EXPECT_EQ(readableText(gbk), QStringLiteral("1. 他 ____ 学生。\n"));
  EXPECT_EQ(readableText("\xEF\xBB\xBF" + utf8), QStringLiteral("1. 他 ____ 学生。\n"));
  // An unknown encoding is a plain problem, not a format problem, so the dialog shows the message
  // instead of the format-error window.
  GbkText unknown = toGbkText(QByteArray("\xFF\xFF\xFF abc"));
  EXPECT_EQ(unknown.problem, kUnknownEncoding);
  EXPECT_FALSE(unknown.formatProblem);

  // A character GBK lacks, on the third line: reported like a format problem, line and all.
  const QString text = QStringLiteral("1. one\nA. a B. b C. c D. d\n2. smile \U0001F600 here\n#A\n");
  // A character GBK lacks empties the bytes and gives a format problem that starts with its line
  // number (3 here) and quotes the character, so faultySelection can point at that line inside the
  // message.
  GbkText lacking = toGbkText(text.toUtf8());
  EXPECT_TRUE(lacking.formatProblem);
  EXPECT_TRUE(lacking.bytes.isEmpty());
  EXPECT_TRUE(lacking.problem.startsWith(QStringLiteral("在第3行:"))) << lacking.problem.toStdString();
  EXPECT_TRUE(lacking.problem.contains(QStringLiteral("“\U0001F600”（U+1F600）")));
  auto sel = faultySelection(lacking.problem);
  ASSERT_TRUE(sel.has_value());
  EXPECT_TRUE(lacking.problem.mid(sel->first).startsWith(QStringLiteral("2. smile")));
}

TEST(ImportRulesTest, ResultsAndMessages) {
  // The engine's result packs duplicates above 65536 and stored questions below it: 65536 * 2 + 5
  // splits into 2 duplicates and 5 stored.
  EXPECT_EQ(splitImportResult(65536 * 2 + 5).stored, 5);
  EXPECT_EQ(splitImportResult(65536 * 2 + 5).duplicates, 2);
  // With no duplicates the message only reports the count; with duplicates it adds an offer to
  // show the repeated questions.
  EXPECT_EQ(importedMessage({5, 0}), QStringLiteral("成功导入5道题目。"));
  EXPECT_EQ(importedMessage({0, 3}),
            QStringLiteral("成功导入0道题目，另有3道题目因为重复，没有导入,要看看这些重复题目吗？"));
  const QString checker = QStringLiteral(
      "在第4行附近:\r\n以下这个题目有问题。\r\n出错题目：\r\n\r\n3. The third question stem is long enough\r\n");
  auto sel = faultySelection(checker);
  ASSERT_TRUE(sel.has_value());
  // The selection starts at the question after the blank line and covers its first 32 characters;
  // a message without that layout gives no selection.
  EXPECT_EQ(checker.mid(sel->first, sel->second), QStringLiteral("3. The third question stem is lo"));
  EXPECT_FALSE(faultySelection(QStringLiteral("没有找到答案部分。")).has_value());
}

// An import through the library as the dialog runs it.
class ImportRunTest : public ::testing::Test {
 protected:
  ImportRequest request(const QString& file, bool apart) const {
    // Files live under the folder's root; the mark stays empty and repeated questions are skipped,
    // as the dialog's defaults are.
    ImportRequest r;
    r.textFile = f.root() + u'/' + file;
    r.bookName = QStringLiteral("我的题库");
    r.answersApart = apart;
    r.skipRepeated = true;
    r.installDir = f.install();
    r.learnerDir = f.learner();
    return r;
  }
  QString book() const { return bookPathOf(f.learner(), QStringLiteral("我的题库")); }
  // The engine is bound on each call's own thread, as ImportEngine requires, and no stage callback
  // is given.
  ImportOutcome run(const ImportRequest& r) { return runImport(r, ImportEngine::bound()); }
  LearnerFolder f;
};

// Two questions with their answers inline after "#", options on one line and then one per line,
// with CRLF endings.
const QByteArray kTogether =
    "1. He ____ a student.\r\nA. is B. are C. am D. be\r\n#A\r\n"
    "2. They ____ here.\r\nA. is\r\nB. are\r\nC. am\r\nD. be\r\n#B\r\n";

TEST_F(ImportRunTest, NewBookThenRepeatsSkippedWithAReport) {
  writeFile(f.root() + "/q.txt", kTogether);
  std::vector<ImportStage> stages;
  ImportOutcome first =
      runImport(request("q.txt", false), ImportEngine::bound(), [&](ImportStage s) { stages.push_back(s); });
  ASSERT_EQ(first.kind, ImportOutcome::Kind::Finished) << first.message.toStdString();
  EXPECT_TRUE(first.newBook);
  EXPECT_EQ(first.bookPath, book());
  EXPECT_EQ(first.count.stored, 2);
  EXPECT_EQ(first.message, QStringLiteral("成功导入2道题目。"));
  // With answers together, no Converting stage is reported between checking and importing.
  EXPECT_EQ(stages, (std::vector<ImportStage>{ImportStage::Reading, ImportStage::Checking, ImportStage::Importing}));
  EXPECT_EQ(QFileInfo(book()).size(), 2 * kRecordSize);

  // Importing the same file again finds an existing book, counts both questions as duplicates,
  // leaves the size at two records and writes their stems to the report.
  ImportOutcome again = run(request("q.txt", false));
  ASSERT_EQ(again.kind, ImportOutcome::Kind::Finished);
  EXPECT_FALSE(again.newBook);
  EXPECT_EQ(again.count.stored, 0);
  EXPECT_EQ(again.count.duplicates, 2);
  EXPECT_EQ(QFileInfo(book()).size(), 2 * kRecordSize);
  EXPECT_TRUE(readFile(again.reportPath).contains("He ____ a student."));
}

TEST_F(ImportRunTest, AnswersApartAndUtf8WithChineseExplanations) {
  // The answers-apart layout: questions first, then a line of "@@@@" and "number.letter" answers,
  // with LF endings.
  writeFile(f.root() + "/apart.txt",
            "1. He ____ a student.\nA. is B. are C. am D. be\n2. They ____ here.\n"
            "A. is B. are C. am D. be\n@@@@\n1.A 2.B\n");
  ImportOutcome apart = run(request("apart.txt", true));
  ASSERT_EQ(apart.kind, ImportOutcome::Kind::Finished) << apart.message.toStdString();
  EXPECT_EQ(apart.count.stored, 2);

  writeFile(f.root() + "/utf8.txt", QStringLiteral("3. I ____ finished.\nA. already B. yet C. still D. ever\n#A\n"
                                                   "already 用于肯定句。\n")
                                        .toUtf8());
  ImportRequest r = request("utf8.txt", false);
  r.mark = QStringLiteral("期中");
  ImportOutcome utf8 = run(r);
  ASSERT_EQ(utf8.kind, ImportOutcome::Kind::Finished) << utf8.message.toStdString();
  EXPECT_EQ(utf8.count.stored, 1);
  const QByteArray bytes = readFile(book());
  // The UTF-8 file adds one question to the existing book, so it now holds three records, and the
  // mark appears in brackets before the stem.
  EXPECT_EQ(bytes.size(), 3 * kRecordSize);
  // Full-width punctuation becomes ASCII on the way in.
  EXPECT_TRUE(bytes.contains(testing::gbkOf(QStringLiteral("already 用于肯定句.\n"))));
  EXPECT_TRUE(bytes.contains(testing::gbkOf(QStringLiteral("[期中]I ____ finished."))));
}

TEST_F(ImportRunTest, EveryStopLeavesTheBookByteIdentical) {
  writeFile(f.root() + "/q.txt", kTogether);
  // A first good import gives a book to compare with; every failing import below must leave it
  // byte for byte, checked once at the end.
  ASSERT_EQ(run(request("q.txt", false)).kind, ImportOutcome::Kind::Finished);
  const QByteArray before = readFile(book());

  // Question 2 has only two options before its answer, so the checker must quote it in a format
  // problem.
  writeFile(f.root() + "/faulty.txt", "1. One\nA. a B. b C. c D. d\n#A\n2. Two\nA. a B. b\n#B\n3. Three\n");
  ImportOutcome faulty = run(request("faulty.txt", false));
  EXPECT_EQ(faulty.kind, ImportOutcome::Kind::FormatProblem);
  EXPECT_TRUE(faulty.message.contains(QStringLiteral("答案前面的选项还不够4个"))) << faulty.message.toStdString();
  EXPECT_TRUE(faulty.message.contains(QStringLiteral("2. Two")));

  // The answer list names only question 2, so question 1 has no answer and the run stops at the
  // check.
  writeFile(f.root() + "/noanswers.txt", "1. One\nA. a B. b C. c D. d\n@@@@\n2.A\n");
  ImportOutcome missing = run(request("noanswers.txt", true));
  EXPECT_EQ(missing.kind, ImportOutcome::Kind::FormatProblem);
  EXPECT_TRUE(missing.message.startsWith(QStringLiteral("第1题找不到答案。")));

  writeFile(f.root() + "/emoji.txt", QStringLiteral("1. 笑 \U0001F600\nA. a B. b C. c D. d\n#A\n").toUtf8());
  ImportOutcome lacking = run(request("emoji.txt", false));
  EXPECT_EQ(lacking.kind, ImportOutcome::Kind::FormatProblem);
  EXPECT_TRUE(lacking.message.startsWith(QStringLiteral("在第1行:")));

  writeFile(f.root() + "/utf16.txt", QByteArray("\xFF\xFE"
                                                "1\0.\0",
                                                6));
  // UTF-16 and a missing file stop before the check, as plain problems.
  EXPECT_EQ(run(request("utf16.txt", false)).message, kUnknownEncoding);
  ImportOutcome gone = run(request("missing.txt", false));
  EXPECT_EQ(gone.kind, ImportOutcome::Kind::Problem);
  EXPECT_TRUE(gone.message.startsWith(QStringLiteral("无法读取要导入的文件：")));

  // A huge file is refused at once, unread, naming the file.
  writeFile(f.root() + "/huge.txt", kTogether);
  // Two GiB (2 << 30 bytes), sparse, so no disk is used; finishing within a second shows the size
  // is checked before any reading.
  ASSERT_TRUE(QFile(f.root() + "/huge.txt").resize(qint64(2) << 30));  // sparse
  QElapsedTimer clock;
  clock.start();
  ImportOutcome huge = run(request("huge.txt", false));
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_EQ(huge.kind, ImportOutcome::Kind::Problem);
  EXPECT_EQ(huge.message, kTooLarge.arg(QDir::toNativeSeparators(f.root() + "/huge.txt")));

  EXPECT_EQ(readFile(book()), before);
}

}  // namespace
}  // namespace pellacor
