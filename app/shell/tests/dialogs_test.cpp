/*
 * Drives the login, folder-chooser, data-directory and message-box dialogs through their
 * operations and keys, over a temporary install folder with settings and program state reset
 * before each test. Folder answers reach a Receiver through its invokable SetDestDir. Modal
 * dialogs are answered from timers that look for the active modal widget once its event loop runs.
 * log.texts collects the messages shown; the last test switches to real boxes and back.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "program/program_state.h"
#include "program/settings.h"
#include "shell/dialogs.h"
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
  // Q_INVOKABLE makes SetDestDir callable by name through the meta-object; every call is recorded
  // in order.
  Q_INVOKABLE void SetDestDir(const QString& dir) { received << dir; }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings and the global state are cleared first, so a remembered user or path from an
    // earlier test cannot leak in; SkinDir points into the temporary install.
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
  // The two ".ile" folders under the install folder are expected as exactly the names in the list,
  // with the current learner preselected.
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
  // A name with a space is refused with that message, and no name is chosen.
  combo->setEditText(QStringLiteral("new name"));
  form.btOk_click();
  EXPECT_EQ(log.texts, QStringList{QStringLiteral("用户名不能包含空格")});
  EXPECT_TRUE(form.chosenName().isEmpty());
  combo->setEditText(QStringLiteral(".secret"));
  form.btOk_click();
  EXPECT_EQ(log.texts.size(), 2);

  // Surrounding spaces are trimmed rather than refused, and the accepted name is also stored as
  // DefaultUser.
  combo->setEditText(QStringLiteral(" carla "));
  form.btOk_click();
  EXPECT_EQ(form.chosenName(), QStringLiteral("carla"));
  EXPECT_EQ(ReadUserSetting(QStringLiteral("DefaultUser")), QStringLiteral("carla"));
}

TEST_F(DialogTest, ReturnAtTheLoginLogsInWithTheShownName) {
  QDir().mkpath(install_.path(QStringLiteral("ben.ile")));
  programState().LearnerName = QStringLiteral("ben");
  UserRegisterForm form;
  // Shown so that focus is placed; it may land on the combo box or on its line edit, and Return
  // must confirm from either.
  form.show();
  QWidget* focused = form.focusWidget();
  ASSERT_NE(focused, nullptr);
  auto* combo = form.findChild<QComboBox*>(QStringLiteral("cbNameList"));
  EXPECT_TRUE(focused == combo || focused == static_cast<QWidget*>(combo->lineEdit()));
  QTest::keyClick(focused, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.chosenName(), QStringLiteral("ben"));
}

// A dialog as the practice windows build them: a list, an option, 确定 and 取消.
class OkCancelDialog : public SkinDialog {
  Q_OBJECT
 public:
  OkCancelDialog() : SkinDialog(QStringLiteral("QtSelectionForm"), QSize(300, 200)) {
    auto* list = new QComboBox(this);
    list->setObjectName(QStringLiteral("cbCount"));
    list->addItems({QStringLiteral("10"), QStringLiteral("20")});
    list->setGeometry(20, 40, 100, 26);
    auto* option = new QRadioButton(QStringLiteral("全部"), this);
    option->setObjectName(QStringLiteral("rbAll"));
    option->setGeometry(20, 80, 100, 24);
    auto* name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("teName"));
    name->setGeometry(20, 110, 100, 24);
    addButton(QStringLiteral("btOk"), QStringLiteral("确定"), QRect(40, 150, 90, 30));
    addButton(QStringLiteral("btCancel"), QStringLiteral("取消"), QRect(160, 150, 90, 30));
    finishSetup();
  }
  int oks = 0, cancels = 0;
  // Each press is counted so the test can tell which operation Return reached; tag + "_click" is
  // the name dispatchTag calls.
  Q_INVOKABLE void btOk_click() {
    ++oks;
    accept();
  }
  Q_INVOKABLE void btCancel_click() {
    ++cancels;
    reject();
  }
};

TEST_F(DialogTest, ReturnConfirmsADialogAndNeverPressesItsCloseButton) {
  struct Case {
    const char* focus;  // the control that has the key; "" = the dialog's first
    bool ok;            // Return confirms (else it presses 取消)
  };
  // Every focus except the cancel button expects 确定; a focused 取消 presses itself instead.
  for (const Case& c : {Case{"", true}, Case{"cbCount", true}, Case{"rbAll", true}, Case{"teName", true},
                      Case{"btCancel", false}}) {
    SCOPED_TRACE(c.focus);
    OkCancelDialog dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QWidget* close = dialog.findChild<QWidget*>(QStringLiteral("btWinClose"));
    ASSERT_NE(close, nullptr);
    // The close button takes no focus, so Return can never land on it.
    EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);
    QWidget* target = *c.focus != 0 ? dialog.findChild<QWidget*>(QLatin1String(c.focus)) : dialog.focusWidget();
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, close);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_EQ(dialog.oks, c.ok ? 1 : 0);
    EXPECT_EQ(dialog.cancels, c.ok ? 0 : 1);
    EXPECT_EQ(dialog.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
  }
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
    // With the flag false the chooser remembers its folder under RestorePath and leaves BackupPath
    // untouched.
    form.SetCallingForm(&receiver);
    form.SetBackupFlag(false);
    // A learner's own ".ile" folder is refused with one message, and nothing is sent to the
    // receiver.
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
    // Cancelling sends an empty folder, which the check after the block reads as the receiver's
    // last entry.
    form.btCancel_click();
  }
  EXPECT_EQ(receiver.received.last(), QString());
}

TEST_F(DialogTest, DataDirectoryDialogAnswers) {
  {
    RecordDirForm form(QStringLiteral("/gone/away"));
    // With the recorded folder gone, picking rbInstalledDir or rbQuit returns that option's tag as
    // the answer.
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
  // rbNewDir starts selected; its 确定 opens the folder chooser modally, so the reply must be queued
  // before btOk_click blocks.
  for (bool pick : {false, true}) {
    RecordDirForm form(QStringLiteral("/gone/away"));
    EXPECT_TRUE(form.options().IsSelected(QStringLiteral("rbNewDir")));
    // The folder chooser opens over the dialog; answer it like a learner would.
    QTimer::singleShot(0, [&] {
      // Runs once the chooser's own event loop turns; a null active modal widget fails the test.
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

// Every button of a message box is Chinese, and the answer is the button pressed.
TEST_F(DialogTest, MessageBoxesSpeakChinese) {
  // An empty sink makes showMessage open real boxes; the previous sink is kept and restored at the
  // end.
  MessageSink quiet = setMessageSink({});  // real boxes here
  struct Case {
    MessageKind kind;
    QStringList buttons;
    QString press;
    bool answer;
  };
  const Case cases[] = {
      {MessageKind::Question, {QStringLiteral("是"), QStringLiteral("否")}, QStringLiteral("否"), false},
      {MessageKind::Question, {QStringLiteral("是"), QStringLiteral("否")}, QStringLiteral("是"), true},
      {MessageKind::Information, {QStringLiteral("确定")}, QStringLiteral("确定"), true},
      {MessageKind::Warning, {QStringLiteral("确定")}, QStringLiteral("确定"), true}};
  for (const Case& c : cases) {
    QStringList seen;
    QTimer timer;
    // Polls every 20 ms until a box is up, then stops, records every button text and presses the
    // wanted one, or rejects the box when it is absent.
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      timer.stop();
      QAbstractButton* press = nullptr;
      for (QAbstractButton* b : box->buttons()) {
        seen << b->text();
        if (b->text() == c.press) press = b;
      }
      if (press != nullptr)
        press->click();
      else
        box->reject();
    });
    timer.start(20);
    // showMessage blocks in the box's loop; the answer is true for 是 or 确定 and false for 否.
    EXPECT_EQ(showMessage(QStringLiteral("要继续吗？"), c.kind, nullptr), c.answer);
    seen.sort();
    QStringList expected = c.buttons;
    expected.sort();
    EXPECT_EQ(seen, expected);
  }
  setMessageSink(quiet);
}

}  // namespace
}  // namespace pellacor

#include "dialogs_test.moc"
