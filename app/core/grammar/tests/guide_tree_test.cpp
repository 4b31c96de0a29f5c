/*
 * Tests how guide lines become the article and catalogue trees: parsing each line, placing it by
 * level and filtering the catalogue. It also covers the grammar id conversions, the question index
 * and the browsing history built on these trees. Question counts come from the fixed sampleCount
 * function, so every expected text can be traced by hand.
 */
#include "grammar/guide_tree.h"

#include <gtest/gtest.h>

#include "grammar/grammar_history.h"
#include "grammar/grammar_id.h"
#include "grammar/question_index.h"

namespace pellacor {
namespace {

struct ParseCase {
  const char* line;
  bool isClass;
  int level;
  const char* title;
  const char* tail;
};

TEST(GuideLine, ParsesKindLevelTitleAndTail) {
  const ParseCase cases[] = {
      {"CLAS0002Adjectives", true, 2, "Adjectives", ""},
      {"FILE0003现在时|03-012", false, 3, "现在时", "|03-012"},
      {"FILE0001Overview|01-001", false, 1, "Overview", "|01-001"},
      {"FILE0001The CLASS", true, 1, "The CLASS", ""},  // "CLAS" anywhere marks a class
      {"FILE12abTitle", false, 12, "Title", ""},        // leading digits only
      {"FILE", false, 0, "", ""},
  };
  for (const auto& c : cases) {
    GuideLine g = parseGuideLine(QString::fromUtf8(c.line));
    EXPECT_EQ(g.isClass, c.isClass) << c.line;
    EXPECT_EQ(g.level, c.level) << c.line;
    EXPECT_EQ(g.title, QString::fromUtf8(c.title)) << c.line;
    EXPECT_EQ(g.tail, QString::fromUtf8(c.tail)) << c.line;
  }
  // The key puts the running number after the level as four digits and keeps the tail; a class key
  // has no tail.
  EXPECT_EQ(guideNodeKey(parseGuideLine("FILE0003Tense|03-012"), 42), "FILE0003-0042|03-012");
  EXPECT_EQ(guideNodeKey(parseGuideLine("CLAS0002Adjectives"), 7), "CLAS0002-0007");
}

// Questions per point used by the tree tests: 03-012 has 4, 03-013 none, 04-001 has 2.
int sampleCount(int point) { return point == 3012 ? 4 : point == 4001 ? 2 : 0; }

GuideTrees build(const QStringList& lines, int start = 0) {
  GuideTrees t;
  int running = start;
  // start is the running number the first placed line receives; with 10, the keys begin at 0010.
  buildGuideTrees(lines, sampleCount, t, running);
  return t;
}

TEST(GuideTree, PlacesLinesByLevelWalkingUpFromTheLastNode) {
  GuideTrees t = build({
      "CLAS0001Chapter one",       // 0
      "FILE0003Deep|03-012",       // 1: level 3 under level 1 (only the last node counts)
      "CLAS0002Section",           // 2: climbs to chapter one
      "CLAS0002Sibling",           // 3: sibling of the section
      "FILE0003Point|03-013",      // 4: child of the sibling
      "CLAS0001Chapter two",       // 5
      "FILE0002Point two|04-001",  // 6
  });
  const TreeModel& a = t.article;
  ASSERT_EQ(a.size(), 7);
  // A parent is found by walking up from the last placed node to the first one with a lower level.
  // That is why Deep, at level 3, sits directly under the level-1 chapter.
  EXPECT_EQ(a.node(1).parent, 0);
  EXPECT_EQ(a.node(2).parent, 0);
  EXPECT_EQ(a.node(3).parent, 0);
  EXPECT_EQ(a.node(4).parent, 3);
  EXPECT_EQ(a.node(5).parent, -1);
  EXPECT_EQ(a.node(6).parent, 5);
  EXPECT_EQ(a.node(1).key, "FILE0003-0001|03-012");
  EXPECT_EQ(a.node(1).text, QStringLiteral("Deep(4题)"));
  EXPECT_EQ(a.node(4).text, QStringLiteral("Point(0题)"));
  EXPECT_EQ(a.node(2).text, "Section");  // no "|": no document, no count
  EXPECT_EQ(a.node(0).image, kClosedFolder);
  EXPECT_EQ(a.node(0).expandedImage, kOpenFolder);
  EXPECT_EQ(a.node(1).image, kBookImage);
}

TEST(GuideTree, SkipsLinesWithoutAPlace) {
  // The level-2 line before any chapter and the level-0 line have nowhere to go and are dropped.
  GuideTrees t = build({"FILE0002Orphan|03-012", "CLAS0001Chapter", "FILE0000Level zero", "FILE0002Kept|04-001"});
  ASSERT_EQ(t.article.size(), 2);
  EXPECT_EQ(t.article.node(0).key, "CLAS0001-0000");  // skipped lines take no running number
  EXPECT_EQ(t.article.node(1).key, "FILE0002-0001|04-001");
}

TEST(GuideTree, LevelTwoClassesAndPointsWithQuestionsEnterTheCatalogue) {
  GuideTrees t = build(
      {
          "CLAS0001Chapter",
          "CLAS0002Class",           // catalogue: a class
          "FILE0002With|03-012",     // catalogue: has questions
          "FILE0002Without|03-013",  // not in the catalogue: no questions
          "FILE0003Deep|04-001",     // level 3: article only
          "CLAS0001您导入的题目",    // skipped in this program
          "CLAS0001您摘录的题目",    // catalogue root
      },
      10);
  const TreeModel& c = t.catalogue;
  // The catalogue holds three nodes: the level-two class, the point with 4 questions and the
  // digest root. Without has 0 questions and Deep is level 3.
  ASSERT_EQ(c.size(), 3);
  EXPECT_EQ(c.node(0).key, "CLAS0002-0011");
  EXPECT_EQ(c.node(0).key, t.article.node(1).key);
  EXPECT_EQ(c.node(1).key, "FILE0002-0012|03-012");
  EXPECT_EQ(c.node(1).text, QStringLiteral("With(4题)"));
  EXPECT_EQ(c.node(2).text, kDigestRootTitle);
  // Chapter took 10, Class 11, With 12, Without 13 and Deep 14. The import root line is skipped
  // without taking a number, so the digest root gets 15.
  EXPECT_EQ(c.node(2).key, "CLAS0001-0015");  // numbers shared with the article tree
  EXPECT_EQ(t.digestRoot, 2);
  EXPECT_EQ(t.article.findText(kImportRootTitle), -1);
}

TEST(GuideTree, ContentTitleUsesTheChapterForAnOverview) {
  GuideTrees t = build({"CLAS0001Tenses", "FILE0002语法总述|03-012", "FILE0002Present|04-001"});
  // The overview point reports its chapter's title. Other points report their own text with the
  // count, and an unknown id gives an empty string.
  EXPECT_EQ(contentTitleById(t.article, "03-012"), "Tenses");
  EXPECT_EQ(contentTitleById(t.article, "04-001"), QStringLiteral("Present(2题)"));
  EXPECT_EQ(contentTitleById(t.article, "09-999"), "");
}

TEST(GrammarId, ConvertsIdsKeysAndCodes) {
  EXPECT_EQ(grammarIdNumber("03-012"), 3012);
  EXPECT_EQ(grammarIdText(3012), "03-012");
  EXPECT_EQ(grammarIdText(12001), "12-001");
  EXPECT_EQ(keyGrammarNumber("FILE0003-0042|03-012"), 3012);
  EXPECT_EQ(keyGrammarNumber("CLAS0002-0007"), -1);
  int32_t typical = static_cast<int32_t>(0x80000BC4u);  // -2147480636
  // The top bit marks the code as typical, and the low bits, 0xBC4 = 3012, give the point.
  EXPECT_EQ(grammarCodePoint(typical), 3012);
  EXPECT_TRUE(grammarCodeTypical(typical));
}

TEST(QuestionIndexTest, CountsPointsAndCollectsThemUnderANode) {
  QuestionIndex index({{0, 1, 3012}, {0, 1, static_cast<int32_t>(0x80000BC4u)}, {0, 5, 4001}, {0, 1, 0}});
  EXPECT_EQ(index.countForPoint(3012), 2);  // the typical question counts too
  EXPECT_EQ(index.countForPoint(4001), 1);
  EXPECT_EQ(index.countForPoint(9999), 0);
  // Positions come back in index order, not in the order the points were asked for.
  EXPECT_EQ(index.questionsOfPoints({4001, 3012}), (std::vector<int>{0, 1, 2}));

  GuideTrees t = build({"CLAS0001A", "CLAS0002B", "FILE0003P|03-012", "FILE0003Q|04-001", "FILE0002R|05-005"});
  // Points are collected parents first through the subtree, and class nodes add nothing.
  EXPECT_EQ(grammarNumbersUnder(t.article, 0), (std::vector<int>{3012, 4001, 5005}));
  EXPECT_EQ(grammarNumbersUnder(t.article, 1), (std::vector<int>{3012, 4001}));
  // Node 1 covers 03-012 (two questions) and 04-001 (one).
  EXPECT_EQ(questionCountUnder(t.article, 1, index), 3);
}

TEST(GrammarHistoryTest, KeepsVisitsAndMovesBackAndForward) {
  GrammarHistory h;
  EXPECT_FALSE(h.canBack());
  h.visit("01-001");
  h.visit("01-001");  // the same point twice is one entry
  EXPECT_EQ(h.count(), 1);
  h.visit("01-002");
  h.visit("01-003");
  ASSERT_TRUE(h.back());
  ASSERT_TRUE(h.back());
  EXPECT_FALSE(h.back());
  EXPECT_EQ(h.current(), "01-001");
  EXPECT_TRUE(h.forward());
  EXPECT_EQ(h.current(), "01-002");
  h.visit("02-001");  // drops the forward entry 01-003
  EXPECT_EQ(h.count(), 3);
  EXPECT_FALSE(h.canForward());
  EXPECT_FALSE(h.forward());
}

TEST(GrammarHistoryTest, KeepsAtMost381EntriesOverwritingTheLast) {
  GrammarHistory h;
  for (int i = 0; i < 400; ++i) h.visit(grammarIdText(1000 + i));
  // Once the history is full, each new visit replaces the last entry instead of dropping the
  // oldest, so position 380 ends with visit 1399.
  EXPECT_EQ(h.count(), 381);
  EXPECT_EQ(h.pos(), 380);
  EXPECT_EQ(h.current(), grammarIdText(1399));
  ASSERT_TRUE(h.back());
  EXPECT_EQ(h.current(), grammarIdText(1379));  // entries 0-379 are the first visits
}

}  // namespace
}  // namespace pellacor
