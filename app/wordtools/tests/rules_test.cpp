// The word tools' rules without windows: terms, flags, captions, books, files, the term list,
// the transfer file and the phonetic code.
#include <QElapsedTimer>
#include <QFile>

#include "practice/int_array_file.h"
#include "word_fixture.h"
#include "wordtools/search_rules.h"
#include "wordtools/word_freq_rules.h"

namespace pellacor {
namespace {

using namespace wordtools;

TEST(SearchRules, TermsFlagsAndCaptions) {
  // Empty lines and blank lines between terms are dropped; every typed term stays.
  EXPECT_EQ(splitTerms(QStringLiteral("cat\r\n\r\n  take up \r\n   \nrun\r")),
            (QStringList{QStringLiteral("cat"), QStringLiteral("take up"), QStringLiteral("run")}));
  EXPECT_TRUE(splitTerms(QStringLiteral(" \r\n \n")).isEmpty());
  EXPECT_TRUE(looksLikePhrase(QStringLiteral("take up")));
  EXPECT_TRUE(looksLikePhrase(QStringLiteral("don't")));
  EXPECT_TRUE(looksLikePhrase(QStringLiteral("well-known")));
  EXPECT_FALSE(looksLikePhrase(QStringLiteral("cat\r\nrun")));
  struct Case {
    bool p, c, a, m;
    int flags;
  } cases[] = {{true, true, false, false, 3},
               {false, false, false, true, 8},
               {true, false, true, true, 13},
               {false, false, false, false, 0}};
  for (const Case& c : cases) EXPECT_EQ(searchFlags(c.p, c.c, c.a, c.m), c.flags);
  EXPECT_EQ(practiceCaption({QStringLiteral("cat")}), QStringLiteral("包含 \"cat\" 的题目"));
  EXPECT_EQ(practiceCaption({QStringLiteral("cat"), QStringLiteral("dog")}),
            QStringLiteral("包含 \"cat\" 等单词的题目"));
  QStringList many;
  for (int i = 1; i <= 203; ++i) many << QStringLiteral("w%1").arg(i);
  EXPECT_EQ(tooManyTermsQuestion(many),
            QStringLiteral("软件最多只能为前200个词找题。现在词数已经达到 203 个。第200个词是 w200。仍要找题吗？"));
}

TEST(SearchRules, InitialBook) {
  const QVector<SearchBook> books{{QStringLiteral("题库一"), QStringLiteral("qtlib/十年高考真题及扩展.dat")},
                                  {QStringLiteral("题库二"), QStringLiteral("qtlib/中考真题及扩展.dat")},
                                  {QStringLiteral("mine"), QStringLiteral("/x/learner.ile/userbook_choice/mine.imp")}};
  EXPECT_EQ(initialBook(books, QStringLiteral("qtlib/中考真题及扩展.dat"), false, QStringLiteral("mine")), 1);
  EXPECT_EQ(initialBook(books, QStringLiteral("/x/learner.ile/userbook_choice/mine.imp"), false, {}), 2);
  // The command line ignores the main window's library; the last searched one is taken.
  EXPECT_EQ(initialBook(books, QStringLiteral("qtlib/中考真题及扩展.dat"), true, QStringLiteral("mine")), 2);
  EXPECT_EQ(initialBook(books, {}, false, QStringLiteral("gone")), 0);
}

TEST(SearchRules, WordsAndNotFoundFiles) {
  QTemporaryDir dir;
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  // UTF-8 and GBK words files read alike; reading stops at the first empty line.
  const QString utf8 = write("utf8.txt", QStringLiteral("  苹果 \r\ncat\r\n\r\nignored\r\n").toUtf8());
  const QString gbkFile = write("gbk.txt", *toGbk(QStringLiteral("苹果\ncat\n")));
  EXPECT_EQ(readWordsFile(utf8), QStringLiteral("苹果\r\ncat\r\n"));
  EXPECT_EQ(readWordsFile(gbkFile), QStringLiteral("苹果\r\ncat\r\n"));
  EXPECT_FALSE(readWordsFile(dir.filePath("missing.txt")));
  const QString notFound = write("nf.txt", *toGbk(QStringLiteral("zebra \r\n苹果\r\n")));
  EXPECT_EQ(readNotFoundWords(notFound), QStringLiteral("zebra\r\n苹果"));
  EXPECT_FALSE(readNotFoundWords(dir.filePath("missing.txt")));

  // Far larger than any word list: refused at once, unread, and named to the learner; the
  // transfer file read back for the exports likewise.
  QStringList refused;
  const auto previous = practice::setRefusedFileHandler([&](const QString& p) { refused << p; });
  const QString huge = write("huge.txt", "cat\r\n");
  ASSERT_TRUE(QFile(huge).resize(kMaxWordListBytes + 1));  // sparse
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(readWordsFile(huge));
  EXPECT_FALSE(readNotFoundWords(huge));
  EXPECT_FALSE(readTransferFile(huge));
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_EQ(refused, QStringList(3, huge));
  practice::setRefusedFileHandler(previous);
}

class RulesWithInstall : public test::WordToolsTest {};

TEST_F(RulesWithInstall, TermListSearchAndBooks) {
  const QString varys = install_.path("word_varys.idx");
  QByteArray list =
      buildTermList({QStringLiteral("cat"), QStringLiteral("take up"), QStringLiteral("zebra")}, true, varys);
  EXPECT_EQ(list, QByteArray("cat|cats\0take up|takes up|took up|taken up|taking up\0zebra\0\0", 60));
  list = buildTermList({QStringLiteral("cat")}, false, varys);
  EXPECT_EQ(list, QByteArray("cat\0\0", 5));

  const QString notFound = install_.path("alltmpfile/tmpnotfound.txt");
  SearchResult r = searchLibrary(
      library_, buildTermList({QStringLiteral("cat"), QStringLiteral("zebra"), QStringLiteral("run")}, true, varys),
      searchFlags(true, true, false, false), notFound, nullptr);
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(r.questions, (QList<int>{1, 2, 4}));  // ran in q1's choices, cat/cats in q2, run in q4
  EXPECT_EQ(r.notFound, 1);
  EXPECT_EQ(readNotFoundWords(notFound), QStringLiteral("zebra"));
  EXPECT_FALSE(searchLibrary(install_.path("missing.dat"), list, 1, notFound, nullptr).opened);

  // Imported libraries of the learner follow the product's own.
  QFile(library_).copy(programState().LearnerDir + "/userbook_choice/mine.imp");
  const QVector<SearchBook> books = searchBooks(programState());
  ASSERT_EQ(books.size(), 2);
  EXPECT_EQ(books[0].text, QStringLiteral("软件固有题库"));
  EXPECT_EQ(books[0].dataFile, QStringLiteral("lib/newdedevir.dat"));
  EXPECT_EQ(books[1].text, QStringLiteral("mine"));
}

TEST_F(RulesWithInstall, CountTransferFileAndRtf) {
  ASSERT_EQ(countWordFreq(library_, install_.path("vary_word.idx")), 16);
  EXPECT_EQ(countWordFreq(install_.path("missing.dat"), {}), -1);
  const QVector<WordRow> byCount = readWordRows(1);
  ASSERT_EQ(byCount.size(), 16);
  // apple (3) first; run (ran x2, running) and walk (2) and pear (2) next, ties by word.
  EXPECT_EQ(byCount[0].word, QStringLiteral("apple"));
  EXPECT_EQ(byCount[0].questions, (QList<int>{0, 1, 3}));
  QStringList next;
  for (int i = 1; i < 4; ++i) next << byCount[i].word + QString::number(byCount[i].questions.size());
  EXPECT_EQ(next, (QStringList{QStringLiteral("pear2"), QStringLiteral("run2"), QStringLiteral("walk2")}));
  const QVector<WordRow> byWord = readWordRows(0);
  EXPECT_EQ(byWord.front().word, QStringLiteral("apple"));
  EXPECT_EQ(byWord.back().word, QStringLiteral("walk"));
  EXPECT_EQ(questionsOfRows(byCount, {0, 1}), (QList<int>{0, 1, 3, 1, 3}));  // shared questions twice
  EXPECT_EQ(sortOrderFromSetting(QStringLiteral("1")), 1);
  for (const char* v : {"0", "2", "", "x", "-1"}) EXPECT_EQ(sortOrderFromSetting(QString::fromLatin1(v)), 0);

  // Missing words get "[]" and "?"; a meaning's line breaks become one blank.
  const QVector<TransferRow> rows =
      lookUpWords({{QStringLiteral("apple"), QStringLiteral("3")},
                   {QStringLiteral("go"), QStringLiteral("1")},
                   {QStringLiteral("zebra"), QStringLiteral("1")}},
                  install_.path("dictlib/krvdictec.idx"), install_.path("dictlib/krvdictec.lib"));
  const QString transfer = install_.path("alltmpfile/tmpwordfreq2.txt");
  ASSERT_TRUE(writeTransferFile(transfer, rows));
  QFile f(transfer);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(fromGbk(f.readAll()),
            QStringLiteral(
                "3\r\napple\r\n3\r\n[9pl]\r\nn. 苹果\r\ngo\r\n1\r\n[g2u]\r\nv. 去 走\r\nzebra\r\n1\r\n[]\r\n?\r\n"));
  // Without a dictionary every word is "not found".
  const QVector<TransferRow> none =
      lookUpWords({{QStringLiteral("apple"), QStringLiteral("3")}}, install_.path("x.idx"), install_.path("x.lib"));
  EXPECT_EQ(none[0].phonetic, "[]");
  EXPECT_EQ(none[0].meaning, "?");

  const QString rtf = install_.path("alltmpfile/out.rtf");
  ASSERT_TRUE(exportRtf(transfer, rtf, {true, true, true}));
  QFile r(rtf);
  ASSERT_TRUE(r.open(QIODevice::ReadOnly));
  const QByteArray doc = r.readAll();
  EXPECT_TRUE(
      doc.contains("\\par  \t3\t\\plain\\f4\\fs21\\b apple\\tab \\tab \\tab \\plain\\f6\\fs21 [\\u230?pl] \\tab "));
  EXPECT_FALSE(exportRtf(install_.path("alltmpfile/missing.txt"), rtf, {}));
}

TEST(WordFreqRules, PhoneticCodeAsIpa) {
  // The same table as the rich-text export: ə, ɜ, ɪ, i, ʃ, ŋ, æ, ɒ, ɔ, ɑ, e before ə, ɔɪ.
  struct Case {
    const char* code;
    const char* ipa;
  } cases[] = {{"[9pl]", "[æpl]"},   {"[g2u]", "[gəʊ]"}, {"[b2:d]", "[bɜ:d]"},   {"[sit]", "[sɪt]"},
               {"[si:t]", "[si:t]"}, {"[6ip]", "[ʃɪp]"}, {"[si8]", "[sɪŋ]"},     {"[h0t]", "[hɒt]"},
               {"[w0:k]", "[wɔ:k]"}, {"[fa:]", "[fɑ:]"}, {"[/2]", "[eə]"},       {"[b/d]", "[bɛd]"},
               {"[X4i7]", "[ˌθɪʒ]"}, {"[5u3]", "[ðʊʌ]"}, {"[t60is]", "[tʃɔɪs]"}, {"[]", "[]"}};
  for (const Case& c : cases) EXPECT_EQ(phoneticToIpa(c.code), QString::fromUtf8(c.ipa)) << c.code;
}

}  // namespace
}  // namespace pellacor
