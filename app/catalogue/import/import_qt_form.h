// The import dialog: the learner picks a text file of questions, the book, the answer layout,
// an optional source mark and whether repeated questions are skipped. The rules live in
// import_rules.h and question_import.h; this window shows what they decide.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <functional>

#include "catalogue/import/error_import_format_form.h"
#include "catalogue/import/question_import.h"
#include "forms/practice_dialog.h"

namespace pellacor {

class ImportQtForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit ImportQtForm(QWidget* parent = nullptr);

  // 0: stopped with a problem the learner must fix; -1: finished (imported, or a final message).
  Q_INVOKABLE int ImportQt(bool again);
  Q_INVOKABLE void btBrowse_Click();
  Q_INVOKABLE void btOk_click() { ImportQt(false); }
  Q_INVOKABLE void btHelp_click();
  Q_INVOKABLE void btReturn_Click() { close(); }

  ErrorImportFormatForm* errorForm() const { return errorForm_; }
  CInterface& buttons() { return buttons_; }
  bool busy() const { return busy_; }

  // The file dialog; tests put their answer here.
  using FileChooser = std::function<QString(QWidget* parent)>;
  static void setFileChooser(FileChooser chooser);

  QLineEdit *teFileName, *teMark;
  QRadioButton *rbAnswerSep, *rbAnswerTogther;
  QComboBox* cbBookName;
  QCheckBox *ckMark, *ckNoRepeat;
  QProgressBar* prImport;

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void fillBookList();
  void ckMark_Click();
  void setBusy(bool busy);
  import::ImportOutcome runInBackground(const import::ImportRequest& request);
  void showStage(import::ImportStage stage);
  void tellCallingForm(const import::ImportOutcome& outcome);

  QPointer<ErrorImportFormatForm> errorForm_;
  bool bookChosen_ = false;  // the learner picked a book from the list
  bool loading_ = true;
  bool busy_ = false;
};

}  // namespace pellacor
