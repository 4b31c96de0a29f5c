// Narrows the shown questions after a submission, by result or by degree.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "forms/practice_dialog.h"

namespace pellacor {

class QtFilterForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit QtFilterForm(QWidget* parent = nullptr);
  void setRange(int min, int max);
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  Q_INVOKABLE void btHelp_click();
  QRadioButton *rbByDone, *rbByDegree;
  QCheckBox *ckWrong, *ckUndone;
  QComboBox *lsDegreeMin, *lsDegreeMax;
};

}  // namespace pellacor
