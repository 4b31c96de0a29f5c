/*
 * Lets the learner narrow the shown questions either by result or by a degree range, then asks the
 * window that opened it to do the removal. The removal runs through the invokable RemoveQtByDegree
 * or RemoveQtByStatus, which returns how many questions remain. When that count is zero, the
 * learner is told that no question matched. The dialog opens on "by result" with wrong answers
 * checked, and the degree combos are enabled only while "by degree" is chosen.
 */
#include "forms/qt_filter_form.h"

#include "selection.h"
#include "shell/messages.h"

namespace pellacor {

using namespace practice;

QtFilterForm::QtFilterForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("QtFilterForm"), QStringLiteral("筛选题目"), QSize(460, 360), parent) {
  addLabel(QStringLiteral("lbNote"),
           QStringLiteral("请注意：交卷后的筛选只在当前显示的题目中进行，而且筛选后就没法回到筛选前的状态了"),
           QRect(20, 64, 420, 40));
  rbByDone = addOption(QStringLiteral("rbByDone"), QStringLiteral("按完成情况筛选"), QRect(20, 110, 300, 24));
  ckWrong = addCheck(QStringLiteral("ckWrong"), QStringLiteral("挑出本次做错的"), QRect(50, 138, 300, 24));
  ckUndone = addCheck(QStringLiteral("ckUndone"), QStringLiteral("挑出本次没做的"), QRect(50, 164, 300, 24));
  addLabel(QStringLiteral("lbNoneNote"), QStringLiteral("上面两项都不选，则等于是只挑出做对的题"),
           QRect(50, 190, 380, 22));
  rbByDegree = addOption(QStringLiteral("rbByDegree"), QStringLiteral("按标记值筛选"), QRect(20, 220, 300, 24));
  lsDegreeMin =
      addCombo(QStringLiteral("lsDegreeMin"), QStringLiteral("最小标记值"), degreeDigits(), QRect(50, 250, 70, 26));
  addLabel(QStringLiteral("lbTo"), QStringLiteral("到"), QRect(130, 250, 30, 26));
  lsDegreeMax =
      addCombo(QStringLiteral("lsDegreeMax"), QStringLiteral("最大标记值"), degreeDigits(), QRect(160, 250, 70, 26));
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(60, 305, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(180, 305, 100, 32));
  addButton(QStringLiteral("btHelp"), QStringLiteral("帮  助"), QRect(300, 305, 100, 32));
  finishSetup();
  rbByDone->setChecked(true);
  ckWrong->setChecked(true);
  // The combos follow the degree option. Calling this once below sets their starting state, since
  // toggled fires only on later changes.
  auto byDegree = [this] {
    lsDegreeMin->setEnabled(rbByDegree->isChecked());
    lsDegreeMax->setEnabled(rbByDegree->isChecked());
  };
  connect(rbByDegree, &QRadioButton::toggled, this, byDegree);
  byDegree();
}

void QtFilterForm::setRange(int min, int max) { showDegreeRange(lsDegreeMin, lsDegreeMax, min, max); }

void QtFilterForm::btOk_click() {
  // The count starts at 0, so a failed invocation also brings up the "no result" message.
  int kept = 0;
  QPointer<QObject> target = calling_;
  accept();
  // If the window that opened the dialog is gone, nothing is filtered and no message is shown.
  if (!target) return;
  if (rbByDegree->isChecked())
    QMetaObject::invokeMethod(target, "RemoveQtByDegree", Q_RETURN_ARG(int, kept),
                              Q_ARG(int, lsDegreeMin->currentIndex()), Q_ARG(int, lsDegreeMax->currentIndex()));
  else
    QMetaObject::invokeMethod(target, "RemoveQtByStatus", Q_RETURN_ARG(int, kept),
                              Q_ARG(int, deleteMode(ckWrong->isChecked(), ckUndone->isChecked())));
  if (kept == 0) showMessage(noFilterResultMessage(), MessageKind::Information, parentWidget());
}

void QtFilterForm::btHelp_click() { openHelp(practiceHelpFile(), QStringLiteral("htmlsrc/ovrelle_qtfilter.htm")); }

}  // namespace pellacor
