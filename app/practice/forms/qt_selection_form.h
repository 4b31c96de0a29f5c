// Chooses the questions of a practice run: class range, done range and count.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "forms/practice_dialog.h"
#include "selection.h"

namespace pellacor {

class QtSelectionForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit QtSelectionForm(QWidget* parent = nullptr);
  Q_INVOKABLE void ForTest();
  void setContent(const QString& text);
  // Books and imported libraries choose no class range (and books no degree labels).
  void hideClassRange(bool alsoDegreeLabels);
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click();
  const practice::QtSelection& selection() const { return result_; }
  QComboBox *cbClassStart, *cbClassEnd, *cbQtNum;
  QCheckBox* ckShowDoneQts;
  QRadioButton* range(const QString& tag) const;

 private:
  void doneRangeClicked(const QString& tag);
  void showNumbers();
  practice::SelectionDialogModel model_;
  practice::QtSelection result_;
  QLabel* lbQtNum;
};

}  // namespace pellacor
