/*
 * Tests Startup::run, which works through a ProgramState and a set of StartupHooks and ends in one
 * StartupEnd value. The hooks replace every outside effect the start has: the engine version,
 * server page reads, the old-engine dialog, the login and record-folder dialogs and showing the
 * main window. The fixture counts those calls and returns scripted answers. The tests cover the
 * full path (index file, library, scratch folder, lock file, learner folder, settings), each early
 * end, the per-user records folder of an installed product, and mode 6 taking its learner from a
 * sibling product. Separate tests check probeServers and majorVersion on their own.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include "program/program_state.h"
#include "program/settings.h"
#include "shell/startup.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

using test::MessageLog;
using test::TempInstall;

// A start with every outside effect scripted: no server, a new engine, a fixed learner.
class StartupTest : public ::testing::Test {
 protected:
  // Settings are cleared first, so a UserName stored by one test cannot skip the login in the
  // next. readPage records every URL and answers nothing, so any lookup shows up in pagesRead_ and
  // falls back to local pages.
  void SetUp() override {
    test::clearSettings();
    lockDir_ = install_.path(QStringLiteral("run"));
    hooks_.installDir = install_.dir();
    hooks_.engineVersion = QStringLiteral("6.4.2");
    hooks_.lockDir = lockDir_;
    hooks_.readPage = [this](const QString& url, int) -> std::optional<QByteArray> {
      pagesRead_ << url;
      return std::nullopt;
    };
    hooks_.ieVersionDialog = [this] { ++ieDialogs_; };
    hooks_.loginDialog = [this] {
      ++logins_;
      return loginAnswer_;
    };
    hooks_.recordDirDialog = [this](const QString&) { return recordDirAnswer_; };
    hooks_.showMainWindow = [this](ProgramState&) { ++mainWindows_; };
  }

  // ProductMode is set before run because the mode picks the index file, the lock file name and
  // the product tables; mode 5 is the default.
  StartupEnd start(int mode = 5) {
    state_.ProductMode = mode;
    return startup_.run(state_, hooks_);
  }

  TempInstall install_{5};
  QString lockDir_;
  StartupHooks hooks_;
  // A reference to the one process-wide state, so values from an earlier test remain unless the
  // start overwrites them.
  ProgramState& state_ = programState();
  Startup startup_;
  QStringList pagesRead_;
  QString loginAnswer_ = QStringLiteral("anna");
  // Used only when a stored data folder is missing; the default answer quits.
  QString recordDirAnswer_ = QStringLiteral("rbQuit");
  int ieDialogs_ = 0, logins_ = 0, mainWindows_ = 0;
};

TEST_F(StartupTest, FullStartFillsTheStateAndPreparesTheLearner) {
  install_.writeIndexFile(QStringLiteral("Halvery 英语语法"), QStringLiteral("HalveryTest"));
  install_.writeLibrary(3);
  MessageLog log;
  ASSERT_EQ(start(), StartupEnd::MainWindowShown);
  EXPECT_TRUE(log.texts.isEmpty()) << log.texts.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(mainWindows_, 1);
  EXPECT_EQ(state_.WindowTitle, QStringLiteral("Halvery 英语语法"));
  EXPECT_EQ(state_.SettingsAppName, QStringLiteral("HalveryTest"));  // line 4, trimmed
  EXPECT_EQ(state_.ProductCode, QStringLiteral("110"));
  EXPECT_EQ(state_.LaunchOrigin, kFromMainWindow);
  EXPECT_EQ(state_.InstallDir, install_.dir());
  EXPECT_EQ(QDir::currentPath(), install_.dir());
  EXPECT_FALSE(state_.StartPageBase.contains(QLatin1String("http:")));
  EXPECT_TRUE(state_.StartPageBase.endsWith(QLatin1String("/localwebpage/")));
  EXPECT_TRUE(pagesRead_.isEmpty()) << "the default hosts are never looked up";
  EXPECT_TRUE(QFileInfo(install_.path(QStringLiteral("alltmpfile"))).isDir());
  EXPECT_EQ(state_.SkinDir, install_.path(QStringLiteral("grammarinterface")));

  EXPECT_EQ(state_.LearnerName, QStringLiteral("anna"));
  EXPECT_EQ(state_.DataDir, install_.dir());
  EXPECT_EQ(state_.LearnerDir, install_.path(QStringLiteral("anna.ile")));
  EXPECT_EQ(QFileInfo(install_.path(QStringLiteral("anna.ile/dedevir.dat.cmt"))).size(), 3 * 512);
  EXPECT_TRUE(QFileInfo(install_.path(QStringLiteral("anna.ile/userguide"))).isDir());
  EXPECT_TRUE(QFileInfo(install_.path(QStringLiteral("anna.ile/userbook_choice"))).isDir());

  // The start leaves the learner name, the install path with a trailing slash and the executable
  // name in the settings.
  EXPECT_EQ(ReadUserSetting(QStringLiteral("UserName")), QStringLiteral("anna"));
  EXPECT_EQ(readSetting(kLocationApp, QStringLiteral("user"), QStringLiteral("InstallPath")),
            install_.dir() + QLatin1Char('/'));
  EXPECT_EQ(readSetting(kLocationApp, QStringLiteral("user"), QStringLiteral("ExeName")), QStringLiteral("pellacor"));
}

// The name is saved after SettingsAppName is set, because the user setting is stored under the
// current app name; a stored name whose .ile folder exists means the login is never asked.
TEST_F(StartupTest, StoredLearnerWithFolderSkipsTheLogin) {
  install_.writeIndexFile();
  install_.writeLibrary(1);
  QDir().mkpath(install_.path(QStringLiteral("ben.ile")));
  state_.SettingsAppName = QStringLiteral("HalveryTest");
  SaveUserSetting(QStringLiteral("UserName"), QStringLiteral("ben"));
  ASSERT_EQ(start(), StartupEnd::MainWindowShown);
  EXPECT_EQ(logins_, 0);
  EXPECT_EQ(state_.LearnerName, QStringLiteral("ben"));
}

// A stored name that cannot be a folder is dropped: the login is asked, its answer is used, and
// nothing is created next to the install folder.
TEST_F(StartupTest, StoredNameThatCannotBeAFolderGoesToTheLogin) {
  install_.writeIndexFile();
  install_.writeLibrary(1);
  state_.SettingsAppName = QStringLiteral("HalveryTest");
  SaveUserSetting(QStringLiteral("UserName"), QStringLiteral("../evil"));
  ASSERT_EQ(start(), StartupEnd::MainWindowShown);
  EXPECT_EQ(logins_, 1);
  EXPECT_EQ(state_.LearnerName, QStringLiteral("anna"));
  EXPECT_FALSE(QFileInfo::exists(install_.path(QStringLiteral("../evil.ile"))));
}

// The quoted path with a space stays one argument with its quotes removed, and the command line
// changes the launch origin.
TEST_F(StartupTest, CommandLineSearchSetsTheOrigin) {
  install_.writeIndexFile();
  install_.writeLibrary(1);
  hooks_.commandLine = QStringLiteral("SearchWordsFile \"/tmp/my words.txt\" HideSetting");
  ASSERT_EQ(start(), StartupEnd::MainWindowShown);
  EXPECT_EQ(state_.LaunchOrigin, kFromCommandLine);
  EXPECT_EQ(state_.CmdWordsFile, QStringLiteral("/tmp/my words.txt"));
}

// Without the library the start ends before any window, with a single message that names the
// missing file.
TEST_F(StartupTest, MissingLibraryEndsWithAMessage) {
  QFile::remove(install_.path(QStringLiteral("libmarlowic2013.so")));
  install_.writeIndexFile();
  MessageLog log;
  EXPECT_EQ(start(), StartupEnd::LibraryMissing);
  ASSERT_EQ(log.texts.size(), 1);
  EXPECT_TRUE(log.texts[0].contains(QLatin1String("libmarlowic2013.so")));
  EXPECT_EQ(mainWindows_, 0);
}

// The whole message list is compared, so the message must be exactly this fixed prefix followed by
// an opening quote.
TEST_F(StartupTest, MissingIndexFileEnds) {
  MessageLog log;
  EXPECT_EQ(start(), StartupEnd::IndexFileMissing);
  EXPECT_EQ(log.texts, QStringList{QStringLiteral("内容索引文件打开错误 \"")});
  EXPECT_EQ(mainWindows_, 0);
}

TEST_F(StartupTest, ModeSixReadsItsOwnIndexFile) {
  install_.writeIndexFile();  // index.txt only: mode 6 wants wordsqtindex.txt
  MessageLog log;
  EXPECT_EQ(start(6), StartupEnd::IndexFileMissing);
}

// Version 5.9.1 has major number 5, which ends the start after the dialog and before any login.
TEST_F(StartupTest, OldEngineShowsTheDialogAndEnds) {
  install_.writeIndexFile();
  hooks_.engineVersion = QStringLiteral("5.9.1");
  EXPECT_EQ(start(), StartupEnd::OldEngine);
  EXPECT_EQ(ieDialogs_, 1);
  EXPECT_EQ(logins_, 0);
}

// A plain file where the scratch folder goes makes the folder impossible to create; the one
// message names it.
TEST_F(StartupTest, ScratchFolderThatCannotBeMadeEnds) {
  install_.writeIndexFile();
  install_.writeText(QStringLiteral("alltmpfile"), "a file in the way");
  MessageLog log;
  EXPECT_EQ(start(), StartupEnd::TempFolderFailed);
  ASSERT_EQ(log.texts.size(), 1);
  EXPECT_TRUE(log.texts[0].contains(QLatin1String("alltmpfile")));
}

// An installed product folder (marked, or read-only) is never written: the learner folder, the
// scratch folder and the libraries the product edits go to the per-user records folder.
TEST_F(StartupTest, InstalledProductKeepsRecordsInTheUsersDataFolder) {
  // Each mode gets its own install marked per-user; its records folder, under the generic data
  // location at pellacor/<lower-case product title>, is removed first so the first start has no
  // learner there.
  for (int mode : {5, 6}) {
    SCOPED_TRACE(mode);
    TempInstall install(mode);
    install.writeIndexFile();
    install.writeLibrary(2);
    install.writeText(QStringLiteral("alltmpfile/blank.htm"), "<html><body></body></html>");
    install.writeText(QLatin1String(kPerUserMark), "");
    const QString records = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/pellacor/") + productTitle(mode).toLower();
    QDir(records).removeRecursively();
    // The install's entries and the library's configured name are taken before the start, so the
    // listing can show the folder stayed unchanged and the copied library can be located
    // afterwards.
    const QStringList shipped = QDir(install.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString lib = programState().LibraryFiles.value(0).dataFile;
    hooks_.installDir = install.dir();
    test::clearSettings();
    MessageLog log;
    ASSERT_EQ(start(mode), StartupEnd::MainWindowShown) << log.texts.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(state_.RecordsDir, records);
    EXPECT_EQ(state_.DataDir, records);
    EXPECT_EQ(shownDataDir(state_), records);
    EXPECT_EQ(state_.LearnerDir, records + QStringLiteral("/anna.ile"));
    EXPECT_TRUE(QFileInfo(state_.LearnerDir + QStringLiteral("/userbook_choice")).isDir());
    EXPECT_TRUE(QFileInfo::exists(records + QStringLiteral("/alltmpfile/blank.htm")));
    EXPECT_EQ(QDir(install.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), shipped);
    if (mode == 6) {
      // The vocabulary libraries take the learner's edits, so the product works on its own copies.
      EXPECT_EQ(state_.LibraryFiles.value(0).dataFile, records + QLatin1Char('/') + lib);
      // The copy is the same 2 * 1532 = 3064 bytes writeLibrary produced, and it can be written.
      EXPECT_EQ(QFileInfo(records + QLatin1Char('/') + lib).size(), 2 * 1532);
      EXPECT_TRUE(QFileInfo(records + QLatin1Char('/') + lib).isWritable());
    } else {
      EXPECT_EQ(state_.LibraryFiles.value(0).dataFile, lib);
      EXPECT_EQ(QFileInfo(state_.LearnerDir + QStringLiteral("/dedevir.dat.cmt")).size(), 2 * 512);
    }
    // The next start finds the learner there and asks no more.
    logins_ = 0;
    // A fresh Startup for the second run, so nothing held by the first run decides it; the one
    // after resets it for the next mode.
    startup_ = Startup{};
    ASSERT_EQ(start(mode), StartupEnd::MainWindowShown);
    EXPECT_EQ(logins_, 0);
    startup_ = Startup{};
  }
}

// Holding pellacor-5.lock makes this start the second copy; the single message names the product
// with the title from the index file, and no login is asked.
TEST_F(StartupTest, SecondCopyIsRefused) {
  install_.writeIndexFile(QStringLiteral("Halvery 英语语法"));
  QDir().mkpath(lockDir_);
  QLockFile running(lockDir_ + QStringLiteral("/pellacor-5.lock"));
  ASSERT_TRUE(running.tryLock(0));
  MessageLog log;
  EXPECT_EQ(start(), StartupEnd::SecondCopy);
  EXPECT_EQ(log.texts, QStringList{QStringLiteral(
                           "您已经启动了一份 Halvery 英语语法，不能再启动一份。请在任务栏中切换到已打开的窗口继续使用；"
                           "如果找不到它，请等它关闭或注销后重新登录，再启动本软件。")});
  EXPECT_EQ(logins_, 0);
}

// A file where the lock folder should be also ends as SecondCopy, but the message names the lock
// folder instead.
TEST_F(StartupTest, LockFolderThatCannotBeUsedEndsClearly) {
  install_.writeIndexFile();
  install_.writeText(QStringLiteral("run"), "a file where the folder should be");
  MessageLog log;
  EXPECT_EQ(start(), StartupEnd::SecondCopy);
  ASSERT_EQ(log.texts.size(), 1);
  EXPECT_TRUE(log.texts[0].contains(lockDir_));
}

// The lock name carries the mode, so a held mode 6 lock does not stop a mode 5 start.
TEST_F(StartupTest, TheOtherProductMayRunAtTheSameTime) {
  install_.writeIndexFile();
  install_.writeLibrary(1);
  QDir().mkpath(lockDir_);
  QLockFile running(lockDir_ + QStringLiteral("/pellacor-6.lock"));
  ASSERT_TRUE(running.tryLock(0));
  EXPECT_EQ(start(), StartupEnd::MainWindowShown);
}

// An empty login answer ends the start with no learner and no window.
TEST_F(StartupTest, LoginLeftWithoutANameEnds) {
  install_.writeIndexFile();
  loginAnswer_.clear();
  EXPECT_EQ(start(), StartupEnd::NoLearner);
  EXPECT_EQ(logins_, 1);
  EXPECT_EQ(mainWindows_, 0);
}

TEST_F(StartupTest, LearnerFolderThatCannotBeMadeEnds) {
  install_.writeIndexFile();
  install_.writeText(QStringLiteral("anna.ile"), "a file where the folder should be");
  MessageLog log;
  // The name's folder "exists" only as a file, so the login is asked; the folder still fails.
  EXPECT_EQ(start(), StartupEnd::LearnerFolderFailed);
  ASSERT_EQ(log.texts.size(), 1);
  // Only the start of the message is checked.
  EXPECT_TRUE(log.texts[0].startsWith(QStringLiteral("您不能直接从光盘上运行本软件")));
}

// A stored data folder that no longer exists brings up the record-folder dialog; quitting there
// ends the start without a window.
TEST_F(StartupTest, QuitInTheDataDirectoryDialogEnds) {
  install_.writeIndexFile();
  state_.SettingsAppName = QStringLiteral("HalveryTest");
  SaveUserSetting(QStringLiteral("UserDataDir-anna"), install_.path(QStringLiteral("gone")));
  recordDirAnswer_ = QStringLiteral("rbQuit");
  EXPECT_EQ(start(), StartupEnd::LearnerFolderFailed);
  EXPECT_EQ(mainWindows_, 0);
}

// Mode 6 reads the learner name from the sibling product's settings (group User, key name), so no
// login is asked; it makes userbook_choice but no dedevir.dat.cmt.
TEST_F(StartupTest, ModeSixTakesTheSiblingProductsLearner) {
  TempInstall install6(6);
  hooks_.installDir = install6.dir();
  install6.writeIndexFile(QStringLiteral("Quenmoor"), QStringLiteral("QuenmoorTest"));
  writeSetting(QStringLiteral("plovik7"), QStringLiteral("User"), QStringLiteral("name"), QStringLiteral("carla"));
  ASSERT_EQ(start(6), StartupEnd::MainWindowShown);
  EXPECT_EQ(logins_, 0);
  EXPECT_EQ(state_.LearnerName, QStringLiteral("carla"));
  EXPECT_EQ(state_.ProductCode, QStringLiteral("101"));
  EXPECT_FALSE(QFileInfo::exists(install6.path(QStringLiteral("carla.ile/dedevir.dat.cmt"))));
  EXPECT_TRUE(QFileInfo(install6.path(QStringLiteral("carla.ile/userbook_choice"))).isDir());
}

// With no sibling setting, mode 6 falls back to the login as mode 5 does.
TEST_F(StartupTest, ModeSixWithoutSiblingLearnerAsksLikeModeFive) {
  TempInstall install6(6);
  hooks_.installDir = install6.dir();
  install6.writeIndexFile(QStringLiteral("Quenmoor"), QStringLiteral("QuenmoorTest"));
  ASSERT_EQ(start(6), StartupEnd::MainWindowShown);
  EXPECT_EQ(logins_, 1);
  EXPECT_EQ(state_.LearnerName, QStringLiteral("anna"));
}

// ---- server probe

struct FakeServer {
  // URL to page body; a URL with no entry reads as a failed request.
  QHash<QString, QByteArray> pages;
  // Every requested URL, in order, so a test can count requests or check that none were made.
  QStringList asked;
  PageReader reader() {
    return [this](const QString& url, int) -> std::optional<QByteArray> {
      asked << url;
      if (!pages.contains(url)) return std::nullopt;
      return pages.value(url);
    };
  }
};

// A page passes only if it starts with the marker, exactly matching case. The secondary is tried
// at <host>/lumidan_backup/, and mediaBase stays on the secondary host even when start pages fall
// back to the local folder.
TEST(ServerProbe, PrimaryThenSecondaryThenLocalPages) {
  ServerConfig config{QStringLiteral("one.test"), QStringLiteral("two.test"), QStringLiteral("zerovir")};
  FakeServer server;
  server.pages[QStringLiteral("http://one.test/zerovir_test.aspx")] = "zerovir ok";
  ProbeResult r = probeServers(config, QStringLiteral("/opt/p"), server.reader());
  EXPECT_EQ(r.startPageBase, QStringLiteral("http://one.test/"));
  EXPECT_EQ(r.mediaBase, QStringLiteral("http://one.test/"));
  EXPECT_EQ(server.asked.size(), 1);

  server.pages.clear();
  server.pages[QStringLiteral("http://one.test/zerovir_test.aspx")] = "xx zerovir";  // marker not first
  server.pages[QStringLiteral("http://two.test/lumidan_backup/zerovir_test.aspx")] = "zerovir";
  r = probeServers(config, QStringLiteral("/opt/p"), server.reader());
  EXPECT_EQ(r.startPageBase, QStringLiteral("http://two.test/lumidan_backup/"));
  EXPECT_EQ(r.mediaBase, QStringLiteral("http://two.test/"));

  server.pages.clear();
  server.pages[QStringLiteral("http://two.test/lumidan_backup/zerovir_test.aspx")] = "Zerovir";  // case matters
  r = probeServers(config, QStringLiteral("/opt/p"), server.reader());
  EXPECT_EQ(r.startPageBase, QStringLiteral("file:///opt/p/localwebpage/"));
  EXPECT_EQ(r.mediaBase, QStringLiteral("http://two.test/"));
}

// A primary under .invalid and an empty secondary are never requested; the start pages fall back
// to the install's localwebpage folder.
TEST(ServerProbe, ReservedNamesAreNotLookedUp) {
  FakeServer server;
  ProbeResult r = probeServers({QStringLiteral("start.pellacor.invalid"), QString(), QStringLiteral("zerovir")},
                               QStringLiteral("/opt/p"), server.reader());
  EXPECT_TRUE(server.asked.isEmpty());
  EXPECT_EQ(r.startPageBase, QStringLiteral("file:///opt/p/localwebpage/"));
}

// The number before the first dot is returned, and an empty string gives 0.
TEST(EngineVersion, MajorNumber) {
  EXPECT_EQ(majorVersion(QStringLiteral("6.4.2")), 6);
  EXPECT_EQ(majorVersion(QStringLiteral("5.15")), 5);
  EXPECT_EQ(majorVersion(QString()), 0);
}

}  // namespace
}  // namespace pellacor
