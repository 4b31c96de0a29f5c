// The learner-management dialog driven as a learner does, in both products: back up, change a
// record, restore, start again; a folder without a backup; a restore that fails midway.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <memory>

#include "catalogue/product_forms.h"
#include "program/program_state.h"
#include "shell/dialogs.h"
#include "shell/manage_user_form.h"
#include "shell/startup.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

using test::MessageLog;
using test::TempInstall;
using test::whenDialog;

// A fatal assertion inside this void helper only returns from the helper, not from the calling
// test, so a missing widget shows up as a failure here and the click is skipped.
void click(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Picks an option of the learner-management dialog by its caption and presses OK.
void choose(const QString& tag) {
  // The handler is registered before anything opens the dialog, and the caller must then trigger
  // it. The tag is captured by value because the handler can run after choose has returned.
  whenDialog<ManageUserForm>([tag](ManageUserForm* form) {
    click(form->options().GetLabel(tag));
    click(form->findChild<QWidget*>(QStringLiteral("btOk")));
  });
}

// Picks a folder in the folder chooser and presses OK.
void pickFolder(const QString& folder) {
  // Like choose, this arms a handler for the next folder chooser. The folder is copied into the
  // lambda so it outlives this call.
  whenDialog<BackupForm>([folder](BackupForm* chooser) {
    chooser->selectFolder(folder);
    click(chooser->findChild<QWidget*>(QStringLiteral("btOk")));
  });
}

// The parameter is the product mode: 5 or 6, as set by the instantiation at the end of the file.
class LearnerRecords : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Skips rather than fails when no display is available.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) GTEST_SKIP() << "needs a display (xvfb-run)";
    test::clearSettings();
    install_.writeProduct(QStringLiteral("RecordsTest"));
    // The "usb" folder inside the temporary install is the target for backups and the source for
    // restores in every test.
    QDir().mkpath(install_.path(QStringLiteral("usb")));
    hooks_ = test::startupHooks(install_);
    // The main window is chosen from ProductMode, which start() sets from the test parameter
    // before each run.
    hooks_.showMainWindow = [](ProgramState& s) { showMainWindow(s.ProductMode); };
  }

  // Starts the product as the program does; the earlier run, if any, has ended.
  MainForm* start() {
    // A fresh Startup is made for each run. Replacing the unique_ptr destroys the earlier one, so
    // a test can start the product again after a restore has ended it.
    startup_ = std::make_unique<Startup>();
    programState().ProductMode = GetParam();
    // Returns nullptr when startup ends any other way, so callers can ASSERT_NE and stop the test.
    if (startup_->run(programState(), hooks_) != StartupEnd::MainWindowShown) return nullptr;
    auto* form = qobject_cast<MainForm*>(programState().MainWindow.data());
    // The start page loads asynchronously, so this waits up to 30 s for it. A timeout also yields
    // nullptr.
    if (form == nullptr || !QTest::qWaitFor([form] { return form->startPageShown(); }, 30000)) return nullptr;
    return form;
  }

  // A press on the start page's learner-management link, through the page like a mouse.
  static void pressManageUser(MainForm* form) {
    // Sends a mousedown from button 0 that bubbles, so a listener on the element or on any
    // ancestor receives it.
    form->contentView()->runScript(
        QStringLiteral("document.getElementById('lkbManageUser').dispatchEvent(new MouseEvent('mousedown', {bubbles: "
                       "true, button: 0}))"));
  }

  // Runs one learner-management command from the start page until its last message.
  static void manage(MainForm* form, const QString& tag, MessageLog& log, int messages = 1) {
    // choose must come before the press, because the press opens the dialog and the handler has to
    // be waiting for it.
    choose(tag);
    // The log can be shared across several commands, so only messages added after this point count
    // towards the expected number.
    int before = log.texts.size();
    pressManageUser(form);
    // On timeout, every message is printed joined by '|' to show where the command stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.texts.size() >= before + messages; }, 10000))
        << log.texts.join(u'|').toStdString();
  }

  // Builds the progress file name from the first library's data file name plus ".qtag", placed in
  // LearnerDir. For example, a data file ".../x.dat" gives "<LearnerDir>/x.dat.qtag".
  QString progressFile() const {
    return joinPath(programState().LearnerDir,
                    QFileInfo(programState().LibraryFiles.value(0).dataFile).fileName() + QStringLiteral(".qtag"));
  }
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncate lets each call replace the earlier content completely, as the tests rewrite the
    // same file several times.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  static QByteArray readFile(const QString& path) {
    QFile f(path);
    // An unreadable or missing file yields an empty array, so a comparison fails instead of the
    // test crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Built with the product mode before SetUp runs, since members are initialised at construction.
  TempInstall install_{GetParam()};
  StartupHooks hooks_;
  std::unique_ptr<Startup> startup_;
};

