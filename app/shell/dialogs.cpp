/*
 * Skinned modal dialogs built on SkinDialog, which sizes and skins the window and adds a caption
 * and a close button. Each dialog then adds its labels, buttons and radios and calls finishSetup,
 * which builds the button group from the children that exist at that moment, so buttons made
 * afterwards are not wired. Return goes to the default button when it can take it. The dialogs are
 * the learner login, the folder chooser that answers its caller through SetDestDir, the choice for
 * a missing records folder, and the engine version notice.
 */
#include "shell/dialogs.h"
#include "shell/controls.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include "program/program_state.h"
#include "program/settings.h"
#include "shell/learners.h"
#include "shell/messages.h"

namespace pellacor {

// ---- SkinDialog

SkinDialog::SkinDialog(const QString& skinFolder, QSize size, QWidget* parent)
    : QDialog(parent), skinFolder_(joinPath(programState().SkinDir, skinFolder)) {
  // finishSetup hands this name to the button group, so the group's folder is this same skin
  // folder.
  setObjectName(skinFolder);
  setFixedSize(size);
  setModal(true);
  SetupWindow(this, true);
  setSkinBackground(this, skinFolder_);
  auto* caption = new QLabel(windowTitle(), this);
  caption->setObjectName(QStringLiteral("lbCaption"));
  // The caption stops 60 px short of the right edge, leaving room for the close button.
  caption->setGeometry(12, 0, width() - 60, 30);
  caption->setStyleSheet(QStringLiteral("color:white; font-weight:bold;"));
  // Presses on the caption pass through to the dialog.
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Like a title bar, out of the key chain: otherwise it takes the first key and Return closes.
  addButton(QStringLiteral("btWinClose"), QStringLiteral("×"), QRect(width() - 32, 3, 26, 24))
      ->setFocusPolicy(Qt::NoFocus);
}

void SkinDialog::keyPressEvent(QKeyEvent* e) {
  // Modifiers other than the keypad's block this, and the keypad's Enter carries KeypadModifier,
  // so it counts as plain.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    SkinImage* button = buttons_.GetButton(defaultButton_);
    // A hidden or disabled default button leaves the key to QDialog.
    if (button != nullptr && button->isVisible() && button->isEnabled()) {
      button->activate();
      return;
    }
  }
  QDialog::keyPressEvent(e);
}

SkinImage* SkinDialog::addButton(const QString& tag, const QString& caption, QRect place) {
  auto* b = new SkinImage(this, QStringLiteral("btFunction"), tag, caption);
  b->setGeometry(place);
  // The close button's caption is a sign, so it gets a spoken name.
  if (tag == QLatin1String("btWinClose")) b->setAccessibleName(QStringLiteral("关闭"));
  return b;
}

QLabel* SkinDialog::addLabel(const QString& name, const QString& text, QRect place) {
  auto* l = placeControl(new QLabel(text, this), name, text, place);
  l->setWordWrap(true);
  return l;
}

SkinImage* SkinDialog::addRadio(const QString& group, const QString& tag, const QString& caption, QRect place) {
  // The caption names the image for screen readers; at radio width it is not drawn.
  auto* img = new SkinImage(this, group, tag, caption);
  // The image is 20 px wide and the label takes the rest of place after a 24 px gap: QRect(40,
  // 114, 400, 26) gives the image x 40, width 20, and the label x 64, width 376.
  img->setGeometry(place.left(), place.top(), 20, place.height());
  // The label's name drops the group's first three letters: group "ImgOpMode", tag "rbNewDir"
  // gives "lbOpMode-rbNewDir".
  QLabel* l = addLabel(QStringLiteral("lb") + group.mid(3) + QLatin1Char('-') + tag, caption,
                       QRect(place.left() + 24, place.top(), place.width() - 24, place.height()));
  l->setBuddy(img);
  l->setCursor(Qt::PointingHandCursor);
  return img;
}

// Call once, after the last addButton.
void SkinDialog::finishSetup() { buttons_.InitInterface(this, objectName()); }

// ---- UserRegisterForm

