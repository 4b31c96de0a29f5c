/*
 * Tests the guide model against a complete product built in a temporary learner folder. The
 * product has the guide text, a question index and library, shipped and marked documents, and one
 * mistake book. The fixture loads it before every test, so each test starts from the same trees,
 * counts and running number. The tests then cover damaged files, document lookup, tallies, the
 * records page, resets and book handling.
 */
#include "grammar/guide_model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "catalogue/model/catalogue_io.h"
#include "catalogue/model/tests/test_files.h"
#include "fixtures.h"
#include "program/libraries.h"

namespace pellacor {
namespace {

using testing::gbkOf;
using testing::textOfGbk;

using testing::LearnerFolder;
using testing::readFile;
using testing::readInts;
using testing::writeFile;
using testing::writeInts;

// The top bit of a grammar code flags a typical question; the remaining bits give the point
// number.
constexpr int32_t kTypical = static_cast<int32_t>(0x80000000u);

// An installed grammar product: a guide with two chapters, six questions and two documents.
class GuideModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(f.install()).mkpath("lib");
    QDir(f.install()).mkpath("grammarguide");
    QDir(f.learner()).mkpath("userguide");
    // The four digits after CLAS or FILE are the level, and the text after "|" is the grammar id
    // of a point's document. The last chapter is the root that mistake books hang under.
    writeFile(f.install() + "/grammarguide.txt", gbkOf(QStringLiteral("CLAS0001第一章 时态\r\n"
                                                                      "CLAS0002一般时\r\n"
                                                                      "FILE0003语法总述|01-001\r\n"
                                                                      "FILE0003一般现在时|01-002\r\n"
                                                                      "FILE0002进行时|01-003\r\n"
                                                                      "CLAS0001第二章 名词\r\n"
                                                                      "FILE0002可数名词|02-001\r\n"
                                                                      "CLAS0001您摘录的题目\r\n")));
    // question: class, grammar code, correct answer
    const struct {
      int cls;
      int32_t code;
      int answer;
    } qs[] = {{3, 1001, 0}, {5, 1002 | kTypical, 1}, {8, 1002, 2}, {12, 1003, 0}, {1, 2001, 1}, {1, 0, 0}};
    QByteArray idx;
    std::vector<corvalis::testing::Question> lib;
    for (const auto& q : qs) {
      int32_t e[3] = {0, q.cls, q.code};
      idx.append(reinterpret_cast<const char*>(e), sizeof e);
      corvalis::testing::Question question;
      question.stem = "stem";
      question.choices = {"a", "b", "c", "d"};
      question.answer = q.answer;
      lib.push_back(question);
    }
    writeFile(f.install() + "/lib/dedevir.idx", idx);
    corvalis::testing::writeLibrary((f.install() + "/lib/newdedevir.dat").toStdString(), lib, true);
    // Writes the shipped documents of 01-002 and 02-001, plus a learner's marked copy of 02-001
    // that documentPath prefers.
    VC_CALL(Marlowic, -1, vcInitGrammarIdxEx, gbkOf(f.install() + "/grammarguide/g_01-002.htm").constData(),
            "<p>shipped</p>");
    VC_CALL(Marlowic, -1, vcInitGrammarIdxEx, gbkOf(f.install() + "/grammarguide/g_02-001.htm").constData(),
            "<p>nouns</p>");
    VC_CALL(Marlowic, -1, vcInitGrammarIdxEx, gbkOf(f.learner() + "/userguide/g_02-001.htm").constData(),
            "<p>marked</p>");
    // A mistake book with two entries, which the catalogue shows as newdedevir-错题本(2题).
    writeInts(f.books() + "/newdedevir-错题本.usd", {1, 4});
    ASSERT_EQ(m.load(f.install(), f.learner()), GuideLoad::Loaded);
  }

  // Returns the first valid catalogue node whose text starts with textStart, or -1. A prefix match
  // is needed because the texts carry counts.
  int catalogueNode(const QString& textStart) const {
    for (int i = 0; i < m.catalogue.tree.size(); ++i)
      if (m.catalogue.tree.isValid(i) && m.catalogue.tree.node(i).text.startsWith(textStart)) return i;
    return -1;
  }

  LearnerFolder f;
  GuideModel m;
};

