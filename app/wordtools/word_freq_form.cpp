/*
 * Shows how often each word of a question library appears in the question options, lists the words
 * in a checkable tree, and opens a practice window with the questions that contain one word or
 * several chosen words. openWordFrequency counts the words and stops with a message on an error or
 * on no words; otherwise it builds the form and calls AllocWordListMem, SetCallingForm,
 * setLibraryFile, InitSortOrder, FillWordList and showModal in that order. The two sort buttons
 * refill the list and save the chosen order. WordFreqExportForm reads the live tree, writes a
 * transfer text file with dictionary data to the temp folder, converts it to RTF or a spreadsheet
 * workbook, and opens the result with the desktop.
 */
#include "wordtools/word_freq_form.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>

#include "forms/choice_qt_form.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/controls.h"
#include "shell/messages.h"

namespace pellacor {

using namespace wordtools;

namespace {

// Used twice: at the end of the window's explanation label and at the start of the message shown
// when "看题" is pressed with nothing checked.
const QString kViewHint = QStringLiteral(
    "双击单词可立即看包含该单词的题。点单词左边的方框选中一些单词，再点“看题”按钮，可以看包含这些单词的题。");

// Creates the temp folder before returning the path, so the writers that receive the path find
// their folder present.
QString tmpFile(const QString& name) {
  const QString dir = tempFolder(programState());
  QDir().mkpath(dir);
  return joinPath(dir, name);
}

// Looks only at direct children named lbCaption and gives null when there is none, so
// setToolCaption then sets only the window title.
QLabel* captionLabel(QWidget* w) {
  return w->findChild<QLabel*>(QStringLiteral("lbCaption"), Qt::FindDirectChildrenOnly);
}

// These windows carry the word tool's own caption.
void setToolCaption(QWidget* w) {
  w->setWindowTitle(QStringLiteral("Tessaly"));
  if (QLabel* l = captionLabel(w)) l->setText(w->windowTitle());
}

}  // namespace

// ---- WordFreqForm

WordFreqForm::WordFreqForm(QWidget* parent) : SkinDialog(QStringLiteral("WordFreqForm"), QSize(600, 640), parent) {
  // openWordFrequency creates the form with new, so closing the window is what frees it along with
  // rows_ and the tree.
  setAttribute(Qt::WA_DeleteOnClose);
  setToolCaption(this);
  addLabel(QStringLiteral("lbWordFreq"), QStringLiteral("统计单词在题目中出现的次数"), QRect(20, 36, 560, 26))
      ->setStyleSheet(QStringLiteral("font-weight:bold; font-size:15px;"));
  addLabel(QStringLiteral("Label1"),
           QStringLiteral("    只统计单词在选项里出现的情况，单词在题干出现不算。") + kViewHint,
           QRect(20, 64, 560, 60));
  // Column 0 holds the 1-based number and the checkbox, column 1 the word and column 2 the count.
  // writeTransfer reads columns 1 and 2 by index, so reordering the columns changes what gets
  // exported.
  lsvWordFreq = new QTreeWidget(this);
  lsvWordFreq->setObjectName(QStringLiteral("lsvWordFreq"));
  lsvWordFreq->setAccessibleName(QStringLiteral("单词统计结果"));
  lsvWordFreq->setAccessibleDescription(QStringLiteral("lsvWordFreq"));
  lsvWordFreq->setFont(QFont(QStringLiteral("Georgia"), 11));
  lsvWordFreq->setRootIsDecorated(false);
  lsvWordFreq->setUniformRowHeights(true);
  lsvWordFreq->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("单词"), QStringLiteral("出现次数")});
  lsvWordFreq->header()->resizeSection(0, 90);
  lsvWordFreq->header()->resizeSection(1, 300);
  lsvWordFreq->setGeometry(20, 128, 560, 400);
  // The item's position among top-level items is used as the index into rows_, which holds only
  // because FillWordList adds one item per row in rows_ order.
  connect(lsvWordFreq, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { viewRow(lsvWordFreq->indexOfTopLevelItem(item)); });
  const char* orders[] = {"按单词排序", "按次数排序"};
  for (int i = 0; i < 2; ++i) {
    opSortOrder[i] = new QRadioButton(QString::fromUtf8(orders[i]), this);
    opSortOrder[i]->setObjectName(QStringLiteral("opSortOrder(%1)").arg(i));
    opSortOrder[i]->setAccessibleName(opSortOrder[i]->text());
    opSortOrder[i]->setAccessibleDescription(QStringLiteral("opSortOrder(%1)").arg(i));
    opSortOrder[i]->setGeometry(20 + i * 130, 538, 120, 26);
    // The initial check runs before this button's connect below, so it fires no handler and fills
    // nothing.
    if (i == 0) opSortOrder[i]->setChecked(true);  // as designed, before any list exists
    // toggled fires for the button going off as well as the one going on; handling only on==true
    // gives one refill per change.
    connect(opSortOrder[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) opSortOrder_Click(i);
    });
  }
  addButton(QStringLiteral("btView"), QStringLiteral("看题"), QRect(20, 584, 120, 32));
  addButton(QStringLiteral("btExport"), QStringLiteral("导出统计结果"), QRect(150, 584, 150, 32));
  addButton(QStringLiteral("btReturn"), QStringLiteral("返回"), QRect(460, 584, 120, 32));
  finishSetup();
}

