#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "shell/dialogs.h"
#include "shell/program_state.h"
#include "shell/settings.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

using test::MessageLog;
using test::TempInstall;

// Receives SetDestDir like a main window does.
class Receiver : public QObject {
  Q_OBJECT
 public:
  QStringList received;
  Q_INVOKABLE void SetDestDir(const QString& dir) { received << dir; }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::clearSettings();
    programState() = ProgramState{};
    programState().InstallDir = install_.dir();
    programState().SkinDir = install_.path(QStringLiteral("grammarinterface"));
    programState().SettingsAppName = QStringLiteral("DialogTest");
    programState().WindowTitle = QStringLiteral("Halvery");
  }
  TempInstall install_;
};

TEST_F(DialogTest, LoginOffersLearnerFoldersAndChecksTheName) {
  QDir().mkpath(install_.path(QStringLiteral("anna.ile")));
  QDir().mkpath(install_.path(QStringLiteral("ben.ile")));
  programState().LearnerName = QStringLiteral("ben");
  UserRegisterForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Halvery-Dialog"));
  auto* combo = form.findChild<QComboBox*>(QStringLiteral("cbNameList"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), QStringLiteral("ben"));

  MessageLog log;
  combo->setEditText(QStringLiteral("new name"));
  form.btOk_click();
  EXPECT_EQ(log.texts, QStringList{QStringLiteral("用户名不能包含空格")});
  EXPECT_TRUE(form.chosenName().isEmpty());
  combo->setEditText(QStringLiteral(".secret"));
  form.btOk_click();
  EXPECT_EQ(log.texts.size(), 2);

  combo->setEditText(QStringLiteral(" carla "));
  form.btOk_click();
  EXPECT_EQ(form.chosenName(), QStringLiteral("carla"));
  EXPECT_EQ(ReadUserSetting(QStringLiteral("DefaultUser")), QStringLiteral("carla"));
}

TEST_F(DialogTest, FolderChooserRefusesLearnerFoldersAndRemembersPerPurpose) {
  QString plain = install_.path(QStringLiteral("records"));
  QString learner = install_.path(QStringLiteral("anna.ile"));
  QDir().mkpath(plain);
  QDir().mkpath(learner);
  Receiver receiver;
  MessageLog log;
  {
    BackupForm form;
    form.SetCallingForm(&receiver);
    form.SetBackupFlag(false);
    form.selectFolder(learner);
    form.btOk_click();
    EXPECT_EQ(log.texts.size(), 1);
    EXPECT_TRUE(receiver.received.isEmpty());
    form.selectFolder(plain);
    form.btOk_click();
  }
  EXPECT_EQ(receiver.received, QStringList{plain});
  EXPECT_EQ(ReadUserSetting(QStringLiteral("RestorePath")), plain);
  EXPECT_TRUE(ReadUserSetting(QStringLiteral("BackupPath")).isEmpty());
  {
    BackupForm form;
    form.SetCallingForm(&receiver);
    form.SetBackupFlag(false);  // starts at the remembered folder
    EXPECT_EQ(form.selectedFolder(), plain);
    form.btCancel_click();
  }
  EXPECT_EQ(receiver.received.last(), QString());
}

TEST_F(DialogTest, DataDirectoryDialogAnswers) {
  {
    RecordDirForm form(QStringLiteral("/gone/away"));
    form.options().SelectButton(QStringLiteral("rbInstalledDir"));
    form.btOk_click();
    EXPECT_EQ(form.answer(), QStringLiteral("rbInstalledDir"));
  }
  {
    RecordDirForm form(QStringLiteral("/gone/away"));
    form.options().SelectButton(QStringLiteral("rbQuit"));
    form.btOk_click();
    EXPECT_EQ(form.answer(), QStringLiteral("rbQuit"));
  }
  QString chosen = install_.path(QStringLiteral("new"));
  QDir().mkpath(chosen);
  for (bool pick : {false, true}) {
    RecordDirForm form(QStringLiteral("/gone/away"));
    EXPECT_TRUE(form.options().IsSelected(QStringLiteral("rbNewDir")));
    // The folder chooser opens over the dialog; answer it like a learner would.
    QTimer::singleShot(0, [&] {
      auto* chooser = qobject_cast<BackupForm*>(QApplication::activeModalWidget());
      ASSERT_NE(chooser, nullptr);
      if (pick) {
        chooser->selectFolder(chosen);
        chooser->btOk_click();
      } else {
        chooser->btCancel_click();
      }
    });
    form.btOk_click();
    EXPECT_EQ(form.answer(), pick ? chosen : QString());  // cancelled: the dialog stays open
  }
}

}  // namespace
}  // namespace pellacor

#include "dialogs_test.moc"
