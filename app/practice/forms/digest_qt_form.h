// Extracts one question, or every shown one, into a book of the learner.
#pragma once

#include <QComboBox>
#include <QLabel>

#include "forms/practice_dialog.h"

namespace pellacor {

class DigestQtForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit DigestQtForm(QWidget* parent = nullptr);
  Q_INVOKABLE void SetSrc(const QString& szSrcQtFile, int nQtNoInSrc);
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  Q_INVOKABLE void btHelp_click();
  QComboBox* cbBookName;
  QLabel* lbBookNameHead;

 private:
  QString src_;
  int qtNo_ = -1;
};

}  // namespace pellacor