// Gives null once the latest practice window has been destroyed, since practice_ is a QPointer.
ChoiceQtForm* WordFreqForm::practiceWindow() const { return practice_.data(); }

void WordFreqForm::showModal() {
  // Modal for the whole application, yet show() returns at once, unlike exec(); openWordFrequency
  // returns while the window is still open.
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

void WordFreqForm::InitSortOrder(int order) {
  // Checking button 1 emits toggled, which reaches opSortOrder_Click; the flag makes it return
  // early, so the caller's FillWordList is the only fill and the setting is not rewritten. Any
  // order other than 1, such as 5, selects button 0, sorting by word.
  initialising_ = true;
  opSortOrder[order == 1 ? 1 : 0]->setChecked(true);
  initialising_ = false;
}

void WordFreqForm::FillWordList(int sortOrder) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Painting is held off during the clear and the bulk add, and the items go in with a single
  // addTopLevelItems call.
  lsvWordFreq->setUpdatesEnabled(false);
  lsvWordFreq->clear();
  rows_ = readWordRows(sortOrder);
  QList<QTreeWidgetItem*> items;
  items.reserve(rows_.size());
  // For example, the third row with a word found in 4 questions shows "3", the word and "4".
  for (int i = 0; i < rows_.size(); ++i) {
    auto* item =
        new QTreeWidgetItem({QString::number(i + 1), rows_[i].word, QString::number(rows_[i].questions.size())});
    // Setting a check state is what shows column 0's checkbox, which btView_click reads.
    item->setCheckState(0, Qt::Unchecked);
    items << item;
  }
  lsvWordFreq->addTopLevelItems(items);
  lsvWordFreq->setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
}

void WordFreqForm::opSortOrder_Click(int index) {
  if (initialising_) return;
  FillWordList(index);
  // Stored as "0" or "1"; openWordFrequency reads it back through sortOrderFromSetting the next
  // time the window opens.
  SaveUserSetting(QStringLiteral("WordFreqSort"), QString::number(index));
}

void WordFreqForm::viewRow(int row) {
  // indexOfTopLevelItem gives -1 for an item that is not top-level, so the range check covers that
  // case.
  if (row < 0 || row >= rows_.size()) return;
  openPractice(QStringLiteral("包含 \"") + rows_[row].word + QStringLiteral("\" 的题目"), rows_[row].questions);
}

void WordFreqForm::btView_click() {
  QList<int> chosen;
  // Collects the positions of checked rows. questionsOfRows turns them into one question list from
  // rows_, which matches the tree order.
  for (int i = 0; i < lsvWordFreq->topLevelItemCount(); ++i)
    if (lsvWordFreq->topLevelItem(i)->checkState(0) == Qt::Checked) chosen << i;
  if (chosen.isEmpty()) {
    showMessage(kViewHint + QStringLiteral("您还没有选中任何单词。"), MessageKind::Information, this);
    return;
  }
  // Several words have no single word to name, so the practice window gets an empty caption.
  openPractice(QString(), questionsOfRows(rows_, chosen));
}

void WordFreqForm::openPractice(const QString& caption, const QList<int>& questions) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  programState().LaunchOrigin = kFromWordFreq;
  // Prefers the form set through SetCallingForm and falls back to the main window in program
  // state; when both are null, ShowSwitch is skipped.
  QObject* main = calling_ ? calling_.data() : programState().MainWindow.data();
  auto* form = new ChoiceQtForm;
  // Each call creates a new practice form; practice_ keeps only the latest one.
  practice_ = form;
  form->SetCallingForm(main);
  form->setContentCaption(caption);
  form->LoadChoiceQuizPreselected(libraryFile_, static_cast<int>(questions.size()), questions, false);
  // When the ChoiceQtShowDegree setting is unset, the default passed to settingFlag is true, so
  // the degree is shown.
  if (settingFlag(ReadUserSetting(QStringLiteral("ChoiceQtShowDegree")), true)) form->ShowDegree(true);
  // Called by name through Qt's meta-object system, so main can be any QObject with an invokable
  // ShowSwitch(bool).
  if (main) QMetaObject::invokeMethod(main, "ShowSwitch", Q_ARG(bool, true));
  QApplication::restoreOverrideCursor();
  // The wait cursor is restored before the form is shown, so the practice window does not open
  // under it.
  form->setWindowModality(Qt::ApplicationModal);
  form->show();
}