TEST_P(LearnerRecords, BackUpTwiceChangeRestoreAndStartAgain) {
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  const QString usb = install_.path(QStringLiteral("usb"));
  writeFile(progressFile(), "backed-up answers");
  MessageLog log;

  pickFolder(usb);
  manage(form, QStringLiteral("Backup"), log);
  // The backup folder is named after the learner folder "anna.ile" inside the chosen folder.
  EXPECT_EQ(log.texts.last(), QStringLiteral("学习记录已经备份到 %1/anna.ile。").arg(usb));
  EXPECT_EQ(readFile(usb + QStringLiteral("/anna.ile/") + QFileInfo(progressFile()).fileName()),
            QByteArray("backed-up answers"));

  // A second backup to the same place takes the first one's place.
  writeFile(progressFile(), "answers of the second backup");
  pickFolder(usb);
  manage(form, QStringLiteral("Backup"), log);
  EXPECT_EQ(readFile(usb + QStringLiteral("/anna.ile/") + QFileInfo(progressFile()).fileName()),
            QByteArray("answers of the second backup"));
  // After two backups the folder holds only the one backup folder. Neither a second copy nor any
  // hidden leftover remains.
  EXPECT_EQ(QDir(usb).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("anna.ile")});

  writeFile(progressFile(), "answers given later");
  // QPointer turns null once the form is destroyed; that is how the wait below sees that the
  // program has ended.
  QPointer<MainForm> alive(form);
  pickFolder(usb);
  manage(form, QStringLiteral("Restore"), log);
  EXPECT_EQ(log.texts.last(), QStringLiteral("学习记录恢复后,必须重新启动本平台。现在点“确定”退出本平台。"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));  // the program ends

  form = start();
  ASSERT_NE(form, nullptr);
  // The restored file holds the second backup, not "answers given later", which was written after
  // it.
  EXPECT_EQ(readFile(progressFile()), QByteArray("answers of the second backup"));
  form->close();
}

TEST_P(LearnerRecords, TheDialogOffersThreeChoicesAndChangesTheLearner) {
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  // Both products show the link (the other "lkb" links stay hidden in Quenmoor).
  EXPECT_EQ(
      test::pageValue(form->contentView(), QStringLiteral("document.getElementById('lkbManageUser').style.visibility"))
          .toString(),
      QString());
  {
    // Built directly and scoped, so it is destroyed before the link is pressed and opens the real
    // dialog.
    ManageUserForm dialog(form);
    EXPECT_EQ(dialog.windowTitle(), programState().WindowTitle + QStringLiteral("-Dialog"));
    // Backup starts selected, and its accessible name carries the selected mark while Restore's
    // does not.
    EXPECT_EQ(dialog.options().GetSelectedTag(), QStringLiteral("Backup"));
    EXPECT_EQ(dialog.options().GetButton(QStringLiteral("Backup"))->accessibleName(),
              QStringLiteral("学习记录备份（已选）"));
    EXPECT_EQ(dialog.options().GetButton(QStringLiteral("Restore"))->accessibleName(), QStringLiteral("学习记录恢复"));
    for (const QString& tag : {QStringLiteral("ChangeUser"), QStringLiteral("Backup"), QStringLiteral("Restore")})
      EXPECT_TRUE(dialog.options().GetButton(tag)->isVisibleTo(&dialog)) << tag.toStdString();
    for (const QString& tag : {QStringLiteral("ViewLog"), QStringLiteral("DeleteLog")})
      EXPECT_FALSE(dialog.options().GetButton(tag)->isVisibleTo(&dialog)) << tag.toStdString();
    for (const char* bt : {"btOk", "btCancel", "btHelp", "btWinClose"})
      EXPECT_NE(dialog.findChild<SkinImage*>(QLatin1String(bt)), nullptr) << bt;
  }
  EXPECT_EQ(manageUserOperation(QStringLiteral("ViewLog")), QStringLiteral("ProblemStatistic"));
  EXPECT_TRUE(manageUserOperation(QStringLiteral("DeleteLog")).isEmpty());

  // Cancel changes nothing; the link stays armed for the next press.
  bool cancelled = false;
  // Cancel sets the flag only from inside the handler, so the wait proves the dialog really
  // appeared and was dismissed.
  whenDialog<ManageUserForm>([&](ManageUserForm* dialog) {
    click(dialog->findChild<QWidget*>(QStringLiteral("btCancel")));
    cancelled = true;
  });
  pressManageUser(form);
  ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled; }, 10000));

  choose(QStringLiteral("ChangeUser"));
  // ChangeUser opens the login form. Typing a new name and pressing OK switches to that learner.
  whenDialog<UserRegisterForm>([](UserRegisterForm* login) {
    login->findChild<QComboBox*>(QStringLiteral("cbNameList"))->setEditText(QStringLiteral("ben"));
    click(login->findChild<QWidget*>(QStringLiteral("btOk")));
  });
  pressManageUser(form);
  ASSERT_TRUE(QTest::qWaitFor([] { return programState().LearnerName == QLatin1String("ben"); }, 10000));
  // The new learner gets a folder in the install with its own userbook_choice subfolder.
  EXPECT_TRUE(QFileInfo(install_.path(QStringLiteral("ben.ile/userbook_choice"))).isDir());
  EXPECT_TRUE(QTest::qWaitFor(
      [form] {
        return test::pageValue(form->contentView(), QStringLiteral("document.getElementById('lbUserName').textContent"))
                   .toString() == QLatin1String("ben");
      },
      5000));
  form->close();
}

