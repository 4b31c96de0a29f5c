/*
 * Collects a question file, a book name, the answer layout, an optional source mark and whether
 * repeated questions are skipped. It checks these and saves the choices as user settings, then
 * runs import::runImport on a worker thread while a nested event loop keeps the window painting
 * its progress. The outcome picks the reaction: a plain message, a format problem shown in the one
 * ErrorImportFormatForm kept in errorForm_, or a finished import that is reported to the calling
 * form and refreshes the book list. setBusy and busy_ keep a second import or a close from
 * starting while the worker runs. Tests can swap in a file chooser instead of the file dialog.
 */
#include "catalogue/import/import_qt_form.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QThread>

#include "catalogue/import/error_import_format_form.h"
#include "catalogue/import/text_viewer.h"
#include "catalogue/model/catalogue_model.h"
#include "program/program_state.h"
#include "program/replaceable.h"
#include "program/settings.h"
#include "shell/controls.h"
#include "shell/messages.h"

namespace pellacor {
namespace {

// These keys are written as "1"/"0" (mark, no-repeat) or "True"/"False" (answer layout) and read
// back through settingFlag with true as the default.
const QString kMarkSetting = QStringLiteral("ImportQtMark");
const QString kNoRepeatSetting = QStringLiteral("ImportQtNoRepeat");
const QString kAnswerSepSetting = QStringLiteral("ImportQtAnswerSep");

// When a chooser has been set, btBrowse_Click asks it instead of opening the file dialog.
Replaceable<ImportQtForm::FileChooser> fileChooser;

}  // namespace

void ImportQtForm::setFileChooser(FileChooser chooser) { fileChooser.replace(std::move(chooser)); }

ImportQtForm::ImportQtForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("ImportQtForm"), QStringLiteral("导入自编题目"), QSize(560, 470), parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  QLabel* heading = findChild<QLabel*>(QStringLiteral("lbHeading"));
  heading->setObjectName(QStringLiteral("Label4"));
  heading->setAccessibleDescription(QStringLiteral("Label4"));
  addLabel(QStringLiteral("Label5"),
           QStringLiteral("   您可以将题目以一定格式存储在文本文件中，然后就可以导入本软件成为自建题库。"
                          "题目须存放在 .txt文件中，其格式请点“帮助”按钮看说明。"),
           QRect(20, 64, 520, 48));
  addLabel(QStringLiteral("Label2"), QStringLiteral("题目文件名："), QRect(20, 122, 100, 26));
  teFileName = placeControl(new QLineEdit(this), QStringLiteral("teFileName"), QStringLiteral("题目文件名"),
                            QRect(120, 122, 330, 26));
  addButton(QStringLiteral("btBrowse"), QStringLiteral("浏览..."), QRect(460, 120, 76, 30));
  addLabel(QStringLiteral("Label6"), QStringLiteral("答案格式："), QRect(20, 160, 100, 26));
  rbAnswerSep = addOption(QStringLiteral("rbAnswerSep"), QStringLiteral("答案和题目分开"), QRect(120, 160, 180, 26));
  rbAnswerTogther =
      addOption(QStringLiteral("rbAnswerTogther"), QStringLiteral("答案和题目在一起"), QRect(310, 160, 200, 26));
  addLabel(QStringLiteral("Label1"), QStringLiteral("输入或选择自建题库名："), QRect(20, 198, 180, 26));
  cbBookName =
      addCombo(QStringLiteral("cbBookName"), QStringLiteral("输入或选择自建题库名"), {}, QRect(200, 197, 250, 28));
  // With NoInsert a typed name never becomes a list entry; the list holds only books that already
  // exist as files.
  cbBookName->setEditable(true);
  cbBookName->setInsertPolicy(QComboBox::NoInsert);
  addLabel(
      QStringLiteral("Label3"),
      QStringLiteral("   题库名可以随意指定。如果选择已经存在的自建题库名，那么题目将被添加到被选择的题库的后面。"),
      QRect(20, 230, 520, 44));
  ckMark =
      addCheck(QStringLiteral("ckMark"), QStringLiteral("在每题的开始处设置此来源说明："), QRect(20, 280, 290, 26));
  teMark =
      placeControl(new QLineEdit(this), QStringLiteral("teMark"), QStringLiteral("来源说明"), QRect(310, 280, 226, 26));
  ckNoRepeat =
      addCheck(QStringLiteral("ckNoRepeat"), QStringLiteral("不导入和题库中重复的题目"), QRect(20, 314, 400, 26));
  prImport = new QProgressBar(this);
  prImport->setObjectName(QStringLiteral("prImport"));
  prImport->setAccessibleName(QStringLiteral("导入进度"));
  prImport->setAccessibleDescription(QStringLiteral("prImport"));
  prImport->setGeometry(20, 350, 520, 22);
  // Four steps: showStage sets stage i to value i + 1, so the last stage fills the bar.
  prImport->setRange(0, 4);
  prImport->hide();
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(120, 388, 90, 32));
  addButton(QStringLiteral("btHelp"), QStringLiteral("帮  助"), QRect(235, 388, 90, 32));
  addButton(QStringLiteral("btReturn"), QStringLiteral("返  回"), QRect(350, 388, 90, 32));
  addLabel(QStringLiteral("lbTitle"), QStringLiteral("Korvane英语"), QRect(20, 438, 200, 20))
      ->setStyleSheet(QStringLiteral("color:#6a7a8a;"));
  finishSetup();

  connect(ckMark, &QCheckBox::clicked, this, &ImportQtForm::ckMark_Click);
  // activated fires only when the learner picks an entry, which from then on stops btBrowse_Click
  // from overwriting the book name with the file's base name.
  connect(cbBookName, &QComboBox::activated, this, [this] { bookChosen_ = true; });

  fillBookList();
  ckMark->setChecked(settingFlag(ReadUserSetting(kMarkSetting, QStringLiteral("1")), true));
  ckNoRepeat->setChecked(settingFlag(ReadUserSetting(kNoRepeatSetting, QStringLiteral("1")), true));
  const bool apart = settingFlag(ReadUserSetting(kAnswerSepSetting, QStringLiteral("1")), true);
  (apart ? rbAnswerSep : rbAnswerTogther)->setChecked(true);
  // Brings teMark's enabled state in line with the restored checkbox; loading_ is still true, so
  // the focus is not moved to teMark.
  ckMark_Click();
  loading_ = false;
  teFileName->setFocus();
}

