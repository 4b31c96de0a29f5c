// Sets one degree on every shown question.
#pragma once

#include <QComboBox>

#include "forms/practice_dialog.h"

namespace pellacor {

class PresetDegreeForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit PresetDegreeForm(QWidget* parent = nullptr);
  // Keeps the index string it is given and ignores the flag.
  Q_INVOKABLE void BookSelected(const QString& szBookIdx, bool) { bookIdx_ = szBookIdx; }
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  // cbOtherDegree stays hidden, but its index still reaches batSetDegree.
  QComboBox *cbdegree, *cbOtherDegree;

 private:
  QString bookIdx_;
};

}  // namespace pellacor
