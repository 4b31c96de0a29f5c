/*
 * Builds a fixed-size window that shows the format problem reported by an import and lets the
 * learner run that import again from the owning ImportQtForm. SetErrorInfo normalises the line
 * ends, fills the read-only box and starts a 200 ms timer that stops itself on its first timeout,
 * selecting and focusing the part that import::faultySelection picks out. The re-import button
 * calls ImportQt(true) on the owning form, which may refill this same window with the next
 * problem. A nonzero result closes the window. While that call runs, busy_ makes Escape and
 * closing do nothing.
 */
#include "catalogue/import/error_import_format_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "catalogue/import/import_qt_form.h"
#include "catalogue/import/import_rules.h"
#include "program/program_state.h"
#include "shell/controls.h"
#include "shell/skin.h"

namespace pellacor {
namespace {

// Word wrap lets the long instruction and hint texts run over several lines inside their fixed
// rectangles.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, QRect place) {
  auto* l = placeControl(new QLabel(text, parent), name, text, place);
  l->setWordWrap(true);
  return l;
}

QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption, QRect place) {
  return placeControl(new QPushButton(caption, parent), name, caption, place);
}

}  // namespace

// importForm_ is a QPointer, so if the import form is destroyed first the buttons fall back to
// doing nothing instead of calling into it; WA_DeleteOnClose deletes this window once it closes.
ErrorImportFormatForm::ErrorImportFormatForm(ImportQtForm* importForm) : QDialog(importForm), importForm_(importForm) {
  setObjectName(QStringLiteral("ErrorImportFormatForm"));
  setWindowTitle(productTitle(programState().ProductMode));
  setAttribute(Qt::WA_DeleteOnClose);
  // Every control below is placed at absolute coordinates, so the window keeps the one size they
  // were laid out for.
  setFixedSize(600, 440);
  QLabel* head =
      addLabel(this, QStringLiteral("lbWordFreq"), QStringLiteral("题目格式有误，导入0题"), QRect(20, 12, 560, 26));
  head->setStyleSheet(QStringLiteral("color:#c00000; font-weight:bold; font-size:16px;"));
  addLabel(this, QStringLiteral("Label1"),
           QStringLiteral("请根据提示信息中的题目内容，在原文件中查找出现问题的题目，修改后再重新导入:"),
           QRect(20, 42, 560, 40));
  teError = new QPlainTextEdit(this);
  teError->setObjectName(QStringLiteral("teError"));
  teError->setAccessibleName(QStringLiteral("出错信息"));
  teError->setAccessibleDescription(QStringLiteral("teError"));
  teError->setReadOnly(true);
  teError->setGeometry(20, 86, 560, 220);
  addLabel(this, QStringLiteral("lbFormat"), QStringLiteral("提示:"), QRect(20, 314, 50, 24))
      ->setStyleSheet(QStringLiteral("font-weight:bold;"));
  addLabel(this, QStringLiteral("lbHint"),
           QStringLiteral("   请打开要导入的文件，查找到上面提到的题目，修改保存后再次导入。为方便连续修改，"
                          "最好不要关闭被导入文件，以免下一次发现格式问题时又要重新打开。"),
           QRect(70, 314, 510, 60));
  btImport = addButton(this, QStringLiteral("btImport"), QStringLiteral("已修改，重导入"), QRect(120, 388, 140, 32));
  btFormat = addButton(this, QStringLiteral("btFormat"), QStringLiteral("格式说明"), QRect(280, 388, 100, 32));
  btReturn = addButton(this, QStringLiteral("btReturn"), QStringLiteral("返回"), QRect(400, 388, 100, 32));
  connect(btImport, &QPushButton::clicked, this, &ErrorImportFormatForm::btImport_Click);
  connect(btFormat, &QPushButton::clicked, this, &ErrorImportFormatForm::btFormat_Click);
  connect(btReturn, &QPushButton::clicked, this, &ErrorImportFormatForm::btReturn_Click);
  btImport->setDefault(true);
  timerError.setObjectName(QStringLiteral("timerError"));
  // Calling start() again on a running timer restarts it, so several SetErrorInfo calls in a row
  // still lead to one selection, made after the current event has finished.
  timerError.setInterval(200);
  connect(&timerError, &QTimer::timeout, this, &ErrorImportFormatForm::timerError_Timer);
  centreOnScreen(this);
}

void ErrorImportFormatForm::SetErrorInfo(const QString& text) {
  QString shown = text;
  // Windows line ends become single newlines before the text is shown and before it is read back
  // for faultySelection.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  teError->setPlainText(shown);
  timerError.start();
}

void ErrorImportFormatForm::timerError_Timer() {
  timerError.stop();
  // range holds a start position and a length, or nothing, in which case the text stays
  // unselected; for example {10, 5} anchors at 10 and extends to 15.
  auto range = import::faultySelection(teError->toPlainText());
  if (!range) return;
  QTextCursor cursor(teError->document());
  cursor.setPosition(range->first);
  cursor.setPosition(range->first + range->second, QTextCursor::KeepAnchor);
  teError->setTextCursor(cursor);
  teError->setFocus();
}

void ErrorImportFormatForm::btImport_Click() {
  // ImportQt runs a nested event loop, so without busy_ a second click could arrive while the
  // first import is still running.
  if (importForm_ == nullptr || busy_) return;
  busy_ = true;
  // The buttons are disabled for the length of the import and enabled again right after it,
  // whatever the result.
  for (QPushButton* b : {btImport, btFormat, btReturn}) b->setEnabled(false);
  const int result = importForm_->ImportQt(true);
  for (QPushButton* b : {btImport, btFormat, btReturn}) b->setEnabled(true);
  busy_ = false;
  // 0 means the learner still has a problem to fix, and for a format problem this same window has
  // already been given the new text, so it only beeps; -1 means the import ended, so the window
  // closes.
  if (result == 0)
    QApplication::beep();
  else
    close();
}

void ErrorImportFormatForm::btFormat_Click() {
  if (importForm_ != nullptr) importForm_->btHelp_click();
}

// Escape goes through reject(); while an import runs it is swallowed, so the window cannot close
// under the running call.
void ErrorImportFormatForm::reject() {
  if (!busy_) QDialog::reject();
}

void ErrorImportFormatForm::closeEvent(QCloseEvent* e) {
  if (busy_)
    e->ignore();
  else
    QDialog::closeEvent(e);
}

}  // namespace pellacor