void ImportQtForm::fillBookList() {
  const QString text = cbBookName->currentText();
  cbBookName->clear();
  // Each ".imp" file in the learner's book folder becomes an entry without its four-character
  // extension, for example "grammar.imp" becomes "grammar".
  for (const QString& f : listFiles(userbookDir(programState().LearnerDir), QStringLiteral("imp")))
    cbBookName->addItem(f.left(f.size() - 4));
  cbBookName->setCurrentIndex(-1);
  // Refilling clears the edit text, so the name the learner typed is put back; during construction
  // the box starts empty.
  cbBookName->setEditText(loading_ ? QString() : text);
}

void ImportQtForm::ckMark_Click() {
  teMark->setEnabled(ckMark->isChecked());
  if (ckMark->isChecked() && !loading_) {
    teMark->setFocus();
    teMark->selectAll();
  }
}

void ImportQtForm::btBrowse_Click() {
  // The working folder is saved and restored around the chooser so that browsing leaves the
  // process's current folder unchanged.
  const QString cwd = QDir::currentPath();
  const QString answer = fileChooser
                             ? fileChooser(this)
                             : QFileDialog::getOpenFileName(this, QStringLiteral("选择要导入的题目文件"), QString(),
                                                            QStringLiteral("题目文件 (*.txt *.TXT)"));
  QDir::setCurrent(cwd);
  // A cancelled file dialog returns an empty string; whether an answer counts as chosen is left to
  // import::isFileChosen.
  if (!import::isFileChosen(answer)) return;
  const QString base = import::baseNameOf(answer);
  teFileName->setText(QDir::toNativeSeparators(answer));
  teMark->setText(base);
  if (!bookChosen_) cbBookName->setEditText(base);
}

void ImportQtForm::btHelp_click() {
  openTextFile(programState().InstallDir + QStringLiteral("/importformat.txt"), this);
}