void WordFreqForm::btExport_click() {
  // The export dialog gets the live tree, not a copy. It reads every row, checked or not, in the
  // current sort order when OK is pressed.
  auto* dlg = new WordFreqExportForm(this);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->InitSrc(lsvWordFreq);
  dlg->setWindowModality(Qt::ApplicationModal);
  dlg->show();
}

void openWordFrequency(QWidget* mainWindow, const QString& libraryFile) {
  const QString installDir = programState().InstallDir;
  // A relative library path is resolved against the install folder only for counting; the form
  // keeps the path as given.
  const QString file = QDir::isAbsolutePath(libraryFile) ? libraryFile : joinPath(installDir, libraryFile);
  // A negative count means the file could not be opened and zero means no words. A positive count
  // sizes the row reservation.
  const int count = countWordFreq(file, joinPath(installDir, QStringLiteral("vary_word.idx")));
  if (count < 0) {
    showMessage(QStringLiteral("文件打开错误，无法进行统计"), MessageKind::Warning, mainWindow);
    return;
  }
  if (count == 0) {
    showMessage(QStringLiteral("没有单词"), MessageKind::Information, mainWindow);
    return;
  }
  auto* form = new WordFreqForm(mainWindow);
  form->AllocWordListMem(count);
  form->SetCallingForm(mainWindow);
  form->setLibraryFile(libraryFile);
  const int order = sortOrderFromSetting(ReadUserSetting(QStringLiteral("WordFreqSort")));
  // The saved order is put on the buttons before the list is filled, so FillWordList runs only
  // once.
  form->InitSortOrder(order);
  form->FillWordList(order);
  form->showModal();
}

// ---- WordFreqExportForm

