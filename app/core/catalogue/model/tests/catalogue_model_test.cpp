/*
 * Tests how Catalogue builds and reads its tree. Installed libraries come first, then the digest
 * and import roots, then book files found in the learner folder. The running counter is shared
 * through every add and numbers each node's key. Further cases check which library file a node
 * resolves to, the messages for a bad selection, the counts appended to grammar categories, each
 * node's kind, and that file paths and deletions stay inside the learner folder.
 */
#include "catalogue/model/catalogue_model.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "catalogue/model/tests/test_files.h"
#include "grammar/guide_tree.h"

namespace pellacor {
namespace {

using testing::LearnerFolder;
using testing::writeFile;
using testing::writeInts;

// Gives .imp files 12 questions and other files 3, so a book's text shows which kind of file was
// counted.
int fixedCount(const QString& name) { return name.endsWith(".imp") ? 12 : 3; }

const std::vector<LibraryEntry> kLibraries = {
    {"qtlib/十年高考真题及扩展.dat", "十年高考真题及扩展(410题)"},
    {"qtlib/中考真题及扩展.dat", "中考真题及扩展(408题)"},
    {"qtlib/大学词汇练习.dat", "大学词汇练习(408题)"},
};

// Three libraries take nodes 0 to 2 and the two roots take 3 and 4, leaving the two books at 5 and
// 6, seven nodes in all. Each key carries the running number at the time of its add.
TEST(CatalogueMode6, BuildsLibrariesRootsAndBooks) {
  LearnerFolder f;
  writeInts(f.books() + "/中考真题及扩展-错题本.usd", {1, 2, 3});
  writeFile(f.books() + "/mine.imp", "");
  Catalogue c;
  int running = 0;
  c.addLibraries(kLibraries, running);
  c.addBookFiles(f.learner(), true, fixedCount, running);
  const TreeModel& t = c.tree;
  ASSERT_EQ(t.size(), 7);
  EXPECT_EQ(t.node(0).key, QStringLiteral("CLAS_OriQtLib0000|qtlib/十年高考真题及扩展.dat"));
  EXPECT_EQ(t.node(0).text, QStringLiteral("十年高考真题及扩展(410题)"));
  EXPECT_EQ(t.node(3).key, "CLAS_DigestQtLib0003");
  EXPECT_EQ(t.node(3).text, QStringLiteral("您摘录的题库"));
  EXPECT_EQ(t.node(4).key, "CLAS_ImportQtLib0004");
  EXPECT_EQ(t.node(5).key, QStringLiteral("DigestChoice0005|中考真题及扩展-错题本.usd"));
  EXPECT_EQ(t.node(5).text, QStringLiteral("中考真题及扩展-错题本(3题)"));
  EXPECT_EQ(t.node(5).parent, c.digestRoot);
  EXPECT_EQ(t.node(6).key, "ImportChoice0006|mine.imp");
  EXPECT_EQ(t.node(6).text, QStringLiteral("mine(12题)"));
  EXPECT_EQ(t.node(6).parent, c.importRoot);
  EXPECT_EQ(t.node(6).image, kBookImage);

  // A book added after the folder scan carries a dash before its number. Adding a book of an
  // unknown kind returns -1 and, as running ends at 8, does not use up a number.
  int added = c.addBook(kImportChoice, f.books() + "/new.imp", 40, running);
  EXPECT_EQ(t.node(added).key, "ImportChoice-0007|new.imp");
  EXPECT_EQ(t.node(added).text, QStringLiteral("new(40题)"));
  EXPECT_EQ(c.addBook("Other", "x.usd", 1, running), -1);
  EXPECT_EQ(running, 8);
  // Book lookup matches the file name alone, whatever its folder and letter case.
  EXPECT_EQ(c.findBookNode("/somewhere/MINE.IMP"), 6);
}

TEST(CatalogueMode6, ResolvesTheLibraryOfANodeAndRefusesRoots) {
  LearnerFolder f;
  writeFile(f.install() + "/qtlib/lib1.dat", "");
  Catalogue c;
  int running = 0;
  c.addLibraries({{"qtlib/lib1.dat", "Lib 1"}}, running);
  int usdInstalled = c.tree.add(c.digestRoot, "DigestChoice0003|lib1-a.usd", "lib1-a(1题)", kBookImage);
  int usdImported = c.tree.add(c.digestRoot, "DigestChoice0004|gone-b.usd", "gone-b(1题)", kBookImage);
  int imp = c.tree.add(c.importRoot, "ImportChoice0005|mine.imp", "mine(2题)", kBookImage);
  int evil = c.tree.add(c.importRoot, "ImportChoice0006|../../x.imp", "x", kBookImage);

  // A digest book resolves to the installed library whose name is its prefix when that library
  // file exists under the install folder. Otherwise it resolves to the learner's import of that
  // name.
  EXPECT_EQ(c.libraryFileOfNode(0, f.install(), f.learner()), "qtlib/lib1.dat");
  EXPECT_EQ(c.libraryFileOfNode(usdInstalled, f.install(), f.learner()), "qtlib/lib1.dat");
  // A book whose library is not installed belongs to the learner's import of that name.
  EXPECT_EQ(c.libraryFileOfNode(usdImported, f.install(), f.learner()), f.books() + "/gone.imp");
  EXPECT_EQ(c.libraryFileOfNode(imp, f.install(), f.learner()), f.books() + "/mine.imp");
  // A key whose file name climbs out of the folder, and any root node, resolve to no library at
  // all.
  EXPECT_EQ(c.libraryFileOfNode(evil, f.install(), f.learner()), "");
  EXPECT_EQ(c.libraryFileOfNode(c.digestRoot, f.install(), f.learner()), "");

  EXPECT_EQ(c.librarySelectionProblem(-1), QStringLiteral("请先在习题目录中选中一个题库，然后才能进行本操作。"));
  EXPECT_EQ(c.librarySelectionProblem(c.digestRoot),
            QStringLiteral("请先双击展开“您摘录的题库”目录,然后选择里面具体一个题库"));
  EXPECT_EQ(c.librarySelectionProblem(c.importRoot),
            QStringLiteral("请先双击展开“您自建的题库”目录,然后选择里面具体一个题库"));
  EXPECT_EQ(c.librarySelectionProblem(imp), "");
  EXPECT_EQ(c.librarySelectionProblem(0), "");
}

TEST(CatalogueMode5, AppendsSubtreeCountsToCategoriesWithoutOne) {
  GuideTrees g;
  int running = 0;
  // The count callback gives 5 for point 03-012 and 2 for any other point. buildGuideTrees takes
  // seven running numbers (0 to 6), so the book found afterwards gets 0007.
  buildGuideTrees(
      {"CLAS0001Chapter", "CLAS0002Class", "FILE0003P|03-012", "FILE0003Q|04-001", "FILE0002Point|03-012",
       "CLAS0002Empty", "CLAS0001您摘录的题目"},
      [](int p) { return p == 3012 ? 5 : 2; }, g, running);
  Catalogue c;
  c.tree = g.catalogue;
  c.digestRoot = g.digestRoot;
  LearnerFolder f;
  writeInts(f.books() + "/newdedevir-错题本.usd", {4, 5});
  c.addBookFiles(f.learner(), false, fixedCount, running);
  appendCategoryCounts(c, g.article, [&](int node) {
    int n = 0;
    // Counts each subtree's points, 5 for article node 2 and 2 for any other, so Class, with P and
    // Q below it, gets 5 + 2 = 7.
    for (int i : g.article.subtree(node)) n += g.article.node(i).key.contains('|') ? (i == 2 ? 5 : 2) : 0;
    return n;
  });
  const TreeModel& t = c.tree;
  // Only five nodes reach the catalogue: Class, Point, Empty, the digest root and the one book,
  // whose 3 comes from fixedCount.
  ASSERT_EQ(t.size(), 5);
  EXPECT_EQ(t.node(0).text, QStringLiteral("Class(7题)"));
  EXPECT_EQ(t.node(1).text, QStringLiteral("Point(5题)"));  // already counted: unchanged
  EXPECT_EQ(t.node(2).text, QStringLiteral("Empty(0题)"));
  EXPECT_EQ(t.node(3).text, QStringLiteral("您摘录的题目"));
  EXPECT_EQ(t.node(4).key, QStringLiteral("DigestChoice0007|newdedevir-错题本.usd"));
  EXPECT_EQ(t.node(4).text, QStringLiteral("newdedevir-错题本(3题)"));
  EXPECT_EQ(findTreeNode(g.article, "04-001"), 3);
  EXPECT_EQ(findTreeNode(g.article, "09-009"), -1);
}

TEST(CatalogueKinds, EachNodeSaysWhatItStandsFor) {
  LearnerFolder f;
  writeInts(f.books() + "/lib1-a.usd", {1});
  writeFile(f.books() + "/mine.imp", "");
  Catalogue vocabulary;
  int running = 0;
  vocabulary.addLibraries({{"qtlib/lib1.dat", "Lib 1(0题)"}}, running);
  vocabulary.addBookFiles(
      f.learner(), true, [](const QString&) { return 0; }, running);
  EXPECT_EQ(vocabulary.kindOf(0), NodeKind::Library);  // a library is never an empty chapter, whatever its count
  EXPECT_EQ(vocabulary.kindOf(vocabulary.digestRoot), NodeKind::DigestRoot);
  EXPECT_EQ(vocabulary.kindOf(vocabulary.importRoot), NodeKind::ImportRoot);
  EXPECT_EQ(vocabulary.kindOf(3), NodeKind::Book);
  EXPECT_EQ(vocabulary.kindOf(4), NodeKind::ImportedLibrary);
  EXPECT_EQ(vocabulary.kindOf(vocabulary.addBook(kImportChoice, "new.imp", 0, running)), NodeKind::ImportedLibrary);
  EXPECT_EQ(vocabulary.kindOf(-1), NodeKind::None);
  EXPECT_EQ(vocabulary.kindOf(99), NodeKind::None);

  GuideTrees g;
  running = 0;
  buildGuideTrees(
      {"CLAS0001Chapter", "CLAS0002Class", "FILE0003P|03-012", "CLAS0002Empty", "CLAS0001您摘录的题目"},
      [](int) { return 1; }, g, running);
  Catalogue grammar;
  grammar.tree = g.catalogue;
  grammar.digestRoot = g.digestRoot;
  // Only Class gets a count, so Empty is left at 0 and is reported as an empty chapter.
  appendCategoryCounts(grammar, g.article, [&](int node) { return g.article.node(node).text == "Class" ? 1 : 0; });
  ASSERT_EQ(grammar.tree.size(), 3);
  EXPECT_EQ(grammar.kindOf(0), NodeKind::Chapter);
  EXPECT_EQ(grammar.kindOf(1), NodeKind::EmptyChapter);
  EXPECT_EQ(grammar.kindOf(grammar.digestRoot), NodeKind::DigestRoot);
  const int book = grammar.addBook(kDigestChoice, "newdedevir-x.usd", 0, running);
  EXPECT_EQ(grammar.tree.node(book).text, QStringLiteral("newdedevir-x(0题)"));
  EXPECT_EQ(grammar.kindOf(book), NodeKind::Book);  // an empty book is still a book
}

TEST(CatalogueFiles, KeepsEveryPathInsideTheLearnerFolder) {
  LearnerFolder f;
  // fileInFolder accepts a bare file name only; empty names, dot names and any slash or backslash
  // give "".
  EXPECT_EQ(fileInFolder("/a", "b.usd"), "/a/b.usd");
  for (const char* bad : {"", ".", "..", "../b.usd", "x/y.usd", "..\\b.usd"})
    EXPECT_EQ(fileInFolder("/a", bad), "") << bad;
  // A progress file is the library's base name plus .qtag in the learner folder, whichever
  // separator the library path uses.
  EXPECT_EQ(progressFileOf(f.learner(), "qtlib/十年.dat"), f.learner() + QStringLiteral("/十年.dat.qtag"));
  EXPECT_EQ(progressFileOf(f.learner(), "lib\\newdedevir.dat"), f.learner() + "/newdedevir.dat.qtag");

  writeFile(f.learner() + "/precious.txt", "x");
  EXPECT_FALSE(deleteBookFile(f.learner(), "../precious.txt"));
  EXPECT_TRUE(QFileInfo::exists(f.learner() + "/precious.txt"));
  writeFile(f.books() + "/a.usd", "");
  EXPECT_TRUE(deleteBookFile(f.learner(), "a.usd"));
  EXPECT_FALSE(QFileInfo::exists(f.books() + "/a.usd"));
}

// Deleting an import removes the .imp, its .qtag record and books named with its name plus a dash.
// Books of abcd, whose name merely starts with abc, survive. The returned list names the files
// taken from the book folder.
TEST(CatalogueFiles, DeletingAnImportedLibraryTakesItsBooksAndRecordsOnly) {
  LearnerFolder f;
  for (const char* name : {"abc.imp", "abc-错题本.usd", "abc-mine.usd", "abcd-other.usd", "abcd.imp"})
    writeFile(f.books() + "/" + QString::fromUtf8(name), "x");
  writeFile(f.learner() + "/abc.imp.qtag", "xxxx");
  writeFile(f.install() + "/qtlib/abc.dat", "x");

  // Installed libraries and files outside userbook_choice are never deleted.
  EXPECT_TRUE(deleteImportedLibrary(f.learner(), f.install() + "/qtlib/abc.dat").isEmpty());
  EXPECT_TRUE(deleteImportedLibrary(f.learner(), f.books() + "/../abc.imp.qtag").isEmpty());
  EXPECT_TRUE(QFileInfo::exists(f.install() + "/qtlib/abc.dat"));

  QStringList deleted = deleteImportedLibrary(f.learner(), f.books() + "/abc.imp");
  EXPECT_EQ(deleted, (QStringList{"abc.imp", QStringLiteral("abc-mine.usd"), QStringLiteral("abc-错题本.usd")}));
  EXPECT_FALSE(QFileInfo::exists(f.learner() + "/abc.imp.qtag"));
  EXPECT_TRUE(QFileInfo::exists(f.books() + "/abcd-other.usd"));  // another library's book
  EXPECT_TRUE(QFileInfo::exists(f.books() + "/abcd.imp"));
}

}  // namespace
}  // namespace pellacor
