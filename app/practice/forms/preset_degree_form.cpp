/*
 * Sets a single degree on every shown question. The dialog reads the chosen index and sends it to
 * the window that opened the dialog by calling its invokable batSetDegree. A second combo, kept
 * hidden, passes its own index along with it.
 */
#include "forms/preset_degree_form.h"

namespace pellacor {

PresetDegreeForm::PresetDegreeForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("PresetDegreeForm"), QStringLiteral("批量设置题目陌生度"), QSize(400, 200),
                     parent) {
  setWindowTitle(QStringLiteral("陌生程度预设"));
  addLabel(QStringLiteral("lbDegree"), QStringLiteral("将当前显示的题目陌生度都设为："), QRect(30, 80, 240, 26));
  cbdegree = addCombo(QStringLiteral("cbdegree"), QStringLiteral("陌生度"), degreeDigits(), QRect(270, 80, 80, 26));
  QStringList other = degreeDigits();
  other << QStringLiteral("原值不变");
  cbOtherDegree = addCombo(QStringLiteral("cbOtherDegree"), QStringLiteral("其他所有题目的陌生度设为"), other,
                           QRect(270, 110, 100, 26));
  // The hidden combo starts at index 10, and that index is what batSetDegree receives as its
  // second argument.
  cbOtherDegree->setCurrentIndex(10);
  cbOtherDegree->hide();
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(80, 145, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(210, 145, 100, 32));
  finishSetup();
}

void PresetDegreeForm::btOk_click() {
  // The target and both indices are taken before accept(), so the call uses what was chosen when
  // the learner confirmed. The QPointer turns null if the target is destroyed before the call.
  QPointer<QObject> target = calling_;
  const int degree = cbdegree->currentIndex(), other = cbOtherDegree->currentIndex();
  accept();
  // The method is looked up by name on the target; if it has no invokable batSetDegree(int, int),
  // nothing is set.
  if (target) QMetaObject::invokeMethod(target, "batSetDegree", Q_ARG(int, degree), Q_ARG(int, other));
}

}  // namespace pellacor
