/*
 * Tests the learner layer: which names may become learner folders and pass the login checks, how
 * learner folders are listed, chosen and prepared with their comment file, which files each
 * product configuration uses, how settings are read and written, how a folder is copied without
 * following links, and what caption a library gets. LearnerFolderTest clears settings and program
 * state before each case. It scripts the data-directory dialog through a callback that records the
 * stored directory it was shown and returns a canned answer. The file-based cases each work in
 * their own TempInstall directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QSettings>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "names.h"
#include "program/learner_files.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/learners.h"
#include "shell/library_binding.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

using test::MessageLog;
using test::TempInstall;

TEST(LearnerNames, NamesThatCannotBeFoldersAreRefused) {
  // Path separators, a leading dot, the parent name, control characters and characters such as ':'
  // and '*' must each be refused.
  for (const char* bad : {"a/b", "a\\b", ".hidden", "..", "tab\there", "nl\nx", "bell\x07", "a:b", "a*b"}) {
    EXPECT_TRUE(learnerNameRefusal(QString::fromUtf8(bad)).has_value()) << bad;
  }
  // Plain letters, non-Latin letters, digits, dash and underscore pass.
  for (const char* good : {"anna", "李雷", "x-1_y"}) {
    EXPECT_FALSE(learnerNameRefusal(QString::fromUtf8(good)).has_value()) << good;
  }
}

// Every name the login dialog accepts comes back unchanged from the login list; the others are
// refused with a message that says why.
TEST(LearnerNames, AcceptedNamesRoundTripThroughTheLoginList) {
  // A case whose why is set must be refused with a message containing it; a case with a null why
  // must be accepted and then round-trip through a real folder.
  struct Case {
    QString name;
    const char* why;  // part of the refusal, or null when the name is accepted
  } cases[] = {
      {QString(32, QChar(0x674E)), nullptr},  // 32 Chinese characters: the longest name
      {QString(kMaxNameLength, u'a'), nullptr},
      {QStringLiteral("李雷-2_x"), nullptr},
      {QString(33, u'a'), "不能超过 32 个字"},
      {QString(200, QChar(0x674E)), "不能超过 32 个字"},  // longer than a file name may be
      {QStringLiteral("bob.smith"), "“.”"},
      {QStringLiteral("."), "“.”"},
      {QString::fromUtf8("ann\u202Eevil"), "文字方向"},  // right-to-left override
      {QString::fromUtf8("ann\u200Ba"), "格式字符"},     // zero-width space
      {QString::fromUtf8("ann\U0001F600"), "无法保存"},  // emoji
      {QString::fromUtf8("\uD55C\uAD6D"), "无法保存"},   // Korean
  };
  // Every accepted case shares one installation, so the login list is checked to contain each name
  // rather than to equal it.
  TempInstall install;
  for (const Case& c : cases) {
    // False here; with true, even an empty name gets the stricter message checked in
    // LoginChecksInTheDialogsOrder.
    const std::optional<QString> refusal = loginRefusal(c.name, false);
    if (c.why != nullptr) {
      // ASSERT ends the case at a missing refusal, so the next line never dereferences an empty
      // optional.
      ASSERT_TRUE(refusal.has_value()) << c.name.toStdString();
      EXPECT_TRUE(refusal->contains(QString::fromUtf8(c.why))) << refusal->toStdString();
      // A refused name never gets a folder.
      continue;
    }
    EXPECT_FALSE(refusal.has_value()) << c.name.toStdString();
    // The folder is made through learnerFolder and read back through learnerNamesIn, so both must
    // map a name to a folder the same way.
    ASSERT_TRUE(QDir().mkpath(learnerFolder(install.dir(), c.name))) << c.name.toStdString();
    EXPECT_TRUE(learnerNamesIn(install.dir()).contains(c.name)) << c.name.toStdString();
  }
}

// An all-blank name gets the must-enter message, not the no-spaces one, so blanks are trimmed and
// emptiness checked before inner spaces; surrounding spaces alone are accepted.
TEST(LearnerNames, LoginChecksInTheDialogsOrder) {
  EXPECT_EQ(loginRefusal(QStringLiteral("   "), false), QStringLiteral("您必须输入或选择一个姓名."));
  EXPECT_EQ(loginRefusal(QStringLiteral(" an na "), false), QStringLiteral("用户名不能包含空格"));
  EXPECT_EQ(loginRefusal(QString(), true), QStringLiteral("名字必须由英文字母组成,不超过8个字符,不能有空格."));
  // A name that passes the space checks is still refused when it would climb out of the folder.
  EXPECT_TRUE(loginRefusal(QStringLiteral("../x"), false).has_value());
  EXPECT_FALSE(loginRefusal(QStringLiteral("  anna "), false).has_value());
}

TEST(LearnerNames, ListedFromTheLearnerFolders) {
  TempInstall install;
  // Only directories ending in .ile count: notes is skipped, file.ile is a file, and x.y.ile lists
  // as x, so the name ends at its first dot; the list comes back sorted.
  for (const char* d : {"zoe.ile", "anna.ile", "x.y.ile", "notes"}) QDir().mkpath(install.path(QLatin1String(d)));
  install.writeText(QStringLiteral("file.ile"), "not a folder");
  EXPECT_EQ(learnerNamesIn(install.dir()),
            (QStringList{QStringLiteral("anna"), QStringLiteral("x"), QStringLiteral("zoe")}));
}

// OpenLearnerFolder with the data-directory dialog scripted.
class LearnerFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing first keeps a UserDataDir setting stored by another case from steering this one.
    test::clearSettings();
    state_ = ProgramState{};
    setProductTables(state_, 5);
    state_.InstallDir = install_.dir();
    state_.LearnerName = QStringLiteral("anna");
    // Settings of these cases go under their own application name.
    programState().SettingsAppName = QStringLiteral("LearnerTest");
    setLibraryDir(install_.dir());
    // A four-entry library, used by the comment file size check of 4 * 512 bytes.
    install_.writeLibrary(4);
  }
  bool open() {
    // The callback stands in for the dialog: answer_ is either a choice name such as rbQuit or
    // rbInstalledDir, or a chosen directory.
    return OpenLearnerFolder(state_, [this](const QString& stored) {
      asked_ << stored;
      return answer_;
    });
  }
  TempInstall install_;
  ProgramState state_;
  QString answer_;
  QStringList asked_;
};

// Without a stored directory the dialog is never shown and the comment file gets 512 bytes per
// library entry: 4 entries give 2048 bytes.
TEST_F(LearnerFolderTest, NoStoredDirectoryUsesTheInstallation) {
  ASSERT_TRUE(open());
  EXPECT_EQ(state_.DataDir, install_.dir());
  EXPECT_EQ(state_.LearnerDir, install_.path(QStringLiteral("anna.ile")));
  EXPECT_EQ(QFileInfo(install_.path(QStringLiteral("anna.ile/dedevir.dat.cmt"))).size(), 4 * 512);
  EXPECT_TRUE(asked_.isEmpty());
}

// The stored directory exists but lacks anna.ile: the folder is made there with its subfolders,
// and exactly one notice starting with that directory is shown.
TEST_F(LearnerFolderTest, StoredDirectoryWithoutTheLearnerGetsANewFolderAndSaysSo) {
  QString other = install_.path(QStringLiteral("elsewhere"));
  QDir().mkpath(other);
  SaveUserSetting(QStringLiteral("UserDataDir-anna"), other);
  MessageLog log;
  ASSERT_TRUE(open());
  EXPECT_EQ(state_.DataDir, other);
  EXPECT_EQ(state_.LearnerDir, other + QStringLiteral("/anna.ile"));
  ASSERT_EQ(log.texts.size(), 1);
  EXPECT_TRUE(log.texts[0].startsWith(QStringLiteral("提示：您指定的用来存放学习记录的文件夹 ") + other));
  EXPECT_TRUE(QFileInfo(other + QStringLiteral("/anna.ile/userguide")).isDir());
  // The folder in the installation stays, so the login keeps offering the learner.
  EXPECT_TRUE(QFileInfo(install_.path(QStringLiteral("anna.ile"))).isDir());
}

// A stored directory that no longer exists makes the dialog appear with that path.
TEST_F(LearnerFolderTest, MissingDirectoryAsksAndFollowsTheAnswer) {
  QString gone = install_.path(QStringLiteral("gone"));
  SaveUserSetting(QStringLiteral("UserDataDir-anna"), gone);

  answer_ = QStringLiteral("rbQuit");
  EXPECT_FALSE(open());
  EXPECT_EQ(asked_, QStringList{gone});

  answer_ = QStringLiteral("rbInstalledDir");
  ASSERT_TRUE(open());
  EXPECT_EQ(state_.DataDir, install_.dir());
  // The default "unset" does not come back, so choosing the installation stores an empty value
  // rather than removing the key.
  EXPECT_EQ(ReadUserSetting(QStringLiteral("UserDataDir-anna"), QStringLiteral("unset")), QString());

  SaveUserSetting(QStringLiteral("UserDataDir-anna"), gone);
  QString chosen = install_.path(QStringLiteral("chosen"));
  QDir().mkpath(chosen);
  // The trailing slash of the answer is gone from both DataDir and the stored setting.
  answer_ = chosen + QLatin1Char('/');
  ASSERT_TRUE(open());
  EXPECT_EQ(state_.DataDir, chosen);
  EXPECT_EQ(ReadUserSetting(QStringLiteral("UserDataDir-anna")), chosen);
  EXPECT_TRUE(QFileInfo(chosen + QStringLiteral("/anna.ile/userbook_choice")).isDir());
}

// Settings are keyed per learner as UserDataDir-<name>, so switching LearnerName switches the
// directory.
TEST_F(LearnerFolderTest, TwoLearnersKeepTheirOwnDirectories) {
  QString a = install_.path(QStringLiteral("a")), b = install_.path(QStringLiteral("b"));
  QDir().mkpath(a);
  QDir().mkpath(b);
  SaveUserSetting(QStringLiteral("UserDataDir-anna"), a);
  SaveUserSetting(QStringLiteral("UserDataDir-ben"), b);
  // Neither directory holds the learner's folder yet, so each open gives a notice; the log catches
  // them.
  MessageLog log;
  ASSERT_TRUE(open());
  EXPECT_EQ(state_.DataDir, a);
  state_.LearnerName = QStringLiteral("ben");
  ASSERT_TRUE(open());
  EXPECT_EQ(state_.DataDir, b);
}

TEST_F(LearnerFolderTest, PreparingKeepsAnExistingCommentFileAndReportsAMissingLibrary) {
  QString dir = install_.path(QStringLiteral("anna.ile"));
  QDir().mkpath(dir);
  // A four-byte comment file that already exists is kept as it is, not resized to the library.
  install_.writeText(QStringLiteral("anna.ile/dedevir.dat.cmt"), "mine");
  ASSERT_TRUE(PrepareLearnerFolder(state_, dir));
  EXPECT_EQ(QFileInfo(dir + QStringLiteral("/dedevir.dat.cmt")).size(), 4);

  QFile::remove(dir + QStringLiteral("/dedevir.dat.cmt"));
  // With the comment file gone and the mode-5 data file removed, its size cannot be read:
  // preparing still succeeds, reports the missing library once, and writes no comment file.
  QFile::remove(install_.path(state_.LibraryFiles[0].dataFile));
  MessageLog log;
  EXPECT_TRUE(PrepareLearnerFolder(state_, dir));  // the learner can still work
  ASSERT_EQ(log.texts.size(), 1);
  EXPECT_TRUE(log.texts[0].contains(QLatin1String("newdedevir.dat")));
  EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/dedevir.dat.cmt")));
}

TEST_F(LearnerFolderTest, SubFolderInTheWayFailsClearly) {
  QString dir = install_.path(QStringLiteral("anna.ile"));
  QDir().mkpath(dir);
  // A plain file where the userguide subfolder must go makes preparing fail with one message
  // naming it.
  install_.writeText(QStringLiteral("anna.ile/userguide"), "a file");
  MessageLog log;
  EXPECT_FALSE(PrepareLearnerFolder(state_, dir));
  ASSERT_EQ(log.texts.size(), 1);
  EXPECT_TRUE(log.texts[0].contains(QLatin1String("userguide")));
}

// The second configuration's vocabulary product keeps notes like the grammar product: its
// learner folder gets a blank comment file sized to its one library.
TEST_F(LearnerFolderTest, SecondConfigurationVocabularyProductGetsItsCommentFile) {
  // Mode 6 in the second configuration; 3 * 1532 bytes make three library records, so the comment
  // file gets 3 * 512 = 1536 bytes.
  setProductTables(state_, 6, true);
  install_.writeText(QStringLiteral("lib/wordsqt.dat"), QByteArray(3 * 1532, '\0'));
  QString dir = install_.path(QStringLiteral("anna.ile"));
  QDir().mkpath(dir);
  ASSERT_TRUE(PrepareLearnerFolder(state_, dir));
  EXPECT_EQ(QFileInfo(dir + QStringLiteral("/wordsqt.dat.cmt")).size(), 3 * 512);
}

// What each build configuration and mode reads, shows and is called.
TEST(ProductTables, BothConfigurations) {
  struct Case {
    int mode;
    bool second;
    const char16_t* code;
    const char16_t* data;
    const char16_t* comments;
    const char16_t* guide;
    const char16_t* window;
    int libraries;
  };
  // Mode 6 in the first configuration has no comment file name and three libraries; every other
  // row has one library.
  const Case cases[] = {
      {5, false, u"110", u"lib/newdedevir.dat", u"dedevir.dat.cmt", u"grammarguide.txt", u"GrammarGuideForm", 1},
      {6, false, u"101", u"qtlib/十年高考真题及扩展.dat", u"", u"grammarguide.txt", u"TolvexMainForm", 3},
      {5, true, u"105", u"lib/dedevir.dat", u"dedevir.dat.cmt", u"grammarguide.txt", u"GrammarGuideForm", 1},
      {6, true, u"100", u"lib/wordsqt.dat", u"wordsqt.dat.cmt", u"wordsqtguide.txt", u"GrammarGuideForm", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.second ? ", second configuration" : ""));
    ProgramState s;
    setProductTables(s, c.mode, c.second);
    EXPECT_EQ(s.ProductCode, QString::fromUtf16(c.code));
    ASSERT_EQ(s.LibraryFiles.size(), c.libraries);
    EXPECT_EQ(s.LibraryFiles[0].dataFile, QString::fromUtf16(c.data));
    EXPECT_EQ(s.CommentFileName, QString::fromUtf16(c.comments));
    EXPECT_EQ(mainWindowClass(c.mode, c.second), QString::fromUtf16(c.window));
    const GuideFiles guide = guideFiles(c.mode, c.second);
    EXPECT_EQ(guide.guideFile, QString::fromUtf16(c.guide));
    // The guide shares the first library's data and index in mode 5 and in the second
    // configuration; mode 6 of the first configuration is not checked here.
    if (c.mode == 5 || c.second) {
      EXPECT_EQ(guide.dataFile, s.LibraryFiles[0].dataFile);
      EXPECT_EQ(guide.indexFile, s.LibraryFiles[0].indexFile);
    }
  }
  EXPECT_EQ(guideFiles(6, true).indexFile, QStringLiteral("lib/wordsqt.idx"));
}

TEST(Settings, FlagsAndMissingValues) {
  // readSetting gives the default when the key is missing; settingFlag takes "True" and "-1" as
  // true, "0" and "False" as false, and an empty value as the given default.
  test::clearSettings();
  EXPECT_EQ(readSetting(QStringLiteral("T"), QStringLiteral("user"), QStringLiteral("k"), QStringLiteral("d")),
            QStringLiteral("d"));
  EXPECT_TRUE(writeSetting(QStringLiteral("T"), QStringLiteral("user"), QStringLiteral("k"), QStringLiteral("值")));
  EXPECT_EQ(readSetting(QStringLiteral("T"), QStringLiteral("user"), QStringLiteral("k")), QStringLiteral("值"));
  EXPECT_TRUE(settingFlag(QStringLiteral("True"), false));
  EXPECT_TRUE(settingFlag(QStringLiteral("-1"), false));
  EXPECT_FALSE(settingFlag(QStringLiteral("0"), true));
  EXPECT_FALSE(settingFlag(QStringLiteral("False"), true));
  EXPECT_TRUE(settingFlag(QString(), true));
}

// Start-up stores the same values on every run: an unchanged value leaves the file as it is
// (a write replaces it by a new file), a changed or new one is stored at once.
TEST(Settings, AnUnchangedValueIsNotWrittenAgain) {
  // The inode tells writes apart: a write that replaces the file gives a new inode, an unchanged
  // inode means nothing was written.
  test::clearSettings();
  const auto app = QStringLiteral("T");
  const auto user = QStringLiteral("user");
  ASSERT_TRUE(writeSetting(app, user, QStringLiteral("k"), QStringLiteral("值")));
  // The path must be built with the same format, scope, organisation and application that
  // writeSetting uses, or stat finds nothing.
  const QByteArray file =
      QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("pellacor"), app).fileName().toLocal8Bit();
  auto inode = [&file] {
    struct stat st {};
    // A failed stat gives 0, which the ASSERT after the first write catches.
    return ::stat(file.constData(), &st) == 0 ? st.st_ino : 0;
  };
  const auto first = inode();
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(writeSetting(app, user, QStringLiteral("k"), QStringLiteral("值")));
  EXPECT_EQ(inode(), first);
  // A new key with an empty value is a change and is written; writing the same empty value again
  // is not.
  EXPECT_TRUE(writeSetting(app, user, QStringLiteral("empty"), QString()));
  const auto second = inode();
  EXPECT_NE(second, first);
  EXPECT_TRUE(writeSetting(app, user, QStringLiteral("empty"), QString()));
  EXPECT_EQ(inode(), second);
  EXPECT_TRUE(writeSetting(app, user, QStringLiteral("k"), QStringLiteral("新值")));
  EXPECT_NE(inode(), second);
  EXPECT_EQ(readSetting(app, user, QStringLiteral("k")), QStringLiteral("新值"));
  // A stored empty value comes back empty instead of the default, so a stored empty value and a
  // missing key stay different.
  EXPECT_EQ(readSetting(app, user, QStringLiteral("empty"), QStringLiteral("d")), QString());
}

}  // namespace
}  // namespace pellacor

namespace pellacor {
namespace {

TEST(CopyFolder, CopiesEverythingAndReplacesFiles) {
  test::TempInstall install;
  install.writeText(QStringLiteral("from/a.qtag"), "new");
  install.writeText(QStringLiteral("from/userbook_choice/b.usd"), "book");
  install.writeText(QStringLiteral("to/a.qtag"), "old");
  install.writeText(QStringLiteral("to/keep.txt"), "stays");
  // Links may point out of the learner folder: they are not followed.
  install.writeText(QStringLiteral("outside/secret.txt"), "not a record");
  QFile::link(install.path(QStringLiteral("outside/secret.txt")), install.path(QStringLiteral("from/secret.txt")));
  QFile::link(install.path(QStringLiteral("outside")), install.path(QStringLiteral("from/userbook_choice/outside")));
  // CopyFolder gives 1 on success: existing files are replaced, files only in the target stay, and
  // subfolders are copied.
  ASSERT_EQ(CopyFolder(install.path(QStringLiteral("from")), install.path(QStringLiteral("to"))), 1);
  QFile a(install.path(QStringLiteral("to/a.qtag")));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), QByteArray("new"));
  EXPECT_TRUE(QFileInfo::exists(install.path(QStringLiteral("to/userbook_choice/b.usd"))));
  EXPECT_TRUE(QFileInfo::exists(install.path(QStringLiteral("to/keep.txt"))));
  // exists() follows a link, so isSymLink is checked too: neither the target nor a copied link may
  // appear.
  EXPECT_FALSE(QFileInfo(install.path(QStringLiteral("to/secret.txt"))).exists() ||
               QFileInfo(install.path(QStringLiteral("to/secret.txt"))).isSymLink());
  EXPECT_FALSE(QFileInfo(install.path(QStringLiteral("to/userbook_choice/outside"))).exists() ||
               QFileInfo(install.path(QStringLiteral("to/userbook_choice/outside"))).isSymLink());

  test::MessageLog log;
  // A missing source gives -1 and exactly one message.
  EXPECT_EQ(CopyFolder(install.path(QStringLiteral("missing")), install.path(QStringLiteral("to"))), -1);
  EXPECT_EQ(log.texts, QStringList{QStringLiteral("拷贝失败,也许是因为磁盘空间不足")});
}

}  // namespace
}  // namespace pellacor

namespace pellacor {
namespace {

TEST(LibraryCaption, NamesTheQuestionsTheLibraryHolds) {
  // A mode-6 installation whose first library holds five questions.
  test::TempInstall install(6);
  setLibraryDir(install.dir());
  ProgramState s;
  setProductTables(s, 6);
  install.writeLibrary(5);
  // An installed library's caption is its name plus the question count in parentheses; a library
  // that is not installed gets its name alone.
  EXPECT_EQ(libraryCaption(install.dir(), s.LibraryFiles[0]),
            QStringLiteral("十年高考真题及扩展") + QStringLiteral("(5题)"));
  EXPECT_EQ(libraryCaption(install.dir(), s.LibraryFiles[1]), QStringLiteral("中考真题及扩展"));  // not installed
}

}  // namespace
}  // namespace pellacor