UserRegisterForm::UserRegisterForm(QWidget* parent)
    : SkinDialog(QStringLiteral("UserRegisterForm"), QSize(400, 230), parent) {
  // The wait cursor covers the reading of the learner names and is restored at the end of the
  // constructor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  addLabel(QStringLiteral("lbPrompt"), QStringLiteral("请输入或选择您的名字："), QRect(30, 48, 340, 24));
  cbNameList = new QComboBox(this);
  cbNameList->setObjectName(QStringLiteral("cbNameList"));
  cbNameList->setAccessibleName(QStringLiteral("用户名"));
  cbNameList->setAccessibleDescription(QStringLiteral("cbNameList"));
  cbNameList->setEditable(true);
  // Typed names are never added to the list.
  cbNameList->setInsertPolicy(QComboBox::NoInsert);
  cbNameList->setGeometry(30, 76, 340, 28);
  addLabel(QStringLiteral("lbHint"),
           QStringLiteral("重新安装本软件后，请输入原来的名字，再用“学习记录恢复”找回学习记录。"),
           QRect(30, 110, 340, 40))
      ->setStyleSheet(QStringLiteral("color:#4a5a6a;"));
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(110, 172, 84, 30));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(206, 172, 84, 30));
  finishSetup();

  const QStringList names = learnerNamesIn(recordsDir(programState()));
  cbNameList->addItems(names);
  // With no names the box starts blank; otherwise the current learner is chosen, or the first name
  // when that learner is not listed.
  if (names.isEmpty()) {
    cbNameList->setCurrentIndex(-1);
  } else {
    int i = names.indexOf(programState().LearnerName);
    cbNameList->setCurrentIndex(i >= 0 ? i : 0);
  }
  // The name box, not the title bar's close button, takes the first key: Return logs in.
  cbNameList->setFocus();
  // An editable list keeps Return for itself, so the dialog never sees it.
  connect(cbNameList->lineEdit(), &QLineEdit::returnPressed, this, &UserRegisterForm::btOk_click);
  QApplication::restoreOverrideCursor();
}

void UserRegisterForm::btOk_click() {
  const QString text = cbNameList->currentText();
  // Counts as picked from the list only when the text equals the current item exactly; an edited
  // name counts as typed.
  bool selected = cbNameList->currentIndex() >= 0 && cbNameList->itemText(cbNameList->currentIndex()) == text;
  // A refusal keeps the dialog open after the warning.
  if (auto refusal = loginRefusal(text, selected)) {
    showMessage(*refusal, MessageKind::Warning, this);
    return;
  }
  // The check above saw the text untrimmed; the stored name is trimmed.
  chosen_ = text.trimmed();
  SaveUserSetting(QStringLiteral("DefaultUser"), chosen_);
  accept();
}

QString runLoginDialog(const QString& currentLearner, QWidget* parent) {
  // Set before the dialog is built, since its constructor preselects this name.
  programState().LearnerName = currentLearner;
  UserRegisterForm form(parent);
  // Any close but OK returns an empty name.
  return form.exec() == QDialog::Accepted ? form.chosenName() : QString();
}

// ---- BackupForm

BackupForm::BackupForm(QWidget* parent) : SkinDialog(QStringLiteral("BackupForm"), QSize(500, 420), parent) {
  lbMsg = addLabel(QStringLiteral("lbMsg"), QStringLiteral("请指定用于存放学习纪录的文件夹"), QRect(24, 40, 452, 24));
  model_ = new QFileSystemModel(this);
  // Folders only, without "." and "..".
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model_->setRootPath(QStringLiteral("/"));
  dirBack = new QTreeView(this);
  dirBack->setObjectName(QStringLiteral("dirBack"));
  dirBack->setAccessibleName(QStringLiteral("文件夹"));
  dirBack->setAccessibleDescription(QStringLiteral("dirBack"));
  dirBack->setModel(model_);
  // Only the name column stays visible.
  for (int c = 1; c < model_->columnCount(); ++c) dirBack->hideColumn(c);
  dirBack->header()->hide();
  dirBack->setGeometry(24, 70, 452, 270);
  lbPath = addLabel(QStringLiteral("lbPath"), QString(), QRect(24, 344, 452, 22));
  lbPath->setStyleSheet(QStringLiteral("color:#1d3f6e;"));
  // The path label follows the current folder and is spoken as well.
  connect(dirBack->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    lbPath->setText(selectedFolder());
    lbPath->setAccessibleName(selectedFolder());
  });
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(150, 374, 90, 30));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(260, 374, 90, 30));
  finishSetup();
  // The folders are read in the background: keep the chosen one in sight once they are.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this] { dirBack->scrollTo(dirBack->currentIndex()); });
  // Starts at the working folder; SetBackupFlag may move to a stored one.
  selectFolder(QDir::currentPath());
}

void BackupForm::SetBackupFlag(bool bFlag) {
  backup_ = bFlag;
  QString path =
      ReadUserSetting(bFlag ? QStringLiteral("BackupPath") : QStringLiteral("RestorePath"), QStringLiteral("\\"));
  if (QFileInfo(path).isDir() && path.startsWith(QLatin1Char('/'))) selectFolder(path);  // otherwise ignored
}

void BackupForm::selectFolder(const QString& path) {
  QModelIndex index = model_->index(path);
  // A path the model cannot index leaves the selection unchanged.
  if (!index.isValid()) return;
  dirBack->setCurrentIndex(index);
  dirBack->scrollTo(index);
}

QString BackupForm::selectedFolder() const { return model_->filePath(dirBack->currentIndex()); }

void BackupForm::answer(const QString& dir) {
  // The caller receives the folder through its SetDestDir method; without a caller nothing is
  // sent.
  if (calling_) QMetaObject::invokeMethod(calling_, "SetDestDir", Q_ARG(QString, dir));
}

