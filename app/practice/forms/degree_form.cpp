/*
 * Dialog that picks a degree range from two lists of 0 to 9 and asks the calling window to select
 * the questions in that range. Each list's index is the degree itself, because the entries are the
 * digits in order. setRange clamps incoming values the same way before it shows them.
 */
#include "forms/degree_form.h"

#include "shell/messages.h"

namespace pellacor {

DegreeForm::DegreeForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("DegreeForm"), QStringLiteral("按标记值筛选题目"), QSize(380, 200), parent) {
  addLabel(QStringLiteral("lbRange"), QStringLiteral("标记值范围"), QRect(30, 80, 90, 26));
  lsDegreeMin =
      addCombo(QStringLiteral("lsDegreeMin"), QStringLiteral("最小标记值"), degreeDigits(), QRect(120, 80, 70, 26));
  addLabel(QStringLiteral("lbTo"), QStringLiteral("到"), QRect(200, 80, 30, 26));
  lsDegreeMax =
      addCombo(QStringLiteral("lsDegreeMax"), QStringLiteral("最大标记值"), degreeDigits(), QRect(230, 80, 70, 26));
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(80, 140, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(200, 140, 100, 32));
  finishSetup();
}

void DegreeForm::setRange(int min, int max) { showDegreeRange(lsDegreeMin, lsDegreeMax, min, max); }

void DegreeForm::btOk_click() {
  int count = 0;
  if (calling_)
    QMetaObject::invokeMethod(calling_, "SelectQtByDegree", Q_RETURN_ARG(int, count),
                              Q_ARG(int, lsDegreeMin->currentIndex()), Q_ARG(int, lsDegreeMax->currentIndex()));
  // A count of zero or less keeps the dialog open with a notice. This includes the case where no
  // calling window is set and count stays 0.
  if (count <= 0) {
    showMessage(QStringLiteral("该标记值范围内没有题目"), MessageKind::Information, this);
    return;
  }
  accept();
  QMetaObject::invokeMethod(calling_, "QtSelected");
}

}  // namespace pellacor