WordFreqExportForm::WordFreqExportForm(QWidget* parent)
    : SkinDialog(QStringLiteral("WordFreqExportForm"), QSize(460, 380), parent) {
  setToolCaption(this);
  addLabel(QStringLiteral("lbWordFreq"), QStringLiteral("单词统计结果导出"), QRect(20, 36, 420, 26))
      ->setStyleSheet(QStringLiteral("font-weight:bold; font-size:15px;"));
  // Radio buttons start unchecked and check boxes start checked, so by default all three extra
  // columns are exported.
  auto option = [this](const QString& name, const QString& caption, QRect place) {
    return placeControl(new QRadioButton(caption, this), name, caption, place);
  };
  auto check = [this](const QString& name, const QString& caption, QRect place) {
    auto* c = placeControl(new QCheckBox(caption, this), name, caption, place);
    c->setChecked(true);
    return c;
  };
  opExportTxt = option(QStringLiteral("opExportTxt"), QStringLiteral("导出到文本文件"), QRect(30, 70, 200, 26));
  opExportExcel = option(QStringLiteral("opExportExcel"), QStringLiteral("导出到Excel表格"), QRect(240, 70, 200, 26));
  opExportTxt->setChecked(true);
  addLabel(QStringLiteral("Label1"), QStringLiteral("导出内容包括："), QRect(30, 106, 400, 24));
  ckExportMean = check(QStringLiteral("ckExportMean"), QStringLiteral("词义"), QRect(40, 134, 90, 26));
  ckExportTime = check(QStringLiteral("ckExportTime"), QStringLiteral("出现次数"), QRect(140, 134, 110, 26));
  ckExportPron = check(QStringLiteral("ckExportPron"), QStringLiteral("音标"), QRect(260, 134, 90, 26));
  addLabel(QStringLiteral("lbHint"),
           QStringLiteral(
               "    导出文本文件时，不要词义、出现次数和音标，则可以在《Wendril》软件中将导出的结果导入为一本自建书。"),
           QRect(30, 170, 400, 60));
  // The label and progress bar stay hidden until a workbook export runs, and are hidden again when
  // it ends.
  lbExcel = addLabel(QStringLiteral("lbExcel"), QStringLiteral("正在生成Excel文档......"), QRect(30, 240, 180, 22));
  prExcel = new QProgressBar(this);
  prExcel->setObjectName(QStringLiteral("prExcel"));
  prExcel->setAccessibleName(QStringLiteral("生成进度"));
  prExcel->setAccessibleDescription(QStringLiteral("prExcel"));
  prExcel->setRange(0, 100);
  prExcel->setGeometry(210, 242, 220, 18);
  lbExcel->hide();
  prExcel->hide();
  addButton(QStringLiteral("btOk"), QStringLiteral("确定"), QRect(110, 320, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取消"), QRect(240, 320, 100, 32));
  finishSetup();
}

// Pairs each row's word (column 1) with its count (column 2), looks the words up in the dictionary
// index and library files, and writes the transfer file that both export formats read.
bool WordFreqExportForm::writeTransfer() {
  QVector<QPair<QString, QString>> words;
  // A null source_, because InitSrc was never called or the tree is gone, gives an empty word
  // list.
  if (source_) {
    words.reserve(source_->topLevelItemCount());
    for (int i = 0; i < source_->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = source_->topLevelItem(i);
      words.append({item->text(1), item->text(2)});
    }
  }
  const QString installDir = programState().InstallDir;
  const QVector<TransferRow> rows = lookUpWords(words, joinPath(installDir, QStringLiteral("dictlib/krvdictec.idx")),
                                                joinPath(installDir, QStringLiteral("dictlib/krvdictec.lib")));
  // An earlier export's file is never taken for this one.
  if (!writeTransferFile(tmpFile(QStringLiteral("tmpwordfreq2.txt")), rows)) {
    showMessage(QStringLiteral("文件打开失败，无法导出"), MessageKind::Warning, this);
    return false;
  }
  return true;
}

void WordFreqExportForm::btOk_click() {
  // The three flags follow the check boxes in the order meaning, count, pronunciation.
  const ExportColumns columns{ckExportMean->isChecked(), ckExportTime->isChecked(), ckExportPron->isChecked()};
  if (opExportTxt->isChecked())
    exportRtf(columns);
  else
    exportWorkbook(columns);
}

void WordFreqExportForm::exportRtf(ExportColumns columns) {
  // The transfer file is rewritten first, so the converter reads this run's words.
  if (!writeTransfer()) return;
  const QString rtf = tmpFile(QStringLiteral("tmpwordfreqexp2.rtf"));
  if (!wordtools::exportRtf(tmpFile(QStringLiteral("tmpwordfreq2.txt")), rtf, columns)) {
    showMessage(QStringLiteral("文件打开错误，导出失败"), MessageKind::Warning, this);
    return;
  }
  // If nothing can open the file, the path is shown so the user can open it by hand. The dialog is
  // still accepted because the file exists.
  if (!openWithDesktop(rtf))
    showMessage(
        QStringLiteral("找不到可以打开该文件的程序。请您自己用字处理软件打开文件：") + QDir::toNativeSeparators(rtf),
        MessageKind::Information, this);
  // accept() also deletes the dialog, because it has WA_DeleteOnClose.
  accept();
}

void WordFreqExportForm::exportWorkbook(ExportColumns columns) {
  if (!writeTransfer()) return;
  lbExcel->show();
  prExcel->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString xlsx = tmpFile(QStringLiteral("tmpwordfreq2.xlsx"));
  // The conversion runs on this thread. The callback sets the bar only when the percent changes,
  // so repeated values cause no extra updates.
  const bool ok = writeWorkbook(tmpFile(QStringLiteral("tmpwordfreq2.txt")), xlsx, columns, [this](int percent) {
    if (percent != prExcel->value()) prExcel->setValue(percent);
  });
  QApplication::restoreOverrideCursor();
  lbExcel->hide();
  prExcel->hide();
  // Resetting to 0 makes the next export start from an empty bar.
  prExcel->setValue(0);
  // On failure the dialog stays open, so the user can change options or retry.
  if (!ok) {
    showMessage(QStringLiteral("生成 Excel 文档出错，可能是因为您上一次统计结果的 "
                               "excel文档还没有关闭，也可能因为您没有安装2007版或更高版本的Excel"),
                MessageKind::Warning, this);
    return;
  }
  showMessage(
      QStringLiteral(
          "导出完成。下面将显示 Excel 文档。如果Excel已经处于运行状态，则可能没有显示，您自己切换到Excel即可。"),
      MessageKind::Information, this);
  if (!openWithDesktop(xlsx))
    showMessage(
        QStringLiteral("找不到可以打开表格文件的程序。请您自己用表格软件打开文件：") + QDir::toNativeSeparators(xlsx),
        MessageKind::Information, this);
  accept();
}

}  // namespace pellacor