TEST_P(LearnerRecords, RestoreFromAFolderWithoutTheLearnersBackupChangesNothing) {
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  writeFile(progressFile(), "my answers");
  // The folder holds a backup of "ben" only, so there is no "anna.ile" to restore from.
  QDir().mkpath(install_.path(QStringLiteral("usb/ben.ile")));
  MessageLog log;
  pickFolder(install_.path(QStringLiteral("usb")));
  manage(form, QStringLiteral("Restore"), log);
  // Exactly one message is expected, naming the missing anna.ile. No restart prompt follows it.
  EXPECT_EQ(log.texts.size(), 1);
  EXPECT_TRUE(log.texts.last().contains(QStringLiteral("anna.ile"))) << log.texts.last().toStdString();
  EXPECT_EQ(readFile(progressFile()), QByteArray("my answers"));
  // Gives a late close a moment to happen before checking that the window is still shown.
  QTest::qWait(100);
  EXPECT_TRUE(form->isVisible());  // nothing was copied: the learner may go on
  form->close();
}

TEST_P(LearnerRecords, ARestoreThatCannotReadAFileLeavesTheRecordsAsTheyWere) {
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  writeFile(progressFile(), "my answers");
  const QString backup = install_.path(QStringLiteral("usb/anna.ile"));
  // The backup holds a progress file and three books, one of which cannot be read.
  QDir().mkpath(backup + QStringLiteral("/userbook_choice"));
  writeFile(backup + QStringLiteral("/") + QFileInfo(progressFile()).fileName(), "old answers");
  writeFile(backup + QStringLiteral("/userbook_choice/b-book.usd"), "book");
  // A pipe where a book should be: no process can read it as a file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(backup + QStringLiteral("/userbook_choice/a-book.usd")).constData(), 0600), 0);
  writeFile(backup + QStringLiteral("/userbook_choice/c-book.usd"), "book");
  const QString learnerDir = programState().LearnerDir;
  // A snapshot of the learner folder, compared after the failed restore to show that nothing was
  // added or removed.
  QStringList before = QDir(learnerDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

  MessageLog log;
  QPointer<MainForm> alive(form);
  pickFolder(install_.path(QStringLiteral("usb")));
  // Waits for two messages: the copy failure and then the restart prompt.
  manage(form, QStringLiteral("Restore"), log, 2);
  EXPECT_EQ(log.texts, (QStringList{QStringLiteral("拷贝失败,也许是因为磁盘空间不足"),
                                    QStringLiteral("学习记录恢复后,必须重新启动本平台。现在点“确定”退出本平台。")}));
  EXPECT_EQ(readFile(progressFile()), QByteArray("my answers"));
  EXPECT_EQ(QDir(learnerDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
  EXPECT_TRUE(QDir(learnerDir + QStringLiteral("/userbook_choice")).isEmpty());
  // No hidden entry starting with ".anna.ile" is left in the install folder after the failure.
  EXPECT_TRUE(
      QDir(install_.dir()).entryList({QStringLiteral(".anna.ile*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
  // The program still ends after a failed restore, as the restart prompt says it will.
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));
}

// Names the instances by product, so mode 5 runs as "Halvery" and mode 6 as "Quenmoor".
INSTANTIATE_TEST_SUITE_P(Products, LearnerRecords, ::testing::Values(5, 6),
                         [](const auto& info) { return info.param == 5 ? "Halvery" : "Quenmoor"; });

}  // namespace
}  // namespace pellacor
