// Rebuilds the page from the questions of a degree range (before a submission).
#pragma once

#include <QComboBox>

#include "forms/practice_dialog.h"

namespace pellacor {

class DegreeForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit DegreeForm(QWidget* parent = nullptr);
  void setRange(int min, int max);
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  QComboBox *lsDegreeMin, *lsDegreeMax;
};

}  // namespace pellacor