int ImportQtForm::ImportQt(bool again) {
  // Re-entry, for instance from the error window's button, does nothing while an import runs and
  // counts as a problem to fix.
  if (busy_) return 0;
  const ProgramState& state = programState();
  import::ImportRequest request;
  request.textFile = teFileName->text().trimmed();
  if (request.textFile.isEmpty()) {
    showMessage(import::kNoFile, MessageKind::Information, this);
    return 0;
  }
  request.bookName = cbBookName->currentText().trimmed();
  if (QString problem = import::bookNameProblem(request.bookName, state.InstallDir); !problem.isEmpty()) {
    showMessage(problem, MessageKind::Information, this);
    return 0;
  }
  // Settings are stored only after the file and book name have passed their checks, and before the
  // mark is checked.
  SaveUserSetting(kMarkSetting, ckMark->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  SaveUserSetting(kNoRepeatSetting, ckNoRepeat->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  SaveUserSetting(kAnswerSepSetting, rbAnswerSep->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
  if (ckMark->isChecked()) {
    request.mark = teMark->text().trimmed();
    // An empty mark is reported with kNoMark; otherwise markProblem decides, and an empty answer
    // from it means the mark is accepted.
    QString problem = request.mark.isEmpty() ? import::kNoMark : import::markProblem(request.mark);
    if (!problem.isEmpty()) {
      showMessage(problem, MessageKind::Information, this);
      return 0;
    }
  }
  request.answersApart = rbAnswerSep->isChecked();
  request.skipRepeated = ckNoRepeat->isChecked();
  request.installDir = recordsDir(state);  // its "alltmpfile" takes the scratch files
  request.learnerDir = state.LearnerDir;

  // Returns only after the worker thread has ended; the window stays responsive meanwhile.
  const import::ImportOutcome outcome = runInBackground(request);
  using Kind = import::ImportOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Problem: showMessage(outcome.message, MessageKind::Warning, this); return 0;
    case Kind::FormatProblem:
      // From the error window's re-import the existing window just gets the new text; otherwise,
      // or when that window has been deleted and the QPointer has become null, a new one opens.
      if (again && errorForm_ != nullptr) {
        errorForm_->SetErrorInfo(outcome.message);
        return 0;
      }
      errorForm_ = new ErrorImportFormatForm(this);
      errorForm_->SetErrorInfo(outcome.message);
      errorForm_->open();
      return 0;
    // A failure returns -1 like a finished import, so a calling error window closes instead of
    // waiting for a fix.
    case Kind::Failed: showMessage(outcome.message, MessageKind::Warning, this); return -1;
    case Kind::Finished: break;
  }
  tellCallingForm(outcome);
  fillBookList();
  // With duplicates the message is a question, and a true answer opens the duplicate report.
  if (outcome.count.duplicates > 0) {
    if (showMessage(outcome.message, MessageKind::Question, this)) openTextFile(outcome.reportPath, this);
  } else {
    showMessage(outcome.message, MessageKind::Information, this);
  }
  return -1;
}

void ImportQtForm::tellCallingForm(const import::ImportOutcome& outcome) {
  // calling_ is set through SetCallingForm; the methods are called by name, so the calling form
  // must expose AddNewBook or RefreshUserbookInfo as invokables, and a failed call is ignored.
  if (calling_ == nullptr) return;
  if (outcome.newBook)
    QMetaObject::invokeMethod(calling_, "AddNewBook", Q_ARG(QString, kImportChoice), Q_ARG(QString, outcome.bookPath),
                              Q_ARG(int, outcome.count.stored));
  else
    QMetaObject::invokeMethod(calling_, "RefreshUserbookInfo", Q_ARG(QString, kImportChoice),
                              Q_ARG(QString, outcome.bookPath));
}

// The work runs on a thread of its own while this window keeps drawing its progress; its
// controls are disabled meanwhile, so nothing can start a second import or close the window.
import::ImportOutcome ImportQtForm::runInBackground(const import::ImportRequest& request){
    // The engine is bound here on the window's thread and only borrowed by reference inside the
    // worker.
    const import::ImportEngine engine = import::ImportEngine::bound();
import::ImportOutcome outcome;
setBusy(true);
QPointer<ImportQtForm> self(this);
// Capturing outcome, request and engine by reference works because this function does not return
// before worker->wait().
QThread* worker = QThread::create([&outcome, &request, &engine, self] {
  // The progress callback runs on the worker thread, so each stage is queued to the window's
  // thread; the QPointer check skips the update if the window is already gone.
  outcome = import::runImport(request, engine, [self](import::ImportStage stage) {
    QMetaObject::invokeMethod(
        self,
        [self, stage] {
          if (self) self->showStage(stage);
        },
        Qt::QueuedConnection);
  });
});
QEventLoop loop;
// Connected before start(), so a worker that finishes at once still ends the loop.
connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
worker->start();
// Handles events, including the queued stage updates and repaints, until the thread's finished
// signal quits the loop.
loop.exec();
// finished can arrive before the thread has fully stopped; wait() makes sure it has before the
// QThread is deleted.
worker->wait();
delete worker;
setBusy(false);
return outcome;
}  // namespace pellacor

void ImportQtForm::showStage(import::ImportStage stage) {
  // Stage updates still queued when setBusy(false) has already run are dropped instead of
  // refilling the cleared bar.
  if (!busy_) return;
  static const QString texts[] = {QStringLiteral("正在读取文件……"), QStringLiteral("正在检查题目格式……"),
                                  QStringLiteral("正在整理答案……"), QStringLiteral("正在导入题目……")};
  // The stage's value indexes the four texts, so it must lie in 0 to 3.
  const int i = static_cast<int>(stage);
  prImport->setValue(i + 1);
  prImport->setFormat(texts[i]);
  prImport->setAccessibleName(texts[i]);
}

void ImportQtForm::setBusy(bool busy) {
  busy_ = busy;
  // Every direct child except the progress bar and the background picture follows the busy state.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != prImport && w->objectName() != QLatin1String("piBackground")) w->setEnabled(!busy);
  // After the import teMark follows its checkbox again instead of staying enabled regardless.
  if (!busy) teMark->setEnabled(ckMark->isChecked());
  prImport->setValue(0);
  prImport->setFormat(QString());
  prImport->setVisible(busy);
  if (busy)
    setCursor(Qt::BusyCursor);
  else
    unsetCursor();
}

// Escape is ignored while the worker runs, like closeEvent below.
void ImportQtForm::reject() {
  if (!busy_) PracticeDialog::reject();
}

void ImportQtForm::closeEvent(QCloseEvent* e) {
  if (busy_)
    e->ignore();
  else
    PracticeDialog::closeEvent(e);
}

}  // namespace pellacor
