/*
 * Tests for starting the sibling programs and for the product's own word lookup. The sibling tests
 * feed settings through an in-memory store instead of real settings. They check when each sibling
 * program counts as installed, which program path and argument list it gets, the digest hand-over,
 * the not-installed questions and the introduction addresses. The word tests cover the base-word
 * candidates from regular endings. They also look words up in the product's own dictionary, but
 * only in builds that provide its data folder.
 */
#include "grammar/sibling_programs.h"
#include "grammar/word_entry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "catalogue/model/tests/test_files.h"

namespace pellacor {
namespace {

// Settings kept in memory, keyed "app/section/key"; a missing key reads as an empty QString, which
// the code under test treats as "nothing stored".
struct Store {
  QMap<QString, QString> values;  // "app/section/key"
  // The returned reader captures this, so the Store must outlive every reader taken from it.
  SettingReader reader() const {
    return [this](const QString& app, const QString& section, const QString& key) {
      return values.value(app + u'/' + section + u'/' + key);
    };
  }
};

TEST(SiblingPrograms, FolderFromSettingsProgramAndWordAsOneArgument) {
  QTemporaryDir dir;
  Store s;
  // Nothing stored: none is installed.
  for (Sibling w : {Sibling::Dictionary, Sibling::Sentence, Sibling::Reading})
    EXPECT_FALSE(siblingSearch(w, QStringLiteral("take part"), s.reader()).installed);

  // The stored folder ends with a separator, yet the expected program path below has no doubled
  // slash.
  s.values[QStringLiteral("plovik7/user/InstallPath")] = dir.path() + u'/';
  // The setting alone is not enough for the dictionary program: it also needs its program file in
  // the folder.
  EXPECT_FALSE(siblingSearch(Sibling::Dictionary, QStringLiteral("x"), s.reader()).installed);  // no program file
  testing::writeFile(dir.filePath(QStringLiteral("revarov")), "#!/bin/sh\n");
  SiblingStart d = siblingSearch(Sibling::Dictionary, QStringLiteral("take part"), s.reader());
  EXPECT_TRUE(d.installed);
  EXPECT_EQ(d.program, dir.filePath(QStringLiteral("revarov")));
  // A word with a space arrives as a single argument after "Search", not split in two.
  EXPECT_EQ(d.arguments, (QStringList{QStringLiteral("Search"), QStringLiteral("take part")}));

  // The sentence program needs an existing folder; the reading program only the setting.
  s.values[QStringLiteral("senthra/user/InstallPath")] = dir.path();  // no separator at the end
  s.values[QStringLiteral("ziradova/user/InstallPath")] = dir.path() + QStringLiteral("/gone/");
  // Quote and shell characters reach the program unchanged as the last argument, because arguments
  // are passed as a list and no command line is built.
  SiblingStart sentence = siblingSearch(Sibling::Sentence, QStringLiteral("word\"; rm -rf x"), s.reader());
  EXPECT_TRUE(sentence.installed);
  EXPECT_EQ(sentence.program, dir.filePath(QStringLiteral("senthra")));
  EXPECT_EQ(sentence.arguments.last(), QStringLiteral("word\"; rm -rf x"));
  EXPECT_TRUE(siblingSearch(Sibling::Reading, QStringLiteral("x"), s.reader()).installed);
  EXPECT_EQ(siblingSearch(Sibling::Reading, QStringLiteral("x"), s.reader()).program,
            dir.path() + QStringLiteral("/gone/ziradova"));

  // The hand-over starts the sentence program with "DigestFile", and the file it reads lies in
  // that program's folder.
  SiblingStart handOver = sentenceHandOver(s.reader());
  EXPECT_EQ(handOver.arguments, QStringList{QStringLiteral("DigestFile")});
  EXPECT_EQ(digestFilePath(handOver), dir.filePath(QStringLiteral("DigestFile.txt")));
  // The trailing newline of the sentence becomes a space, then a blank line; the Chinese text
  // follows in GBK and ends with CRLF.
  EXPECT_EQ(digestFileBytes(QStringLiteral("I like it.\n"), {}, QStringLiteral("句子")),
            QByteArray("I like it. \r\n\r\n") + testing::gbkOf(QStringLiteral("句子")) + "\r\n");
}

TEST(SiblingPrograms, QuestionsAndIntroductionAddresses) {
  Store s;
  EXPECT_TRUE(notInstalledQuestion(Sibling::Dictionary).endsWith(QStringLiteral("现在您需要看《Lexorin2》的介绍吗？")));
  EXPECT_TRUE(notInstalledQuestion(Sibling::Reading)
                  .contains(QStringLiteral("\r\n\r\n您现在没有安装该阅读软件，所以无法使用\r\n\r\n")));
  // With nothing stored, the introduction address falls back to one starting with "http".
  EXPECT_TRUE(
      introAddress(Sibling::Sentence, s.reader(), QStringLiteral("Halvery")).startsWith(QStringLiteral("http")));
  // A value stored under "<app>/user/<introSettingKey>" replaces that fallback.
  s.values[QStringLiteral("Halvery/user/") + introSettingKey(Sibling::Sentence)] =
      QStringLiteral("https://example.org/m");
  EXPECT_EQ(introAddress(Sibling::Sentence, s.reader(), QStringLiteral("Halvery")),
            QStringLiteral("https://example.org/m"));
}

TEST(WordEntry, BaseWordCandidates) {
  // "stopped" loses "ed" to give "stopp"; the doubled-letter rule then chops one "p" to give
  // "stop".
  const QStringList stopped = baseWordCandidates(QStringLiteral("stopped"));
  EXPECT_TRUE(stopped.contains(QStringLiteral("stop")));
  // "ies" is swapped for "y": "cit" + "y" gives "city".
  EXPECT_TRUE(baseWordCandidates(QStringLiteral("cities")).contains(QStringLiteral("city")));
  // The word is lowercased first; "liked" minus "ed" plus "e" already yields "like".
  EXPECT_TRUE(baseWordCandidates(QStringLiteral("Liked")).contains(QStringLiteral("like")));
  // "er" leaves "happi", and the trailing "i" becomes "y".
  EXPECT_TRUE(baseWordCandidates(QStringLiteral("happier")).contains(QStringLiteral("happy")));
  // No rule fires, since every stem must keep at least two letters and "go" has only two.
  EXPECT_TRUE(baseWordCandidates(QStringLiteral("go")).isEmpty());
}

TEST(WordEntry, OwnDictionaryGivesMeaningAndBaseWord) {
#ifndef CORE_TEST_DIST
  // Without CORE_TEST_DIST the dictionary files do not exist, so the test is skipped rather than
  // failed.
  GTEST_SKIP() << "the product's data is built only with the whole program";
#else
  const QString install = QStringLiteral(CORE_TEST_DIST "/halvery");
  ASSERT_TRUE(QFile::exists(install + QStringLiteral("/dictlib/krvdictec.idx")))
      << "the product's data is built with the tests";
  WordEntry apple = lookUpWord(install, QStringLiteral("Apple"));
  EXPECT_TRUE(apple.entry.found());
  EXPECT_EQ(apple.entry.phonetic, QStringLiteral("['\u00e6p\u0259l]"));
  WordEntry cities = lookUpWord(install, QStringLiteral("cities"));
  // "city" is taken as the base only because its forms in word_varys.idx list "cities".
  EXPECT_EQ(cities.base.word, QStringLiteral("city"));
  EXPECT_TRUE(cities.base.meaning.contains(QStringLiteral("城市"))) << cities.base.meaning.toStdString();
  EXPECT_FALSE(lookUpWord(install, QStringLiteral("qzxv")).entry.found());
#endif
}

}  // namespace
}  // namespace pellacor