void BackupForm::btOk_click() {
  QString dir = selectedFolder();
  // Nothing happens while no folder is current.
  if (dir.isEmpty()) return;
  // Any path containing ".ile" is refused, such as "/home/x/a.ile/sub".
  if (dir.contains(QLatin1String(".ile"))) {
    showMessage(QStringLiteral("不能选存着学习记录的 XXXX.ile 文件夹，应该包含它的上一层文件夹"), MessageKind::Warning,
                this);
    return;
  }
  answer(dir);
  // No drives on this system: the drive is always the root.
  SaveUserSetting(backup_ ? QStringLiteral("BackupDrive") : QStringLiteral("RestoreDrive"), QStringLiteral("/"));
  SaveUserSetting(backup_ ? QStringLiteral("BackupPath") : QStringLiteral("RestorePath"), dir);
  accept();
}

void BackupForm::btCancel_click() {
  // Cancel also answers, with an empty folder.
  answer(QString());
  reject();
}

void runFolderChooser(QObject* calling, bool backup, const QString& message, QWidget* parent) {
  BackupForm form(parent);
  form.SetCallingForm(calling);
  form.SetBackupFlag(backup);
  form.setMessage(message);
  form.exec();
}

// ---- RecordDirForm

RecordDirForm::RecordDirForm(const QString& storedDir, QWidget* parent)
    : SkinDialog(QStringLiteral("RecordDirForm"), QSize(480, 290), parent) {
  addLabel(QStringLiteral("lbPrompt"), QStringLiteral("您原先指定的用来存放学习纪录的文件夹已经不存在："),
           QRect(28, 42, 424, 22));
  QLabel* lbDir = addLabel(QStringLiteral("lbDir"), storedDir, QRect(28, 66, 424, 40));
  lbDir->setStyleSheet(QStringLiteral("color:#b03a2e;"));
  addRadio(QStringLiteral("ImgOpMode"), QStringLiteral("rbNewDir"), QStringLiteral("指定别的文件夹来存放学习纪录"),
           QRect(40, 114, 400, 26));
  addRadio(QStringLiteral("ImgOpMode"), QStringLiteral("rbInstalledDir"),
           QStringLiteral("改在本平台的安装文件夹里存放学习纪录"), QRect(40, 146, 400, 26));
  addRadio(QStringLiteral("ImgOpMode"), QStringLiteral("rbQuit"), QStringLiteral("退出本平台"),
           QRect(40, 178, 400, 26));
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(140, 236, 90, 30));
  addButton(QStringLiteral("btHelp"), QStringLiteral("帮  助"), QRect(250, 236, 90, 30));
  finishSetup();
  // The radios use the same skin folder; "rbNewDir" is chosen at first.
  options_.InitInterface(objectName());
  options_.AddRadioButtons(this, QStringLiteral("ImgOpMode"));
  options_.SelectButton(QStringLiteral("rbNewDir"));
}

void RecordDirForm::btOk_click() {
  QString tag = options_.GetSelectedTag();
  if (tag == QLatin1String("rbNewDir")) {
    // Cleared first, so if it is still empty after the chooser the dialog stays open for another
    // choice.
    dest_.clear();
    runFolderChooser(this, false, QStringLiteral("请指定用于存放学习纪录的文件夹"), this);
    if (dest_.isEmpty()) return;
    answer_ = dest_;
  } else {
    // The other choices answer with their tag, e.g. "rbInstalledDir" or "rbQuit".
    answer_ = tag;
  }
  accept();
}

void RecordDirForm::btHelp_click() { openHelp(QStringLiteral("ovrelle.chm::htmlsrc/ovrelle_manageuser.htm")); }

QString runRecordDirDialog(const QString& storedDir, QWidget* parent) {
  RecordDirForm form(storedDir, parent);
  form.exec();
  // Closing without OK leaves the answer empty, which is taken as "rbQuit".
  return form.answer().isEmpty() ? QStringLiteral("rbQuit") : form.answer();
}

// ---- IeVersionForm

IeVersionForm::IeVersionForm(QWidget* parent) : SkinDialog(QStringLiteral("IeVersionForm"), QSize(420, 210), parent) {
  addLabel(QStringLiteral("IE版本不够新"),
           QStringLiteral("本软件所用的网页显示引擎版本太旧，至少需要 6.0 版。请先安装新版本。"),
           QRect(28, 46, 364, 60));
  auto* link = new SkinLink(this, QStringLiteral("web-https://doc.qt.io/qt-6/qtwebengine-index.html"),
                            QStringLiteral("下载新版本"));
  link->setGeometry(28, 112, 200, 24);
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(165, 156, 90, 30));
  finishSetup();
  // Collects the link made above before Init sets its colours.
  links_.AddLinkLabels(this);
  links_.Init(colorFromBgr(255), colorFromBgr(4210752), colorFromBgr(16711680), 1);
}

}  // namespace pellacor