TEST_F(GuideModelTest, BuildsBothTreesWithCountsAndBooks) {
  QStringList texts;
  for (int i = 0; i < m.catalogue.tree.size(); ++i) texts << m.catalogue.tree.node(i).text;
  // Chapters and level-three points stay out of the catalogue. 一般时 adds 01-001 (one question) to
  // 01-002 (two, one of them typical) for 3.
  EXPECT_EQ(texts,
            (QStringList{QStringLiteral("一般时(3题)"), QStringLiteral("进行时(1题)"), QStringLiteral("可数名词(1题)"),
                         QStringLiteral("您摘录的题目"), QStringLiteral("newdedevir-错题本(2题)")}));
  EXPECT_EQ(m.article.node(3).text, QStringLiteral("一般现在时(2题)"));
  // A book key is its kind, a running number and the file name. The guide's eight lines took
  // numbers 0 to 7, so the book got 8 and the next number is 9.
  EXPECT_EQ(m.catalogue.tree.node(4).key, QStringLiteral("DigestChoice0008|newdedevir-错题本.usd"));
  EXPECT_EQ(m.runningNumber, 9);
  EXPECT_EQ(m.typicalCount("01-002"), 1);
  EXPECT_EQ(m.typicalCount("01-003"), 0);
  // 语法总述 is an overview point, so it takes its parent class's title.
  EXPECT_EQ(m.titleOf("01-001"), QStringLiteral("一般时"));

  GuideModel missing;
  // The root folder has no guide file, so the load cannot open it and the trees stay empty.
  EXPECT_EQ(missing.load(f.root(), f.learner()), GuideLoad::CannotOpen);
  EXPECT_EQ(missing.article.size(), 0);
}

TEST_F(GuideModelTest, ADamagedGuideFileIsReportedAsDamaged) {
  const QString guide = f.install() + u'/' + guideFile();
  struct Case {
    QByteArray bytes;
    bool huge;
  } cases[] = {
      {QByteArray("\x81\x20\xff\xfe\x80 not a guide\r\n\xff\xff\r\n"), false},  // no GBK text
      {QByteArray("just some words\r\nand more\r\n"), false},                   // no node
      {QByteArray(), true},                                                     // 2 GB, sparse
  };
  for (const Case& c : cases) {
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    // resize leaves a sparse 2 GB file. The load must report it as damaged within the one-second
    // limit instead of reading it through.
    if (c.huge) {
      ASSERT_TRUE(file.resize(qint64(2) << 30));
    }
    file.close();
    GuideModel damaged;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(damaged.load(f.install(), f.learner()), GuideLoad::Damaged) << c.bytes.toHex().toStdString();
    EXPECT_LT(clock.elapsed(), 1000);
  }
  EXPECT_TRUE(guideDamagedText(guide).contains(QDir::toNativeSeparators(guide)));
}

// A damaged document shows a notice naming the file instead of the page before it.
TEST_F(GuideModelTest, ADamagedDocumentSaysSo) {
  auto shipped = m.documentPath("01-002");
  ASSERT_TRUE(shipped);
  EXPECT_EQ(grammarDocumentBody(*shipped), QString("<p>shipped</p>"));
  const QString doc = *shipped;
  // Three damaged forms of one document: bytes that are no GBK once unscrambled, an empty file,
  // and a 2 GB sparse file. Each must quickly give a notice that names the file and contains 已损坏.
  for (int kind = 0; kind < 3; ++kind) {
    QFile file(doc);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (kind == 0) file.write("\x22\x3f\x93\x2d\xc9\xb5\x8e\xfa", 8);  // unscrambles to bytes that are no GBK
    if (kind == 2) {
      ASSERT_TRUE(file.resize(qint64(2) << 30));  // huge, sparse
    }
    file.close();  // kind 1: empty
    QElapsedTimer clock;
    clock.start();
    const QString body = grammarDocumentBody(doc);
    EXPECT_LT(clock.elapsed(), 1000) << kind;
    EXPECT_TRUE(body.contains(QDir::toNativeSeparators(doc))) << kind << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("已损坏"))) << kind;
  }
}

TEST_F(GuideModelTest, FindsDocumentsPreferringTheMarkedCopy) {
  auto shipped = m.documentPath("01-002");
  ASSERT_TRUE(shipped);
  EXPECT_EQ(*shipped, f.install() + "/grammarguide/g_01-002.htm");
  EXPECT_EQ(readScrambledPage(*shipped), QString("<p>shipped</p>"));
  EXPECT_EQ(m.documentPath("02-001"), f.learner() + "/userguide/g_02-001.htm");
  EXPECT_EQ(GuideModel::documentFileName(*shipped), "g_01-002.htm");
  // 01-001 has no document in either folder, and an id that is a path or empty is refused.
  EXPECT_FALSE(m.documentPath("01-001"));
  EXPECT_FALSE(m.documentPath("../grammarguide"));
  EXPECT_FALSE(m.documentPath(""));
}

