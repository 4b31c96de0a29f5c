/*
 * Tests resetting learner records and reading the catalogue's files. The reset cases check that
 * degrees and file length survive, that questions past the file or library are skipped, that a
 * book reset and a whole-library drop both work, and that write failures are reported. The reading
 * cases cover guide lines, the question index (including a refused oversized one), library counts
 * and answers, and the kind rules every reader shares.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "catalogue/model/catalogue_io.h"
#include "catalogue/model/catalogue_model.h"
#include "catalogue/model/record_maintenance.h"
#include "catalogue/model/tests/test_files.h"
#include "fixtures.h"

namespace pellacor {
namespace {

using testing::gbkOf;
using testing::textOfGbk;

using testing::LearnerFolder;
using testing::readInts;
using testing::writeFile;
using testing::writeInts;

// Packs a last answer into the upper 16 bits and a degree into the lower, so entry(1, 3) is 65539.
constexpr int32_t entry(int answer, int degree) { return answer * 65536 + degree; }

TEST(RecordMaintenance, ResetKeepsDegreesAndTheFileLength) {
  LearnerFolder f;
  QString s = f.learner() + "/newdedevir.dat.qtag";
  writeInts(s, {entry(1, 3), entry(2, 9), entry(5, 0)});
  // Question 4 lies beyond the file, 99 beyond the library: both are skipped without harm.
  EXPECT_EQ(resetQuestionsInProgressFile(s, 6, {0, 2, 4, 99, -1}), ResetResult::Done);
  EXPECT_EQ(readInts(s), (std::vector<int32_t>{3, entry(2, 9), 0}));
}

TEST(RecordMaintenance, MissingProgressFileBecomesEmpty) {
  LearnerFolder f;
  QString s = f.learner() + "/x.dat.qtag";
  EXPECT_EQ(resetQuestionsInProgressFile(s, 10, {1}), ResetResult::Done);
  EXPECT_TRUE(QFileInfo::exists(s));
  EXPECT_EQ(QFileInfo(s).size(), 0);
}

TEST(RecordMaintenance, FileLongerThanTheLibraryKeepsItsTail) {
  LearnerFolder f;
  QString s = f.learner() + "/x.dat.qtag";
  writeInts(s, {entry(1, 1), entry(1, 1), entry(1, 1)});
  // With a library size of 1 but a three-entry file, question 2 is still reset, because the array
  // is never shorter than the file.
  EXPECT_EQ(resetQuestionsInProgressFile(s, 1, {0, 2}), ResetResult::Done);
  EXPECT_EQ(readInts(s), (std::vector<int32_t>{1, entry(1, 1), 1}));
}

TEST(RecordMaintenance, Mode6BookResetAndLibraryDrop) {
  LearnerFolder f;
  QString lib = f.books() + "/mine.imp";
  QString s = f.learner() + "/mine.imp.qtag";
  writeInts(s, {entry(1, 2), entry(3, 4), entry(2, 5)});
  writeInts(f.books() + "/mine-b.usd", {2, 7});
  // The book lists questions 2 and 7. Only entry 2 exists, so it drops to its degree, 5, and 7 is
  // skipped.
  EXPECT_EQ(resetLibraryRecords(f.learner(), f.books() + "/mine-b.usd", lib), ResetResult::Done);
  EXPECT_EQ(readInts(s), (std::vector<int32_t>{entry(1, 2), entry(3, 4), 5}));
  EXPECT_EQ(resetLibraryRecords(f.learner(), "", lib), ResetResult::Done);
  EXPECT_FALSE(QFileInfo::exists(s));  // degrees go with it
  EXPECT_EQ(resetQuestion(QStringLiteral("时态(3题)")),
            QStringLiteral("真的要将题库“时态(3题)”恢复到都没做过状态吗？"));
}

TEST(RecordMaintenance, AFailedWriteIsReported) {
  LearnerFolder f;
  // A folder in the way of the file: nothing can replace it.
  QDir().mkpath(f.learner() + "/x.dat.qtag");
  // Both a folder at the file's path and a missing parent folder make the write fail.
  EXPECT_EQ(resetQuestionsInProgressFile(f.learner() + "/x.dat.qtag", 1, {0}), ResetResult::WriteFailed);
  EXPECT_EQ(resetQuestionsInProgressFile(f.learner() + "/gone/x.dat.qtag", 1, {0}), ResetResult::WriteFailed);
}

TEST(CatalogueIo, ReadsGuideIndexLibrariesAndCounts) {
  LearnerFolder f;
  // Lines are trimmed and blank lines kept. The 300-character line comes back as a 197-byte piece
  // and a 103-byte piece, giving five lines.
  QByteArray guide =
      gbkOf(QStringLiteral("CLAS0001第一章  \r\n  FILE0002现在时|03-012\r\n\r\nFILE0002") + QString(300, 'x') + "\r\n");
  writeFile(f.install() + "/grammarguide.txt", guide);
  auto lines = readGuideFile(f.install() + "/grammarguide.txt");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 5);  // a long line comes in 197-byte pieces
  EXPECT_EQ((*lines)[0], QStringLiteral("CLAS0001第一章"));
  EXPECT_EQ((*lines)[1], QStringLiteral("FILE0002现在时|03-012"));
  EXPECT_EQ((*lines)[2], "");
  EXPECT_EQ((*lines)[3].size(), 197);
  EXPECT_FALSE(readGuideFile(f.install() + "/missing.txt"));

  QByteArray idx;
  // Each entry takes three int32 values, so twelve values give four entries.
  const int32_t raw[] = {0, 3, 3012, 0, 5, static_cast<int32_t>(0x80000BC4u), 0, 99, static_cast<int32_t>(0x80000BC4u),
                         0, 1, 4001};
  idx.append(reinterpret_cast<const char*>(raw), sizeof raw);
  writeFile(f.install() + "/dedevir.idx", idx);
  auto entries = readQuestionIndex(f.install() + "/dedevir.idx");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[3].grammarCode, 4001);
  EXPECT_TRUE(readQuestionIndex(f.install() + "/none.idx").empty());
  {
    // A huge index is refused at once, unread, and named to the learner.
    QFile huge(f.install() + "/huge.idx");
    // Resizing without writing makes a 2 GiB file cheaply. The handler is restored afterwards so
    // other tests see the previous one.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(2) << 30));  // sparse
    huge.close();
    QStringList refused;
    const auto previous = practice::setRefusedFileHandler([&](const QString& p) { refused << p; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(readQuestionIndex(huge.fileName()).empty());
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(refused, QStringList{huge.fileName()});
    practice::setRefusedFileHandler(previous);
  }
  EXPECT_EQ(typicalQuestionCount(f.install() + "/dedevir.idx", 3012), 2);
  EXPECT_EQ(typicalQuestionCount(f.install() + "/dedevir.idx", 4001), 0);
  // A missing index gives -1, while an index with no matching entry gives 0.
  EXPECT_EQ(typicalQuestionCount(f.install() + "/none.idx", 3012), -1);

  auto questions = corvalis::testing::sampleQuestions(5);
  // The installed copy is written with the flag set and the import with it cleared; both must read
  // back as five questions.
  corvalis::testing::writeLibrary((f.install() + "/lib.dat").toStdString(), questions, true);
  corvalis::testing::writeLibrary((f.books() + "/mine.imp").toStdString(), questions, false);
  EXPECT_EQ(libraryQuestionCount(f.install() + "/lib.dat"), 5);
  EXPECT_EQ(libraryQuestionCount(f.books() + "/mine.imp"), 5);
  EXPECT_EQ(libraryQuestionCount(f.install() + "/none.dat"), -1);
  auto answers = libraryAnswers(f.install() + "/lib.dat");
  ASSERT_TRUE(answers);
  EXPECT_EQ(*answers, (std::vector<int32_t>{0, 1, 2, 3, 0}));
  // One rule of library kinds for every reader: installed libraries are scrambled, imports are not.
  struct Kind {
    const char* path;
    bool scrambled, imported, book;
  } kinds[] = {{"qtlib/a.DAT", true, false, false},
               {"lib/newdedevir.dat", true, false, false},
               {"C:\\x\\userbook_choice\\a.IMP", false, true, false},
               {"a-错题本.usd", true, false, true}};
  for (const Kind& k : kinds) {
    EXPECT_EQ(isScrambledLibrary(QString::fromUtf8(k.path)), k.scrambled) << k.path;
    EXPECT_EQ(isImportedLibrary(QString::fromUtf8(k.path)), k.imported) << k.path;
    EXPECT_EQ(isBookFile(QString::fromUtf8(k.path)), k.book) << k.path;
  }
}

}  // namespace
}  // namespace pellacor
