/*
 * Tests the search helpers. They turn page HTML into the text a reader sees, count matches in that
 * text, and find hits across guide documents, with the learner's marked copies standing in for
 * shipped ones. Title search looks at point nodes only.
 */
#include "grammar/grammar_search.h"

#include <gtest/gtest.h>

#include <QDir>

#include "catalogue/model/catalogue_io.h"
#include "catalogue/model/tests/test_files.h"

namespace pellacor {
namespace {

using testing::LearnerFolder;

TEST(VisibleText, TagsCommentsRawTextAndReferencesAsThePageShowsThem) {
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"be<b>hav</b>e", "behave"},                                      // split by a tag
      {"a&amp;b &lt;c&gt; &quot;d&quot;", "a&b <c> \"d\""},             // named references
      {"x&rarr;y&#8594;z&#x2192;", "x\u2192y\u2192z\u2192"},            // named, decimal, hex
      {"&copy2 &notit; &bogus; & x", "\u00a92 \u00acit; &bogus; & x"},  // without ";", unknown, bare
      {"&#0;&#x110000;&#150;", "\ufffd\ufffd\u2013"},                   // invalid and C1 numbers
      {"a<!-- <b>no</b> -->b<script>var x='<p>';</script>c<style>p{}</style>d", "abcd"},
      {"<p>one</p><p>two</p>", " one two "},  // block edges are blanks
      {"one<br>two<br/>three", "one two three"},
      {"a \t\r\n  b&nbsp;&nbsp;c", "a b c"},             // white space runs, no-break spaces
      {"<a title=\"x>y\" href='q>r'>link</a>", "link"},  // ">" inside quoted values
      {"1 < 2 and 3 </ 4", "1 < 2 and 3 "},              // a lone "<", a bogus end tag
      {"<TITLE>t</TITLE>T<SCRIPT>s</script x>S", "TS"},  // raw text ends by any case
      {"<textarea>in</textareax></textarea>out", "out"},
  };
  for (const auto& c : cases) EXPECT_EQ(visibleText(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
}

TEST(ContentSearch, CountsCaseInsensitiveOverlappingOccurrences) {
  EXPECT_EQ(countOccurrences(QStringLiteral("<p>They behave. Have a look: HAVE</p>"), QStringLiteral("have")), 3);
  // Matches may overlap: "aaa" holds "aa" at positions 0 and 1, so the count is 2.
  EXPECT_EQ(countOccurrences(QStringLiteral("aaa"), QStringLiteral("aa")), 2);
  // The needle's outer blanks are dropped and its inner runs collapse. The br tag and the no-break
  // space become blanks, so both "take part" forms match.
  EXPECT_EQ(countOccurrences(QStringLiteral("take<br>part, take&nbsp;part"), QStringLiteral(" take  part ")), 2);
  // Tags vanish from the visible text, so a word split by b tags still matches.
  EXPECT_EQ(countOccurrences(QStringLiteral("可数<b>名词</b>和不可数名词"), QStringLiteral("可数名词")), 2);
  // A needle made only of blanks counts nothing instead of matching everywhere.
  EXPECT_EQ(countOccurrences(QStringLiteral("abc"), QStringLiteral("   ")), 0);
}

TEST(ContentSearch, ReadsEveryDocumentOnceMarkedCopyFirstInNameOrder) {
  LearnerFolder f;
  QDir(f.install()).mkpath(QStringLiteral("grammarguide"));
  QDir(f.learner()).mkpath(QStringLiteral("userguide"));
  ASSERT_TRUE(
      writeScrambledPage(f.install() + "/grammarguide/g_02-001.htm", QStringLiteral("<p>have, have, HAVE</p>")));
  ASSERT_TRUE(writeScrambledPage(f.install() + "/grammarguide/g_01-001.htm", QStringLiteral("<p>They behave.</p>")));
  ASSERT_TRUE(writeScrambledPage(f.install() + "/grammarguide/g_01-002.htm", QStringLiteral("<p>nothing</p>")));
  ASSERT_TRUE(
      writeScrambledPage(f.learner() + "/userguide/g_01-002.htm",
                         QStringLiteral("<p><span name=\"usrbmk_1\" style=\"color:#FF0000\">Have</span> marked</p>")));
  // The empty page still counts as a document, so the list holds four: 01-001, the marked 01-002,
  // 02-001 and 03-001. readme.txt is not one of them.
  testing::writeFile(f.install() + "/grammarguide/g_03-001.htm", {});  // empty: skipped
  testing::writeFile(f.install() + "/grammarguide/readme.txt", "have");

  auto docs = guideDocuments(f.install(), f.learner());
  ASSERT_EQ(docs.size(), 4u);
  EXPECT_EQ(docs[1].grammarId, QStringLiteral("01-002"));
  EXPECT_TRUE(docs[1].path.startsWith(f.learner()));

  std::vector<QString> keys;
  for (const ContentHit& h : searchContent(docs, QStringLiteral(" have "))) keys.push_back(h.key());
  // Keys are id|occurrence in name order. The marked 01-002 page supplies the single match there,
  // since its shipped copy has none. "behave" counts because the trimmed needle matches inside
  // words.
  EXPECT_EQ(keys, (std::vector<QString>{"01-001|1", "01-002|1", "02-001|1", "02-001|2", "02-001|3"}));
  EXPECT_TRUE(searchContent(docs, QStringLiteral("absent")).empty());

  QString id;
  int k = 0;
  ASSERT_TRUE(parseContentHitKey(QStringLiteral("02-001|3"), &id, &k));
  EXPECT_EQ(id, QStringLiteral("02-001"));
  EXPECT_EQ(k, 3);
  // A key that lacks the id|number form is refused.
  EXPECT_FALSE(parseContentHitKey(QStringLiteral("FILE0003-0042"), &id, &k));
  EXPECT_EQ(contentHitCaption(QStringLiteral("可数名词"), 3), QStringLiteral("可数名词 (第3处)"));
}

TEST(TitleSearch, ExactSubstringOfPointsOnly) {
  TreeModel t;
  int chapter = t.add(-1, QStringLiteral("CLAS0001-0000"), QStringLiteral("Adjectives and more"), 1);
  t.add(chapter, QStringLiteral("FILE0002-0001|01-001"), QStringLiteral("Adjectives (3题)"), 3);
  t.add(chapter, QStringLiteral("FILE0002-0002|01-002"), QStringLiteral("adjectives order (1题)"), 3);
  // Only FILE point nodes are searched and case counts, so the lower-case title at node 2 is left
  // out.
  EXPECT_EQ(searchTitles(t, QStringLiteral("Adjectives")), (std::vector<int>{1}));
  EXPECT_TRUE(searchTitles(t, QStringLiteral("more")).empty());  // only a class title has it
}

}  // namespace
}  // namespace pellacor
