/*
 * Runs VocabularyModel over a scratch folder with one installed library, one imported library, two
 * user books and their progress files. It checks node texts and counts, a record reset, a recount
 * after a book changes, and which files and nodes deleteBook removes. The progress values are
 * chosen so their high halves, read as choices against answers 0 to 3, give known right and wrong
 * counts.
 */
#include "catalogue/model/vocabulary_model.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "catalogue/model/tests/test_files.h"
#include "fixtures.h"

namespace pellacor {
namespace {

using testing::LearnerFolder;
using testing::readInts;
using testing::writeInts;

TEST(VocabularyModelTest, CountsDeletesAndResetsTheLearnersLibraries) {
  LearnerFolder f;
  auto qs = corvalis::testing::sampleQuestions(4);  // answers 0, 1, 2, 3
  corvalis::testing::writeLibrary((f.install() + "/qtlib/lib1.dat").toStdString(), qs, true);
  corvalis::testing::writeLibrary((f.books() + "/mine.imp").toStdString(), qs, false);
  writeInts(f.books() + "/mine-b.usd", {0, 3});
  writeInts(f.books() + "/lib1-错题本.usd", {2});
  // Choices 1, 1, 3: question 0 right, 1 wrong, 2 right, giving 3 done and 2 right.
  writeInts(f.learner() + "/mine.imp.qtag", {1 << 16, 1 << 16, (3 << 16) + 2});
  // Choices 1 and 4: question 0 right and question 1 wrong; questions 2 and 3 have no entry.
  writeInts(f.learner() + "/lib1.dat.qtag", {(1 << 16) + 7, 4 << 16});

  VocabularyModel m;
  m.load(f.install(), f.learner(), {{"qtlib/lib1.dat", "Lib 1"}});
  const TreeModel& t = m.catalogue.tree;
  ASSERT_EQ(t.size(), 6);
  EXPECT_EQ(t.node(3).text, QStringLiteral("lib1-错题本(1题)"));
  EXPECT_EQ(t.node(5).text, QStringLiteral("mine(4题)"));

  LibraryCounts lib1 = m.libraryCounts("qtlib/lib1.dat");
  EXPECT_EQ(lib1.total, 4);
  EXPECT_EQ(lib1.right, 1);
  EXPECT_EQ(lib1.wrong, 1);
  LibraryCounts mine = m.libraryCounts(m.libraryFileOf(5));
  EXPECT_EQ(mine.done, 3);
  EXPECT_EQ(mine.right, 2);

  // The book lists questions 0 and 3; entry 0 is cleared and entry 3 lies past the file's end, so
  // the file keeps its length.
  EXPECT_EQ(m.resetRecords(f.books() + "/mine-b.usd", m.libraryFileOf(5)), ResetResult::Done);
  EXPECT_EQ(readInts(f.learner() + "/mine.imp.qtag"), (std::vector<int32_t>{0, 1 << 16, (3 << 16) + 2}));

  writeInts(f.books() + "/lib1-错题本.usd", {2, 3});
  // The book name is found whatever its case, and the node index 3 comes back.
  EXPECT_EQ(m.refreshBook(f.books() + "/LIB1-错题本.usd"), 3);
  EXPECT_EQ(t.node(3).text, QStringLiteral("lib1-错题本(2题)"));

  // An installed library is never deleted, whatever asks for it.
  m.deleteBook("", "qtlib/lib1.dat");
  EXPECT_TRUE(QFileInfo::exists(f.install() + "/qtlib/lib1.dat"));
  EXPECT_EQ(m.catalogue.tree.topLevel().size(), 3u);

  // Deleting an imported library also removes its book, its progress file and its nodes 4 and 5,
  // while the installed library's book node 3 stays.
  m.deleteBook("", m.libraryFileOf(5));
  EXPECT_FALSE(QFileInfo::exists(f.books() + "/mine.imp"));
  EXPECT_FALSE(QFileInfo::exists(f.books() + "/mine-b.usd"));
  EXPECT_FALSE(QFileInfo::exists(f.learner() + "/mine.imp.qtag"));
  EXPECT_FALSE(t.isValid(4));
  EXPECT_FALSE(t.isValid(5));
  EXPECT_TRUE(t.isValid(3));

  // Deleting a user book leaves its library's progress file in place.
  m.deleteBook(f.books() + "/lib1-错题本.usd", "qtlib/lib1.dat");
  EXPECT_FALSE(t.isValid(3));
  EXPECT_TRUE(QFileInfo::exists(f.learner() + "/lib1.dat.qtag"));
}

}  // namespace
}  // namespace pellacor
