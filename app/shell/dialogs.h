// The dialogs of start-up and the learner: login, missing data directory, folder chooser and
// the HTML engine notice. All modal, skinned, with caption WindowTitle + "-Dialog".
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTreeView>

#include "shell/skin.h"

class QFileSystemModel;

namespace pellacor {

// A frameless dialog drawn from its skin folder, with a caption band and skinned buttons.
class SkinDialog : public QDialog {
  Q_OBJECT
 public:
  SkinDialog(const QString& skinFolder, QSize size, QWidget* parent = nullptr);
  Q_INVOKABLE void btWinClose_click() { reject(); }

 protected:
  // Return presses this button (as a dialog's default button), unless a focused control takes it.
  void setDefaultButton(const QString& tag) { defaultButton_ = tag; }
  void keyPressEvent(QKeyEvent* e) override;
  SkinImage* addButton(const QString& tag, const QString& caption, QRect place);
  QLabel* addLabel(const QString& name, const QString& text, QRect place);
  SkinImage* addRadio(const QString& group, const QString& tag, const QString& caption, QRect place);
  void finishSetup();  // call at the end of the constructor
  CInterface buttons_;
  QString skinFolder_;

 private:
  QString defaultButton_ = QStringLiteral("btOk");
};

class UserRegisterForm : public SkinDialog {
  Q_OBJECT
 public:
  explicit UserRegisterForm(QWidget* parent = nullptr);
  QString chosenName() const { return chosen_; }
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }

 private:
  QComboBox* cbNameList;
  QString chosen_;
};

// Runs the login dialog; the chosen name, or "" when it was left without one.
QString runLoginDialog(const QString& currentLearner, QWidget* parent = nullptr);

class BackupForm : public SkinDialog {
  Q_OBJECT
 public:
  explicit BackupForm(QWidget* parent = nullptr);
  void SetCallingForm(QObject* xform) { calling_ = xform; }
  void SetBackupFlag(bool bFlag);
  void setMessage(const QString& text) {
    lbMsg->setText(text);
    lbMsg->setAccessibleName(text);
  }
  void selectFolder(const QString& path);  // used by the tests as a person would click
  QString selectedFolder() const;
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click();
  Q_INVOKABLE void btWinClose_click() { btCancel_click(); }

 private:
  void answer(const QString& dir);
  QLabel* lbMsg;
  QLabel* lbPath;
  QTreeView* dirBack;
  QFileSystemModel* model_;
  QPointer<QObject> calling_;
  bool backup_ = true;
};

// Opens the folder chooser over `calling` (which receives SetDestDir).
void runFolderChooser(QObject* calling, bool backup, const QString& message, QWidget* parent);

class RecordDirForm : public SkinDialog {
  Q_OBJECT
 public:
  explicit RecordDirForm(const QString& storedDir, QWidget* parent = nullptr);
  QString answer() const { return answer_; }
  Q_INVOKABLE void SetDestDir(const QString& sDestDir) { dest_ = sDestDir; }
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btHelp_click();
  CRadioGroup& options() { return options_; }

 private:
  CRadioGroup options_;
  QString answer_, dest_;
};

QString runRecordDirDialog(const QString& storedDir, QWidget* parent = nullptr);

class IeVersionForm : public SkinDialog {
  Q_OBJECT
 public:
  explicit IeVersionForm(QWidget* parent = nullptr);
  Q_INVOKABLE void btOk_click() { accept(); }

 private:
  CLinkGroup links_;
};

}  // namespace pellacor
