// Chooses how the shown questions are exported.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "forms/practice_dialog.h"

namespace pellacor {

class ExportQtForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit ExportQtForm(QWidget* parent = nullptr);
  Q_INVOKABLE void NoExportComment();
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  // The first three buttons share one group widget and the last two another, so each set is
  // exclusive only among itself.
  QRadioButton *opExportOri, *opExportFill, *opExportSentence, *opAnswerSeperated, *opAnswerBelow;
  QCheckBox *ckExportComment, *ckKeepSource;
  // Left empty, it means the result gets no numbers.
  QLineEdit* teNo;
};

}  // namespace pellacor