TEST_F(GuideModelTest, CountsTheChapterAndWritesTheRecordsTable) {
  // Question 0 (class 3) wrong, 1 (class 5) right, 3 (class 12) wrong.
  writeInts(f.learner() + "/newdedevir.dat.qtag", {2 << 16, 2 << 16, 0, 3 << 16});
  // Tallies are split into groups by each question's class and counted over every point under the
  // node. A book node tallies nothing.
  GroupTallies t = m.chapterTallies(catalogueNode(QStringLiteral("一般时")));
  EXPECT_EQ(t[kXiaoxue].total, 1);
  EXPECT_EQ(t[kXiaoxue].wrong, 1);
  EXPECT_EQ(t[kChuzhong].total, 2);
  EXPECT_EQ(t[kChuzhong].done, 2);
  EXPECT_EQ(t[kChuzhong].wrong, 1);
  EXPECT_EQ(t[kGaozhong].total, 1);
  EXPECT_EQ(t[kDaxue].total, 0);
  EXPECT_EQ(m.chapterTallies(catalogueNode(QStringLiteral("进行时")))[kDaxue].wrong, 1);
  EXPECT_EQ(m.chapterTallies(catalogueNode(QStringLiteral("newdedevir")))[kOverall].total, 0);

  // The records table has one row per catalogue category before the digest root: 一般时, 进行时 and
  // 可数名词.
  auto rows = m.recordsRows();
  ASSERT_EQ(rows.size(), 3u);  // stops at "您摘录的题目"
  EXPECT_EQ(rows[0].tallies[kOverall].done, 2);
  auto path = m.writeRecords();
  ASSERT_TRUE(path);
  // The page is written as records.htm in the learner folder and equals recordsHtml of the same
  // rows.
  EXPECT_EQ(*path, f.learner() + "/records.htm");
  EXPECT_EQ(readFile(*path), recordsHtml(rows));
}

TEST_F(GuideModelTest, ResetsCategoriesAndBooksKeepingDegrees) {
  QString s = f.learner() + "/newdedevir.dat.qtag";
  // A reset clears the high 16 bits of each affected entry and keeps the low 16, which the test
  // name calls degrees.
  writeInts(s, {(1 << 16) + 4, (2 << 16) + 5, (3 << 16) + 6, (1 << 16), (1 << 16), (1 << 16)});
  EXPECT_EQ(m.resetRecords(catalogueNode(QStringLiteral("一般时"))), ResetResult::Done);
  EXPECT_EQ(readInts(s), (std::vector<int32_t>{4, 5, 6, 1 << 16, 1 << 16, 1 << 16}));
  // The book lists questions 1 and 4. Entry 1 already holds only low bits, so only entry 4
  // changes.
  EXPECT_EQ(m.resetRecords(catalogueNode(QStringLiteral("newdedevir"))), ResetResult::Done);
  EXPECT_EQ(readInts(s), (std::vector<int32_t>{4, 5, 6, 1 << 16, 0, 1 << 16}));
}

TEST_F(GuideModelTest, AddsRefreshesAndDeletesBooks) {
  writeInts(f.books() + "/newdedevir-new.usd", {1, 2, 3});
  // The new book takes the next running number, 9, and goes under the digest root.
  int node = m.addBook(kDigestChoice, f.books() + "/newdedevir-new.usd");
  EXPECT_EQ(m.catalogue.tree.node(node).key, QStringLiteral("DigestChoice0009|newdedevir-new.usd"));
  EXPECT_EQ(m.catalogue.tree.node(node).text, QStringLiteral("newdedevir-new(3题)"));
  EXPECT_EQ(m.catalogue.tree.node(node).parent, m.catalogue.digestRoot);
  writeInts(f.books() + "/newdedevir-new.usd", {1});
  // Refreshing rereads the file, so the count in the text follows its single new entry.
  EXPECT_TRUE(m.refreshBookNode(node));
  EXPECT_EQ(m.catalogue.tree.node(node).text, QStringLiteral("newdedevir-new(1题)"));
  // Only book nodes can be deleted, and deleting one also removes its file.
  EXPECT_FALSE(m.deleteBook(catalogueNode(QStringLiteral("一般时"))));
  EXPECT_TRUE(m.deleteBook(node));
  EXPECT_FALSE(m.catalogue.tree.isValid(node));
  EXPECT_FALSE(QFileInfo::exists(f.books() + "/newdedevir-new.usd"));
}

}  // namespace
}  // namespace pellacor
