// The window that shows the first format problem of an import and lets the learner fix the
// file and import again without leaving it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pellacor {

class ImportQtForm;

class ErrorImportFormatForm : public QDialog {
  Q_OBJECT
 public:
  explicit ErrorImportFormatForm(ImportQtForm* importForm);
  Q_INVOKABLE void SetErrorInfo(const QString& text);
  Q_INVOKABLE void btImport_Click();
  Q_INVOKABLE void btFormat_Click();
  Q_INVOKABLE void btReturn_Click() { close(); }
  QPlainTextEdit* errorBox() const { return teError; }
  QTimer timerError;

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void timerError_Timer();
  QPointer<ImportQtForm> importForm_;
  QPlainTextEdit* teError;
  QPushButton *btImport, *btFormat, *btReturn;
  bool busy_ = false;
};

}  // namespace pellacor
