// Edits a question of a learner's own library: stem, choices, answer and comment.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "forms/practice_dialog.h"

namespace pellacor {

class ModifyQtForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit ModifyQtForm(QWidget* parent = nullptr);
  Q_INVOKABLE void SetQt(int hQuizFile, int nQtNoInFile, int nQtNoInPage);
  Q_INVOKABLE void btSave_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  QPlainTextEdit *teQuestion, *teComment;
  QLineEdit* teChoices[5];
  QLabel* lbChoices[5];
  QComboBox* cbAnswer;

 private:
  int qtNo_ = -1, pagePos_ = -1, shown_ = 0;
};

}  // namespace pellacor
