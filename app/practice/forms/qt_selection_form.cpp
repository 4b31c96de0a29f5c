/*
 * Chooses which questions a practice or test run takes: a difficulty range, a done range, a count
 * and whether done questions are greyed. A SelectionDialogModel holds these choices and checks
 * them, reading and saving user settings through a small adapter. On OK, the accepted result is
 * copied into the program-wide QtSelection. On cancel, that selection is set to its cancelled
 * values, with class -1 and count 0. The callers' invokable IfShowDoneQts receives the grey-out
 * choice.
 */
#include "forms/qt_selection_form.h"

#include "program/program_state.h"
#include "program/settings.h"
#include "shell/messages.h"

namespace pellacor {

using namespace practice;

namespace {
// Adapts the program's user-setting functions to the store interface the model uses.
class ShellSettingsView : public SettingsStore {
 public:
  QString read(const QString& key, const QString& def) const override { return ReadUserSetting(key, def); }
  void save(const QString& key, const QString& value) override { SaveUserSetting(key, value); }
};
}  // namespace

QtSelectionForm::QtSelectionForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("QtSelectionForm"), QStringLiteral("题目选择"), QSize(480, 380), parent),
      model_(ShellSettingsView()) {
  addLabel(QStringLiteral("lbContent"), QString(), QRect(20, 64, 440, 26));
  addLabel(QStringLiteral("lbDegree"), QStringLiteral("题目难度："), QRect(20, 100, 90, 26));
  addLabel(QStringLiteral("lbDegreeFrom"), QStringLiteral("从"), QRect(110, 100, 20, 26));
  cbClassStart = addCombo(QStringLiteral("cbClassStart"), QStringLiteral("起始难度"),
                          SelectionDialogModel::classEntries(), QRect(132, 100, 120, 26));
  addLabel(QStringLiteral("lbDegreeTo"), QStringLiteral("到"), QRect(260, 100, 20, 26));
  cbClassEnd = addCombo(QStringLiteral("cbClassEnd"), QStringLiteral("结束难度"), SelectionDialogModel::classEntries(),
                        QRect(282, 100, 120, 26));
  addLabel(QStringLiteral("lbRange"), QStringLiteral("题目范围："), QRect(20, 140, 90, 26));
  const QStringList captions{QStringLiteral("没做过的"), QStringLiteral("做过的"), QStringLiteral("全部"),
                             QStringLiteral("做错的"), QStringLiteral("做对的")};
  // The five done-range options are laid out three to a row: i 4 lands at x 220, y 170. Each
  // option is found again by its tag through range().
  for (int i = 0; i < 5; ++i) {
    const QString tag = SelectionDialogModel::doneRangeTags()[i];
    QRadioButton* r = addOption(tag, captions[i], QRect(110 + (i % 3) * 110, 140 + (i / 3) * 30, 104, 26));
    connect(r, &QRadioButton::clicked, this, [this, tag] { doneRangeClicked(tag); });
  }
  lbQtNum = addLabel(QStringLiteral("lbQtNum"), QStringLiteral("题目数量"), QRect(20, 210, 90, 26));
  cbQtNum = addCombo(QStringLiteral("cbQtNum"), QStringLiteral("题目数量"), {}, QRect(110, 210, 120, 26));
  ckShowDoneQts =
      addCheck(QStringLiteral("ckShowDoneQts"), QStringLiteral("做过的题变灰色并显示结果"), QRect(20, 250, 400, 26));
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(120, 320, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(260, 320, 100, 32));
  finishSetup();

  // Product mode 6 hides the difficulty combos and, through the check inside hideClassRange, the
  // degree labels as well.
  if (programState().ProductMode == 6) hideClassRange(false);
  cbClassStart->setCurrentIndex(model_.startIndex);
  cbClassEnd->setCurrentIndex(model_.endIndex);
  ckShowDoneQts->setChecked(model_.showDoneQts);
  range(model_.doneRangeTag)->setChecked(true);
  showNumbers();
}

QRadioButton* QtSelectionForm::range(const QString& tag) const { return findChild<QRadioButton*>(tag); }

void QtSelectionForm::setContent(const QString& text) {
  if (auto* l = findChild<QLabel*>(QStringLiteral("lbContent"))) {
    l->setText(text);
    l->setAccessibleName(text);
  }
}

void QtSelectionForm::hideClassRange(bool alsoDegreeLabels) {
  cbClassStart->hide();
  cbClassEnd->hide();
  // The degree label is hidden only when asked, or in product mode 6; otherwise just the "from"
  // and "to" labels go.
  const QStringList labels =
      alsoDegreeLabels || programState().ProductMode == 6
          ? QStringList{QStringLiteral("lbDegree"), QStringLiteral("lbDegreeFrom"), QStringLiteral("lbDegreeTo")}
          : QStringList{QStringLiteral("lbDegreeFrom"), QStringLiteral("lbDegreeTo")};
  for (const QString& name : labels)
    if (auto* l = findChild<QLabel*>(name)) l->hide();
}

void QtSelectionForm::ForTest() {
  // After the model switches to test values, the done range is checked again and the grey-out
  // option is cleared and hidden, so a test never greys done questions.
  model_.forTest(ShellSettingsView());
  range(model_.doneRangeTag)->setChecked(true);
  ckShowDoneQts->setChecked(false);
  ckShowDoneQts->hide();
  showNumbers();
}

void QtSelectionForm::showNumbers() {
  // The count list is rebuilt from the model, so its entries, its selection and whether it is
  // shown all follow the current done range.
  cbQtNum->clear();
  cbQtNum->addItems(model_.numbers());
  cbQtNum->setCurrentIndex(model_.numberIndex);
  cbQtNum->setVisible(model_.numberListVisible());
  lbQtNum->setVisible(model_.numberListVisible());
}

void QtSelectionForm::doneRangeClicked(const QString& tag) {
  // The current count is saved before the range changes, so the model can keep the learner's
  // choice when it rebuilds the list.
  model_.numberIndex = cbQtNum->currentIndex();
  model_.selectDoneRange(tag);
  showNumbers();
}

void QtSelectionForm::btOk_click() {
  model_.startIndex = cbClassStart->currentIndex();
  model_.endIndex = cbClassEnd->currentIndex();
  model_.numberIndex = cbQtNum->currentIndex();
  model_.showDoneQts = ckShowDoneQts->isChecked();
  ShellSettingsView settings;
  QString error;
  // If the model refuses the choices, the message is shown and the dialog stays open without
  // touching the global selection.
  if (!model_.accept(settings, &result_, &error)) {
    showMessage(error, MessageKind::Information, this);
    return;
  }
  QtSelection& global = currentQtSelection();
  global.nMinQtClass = result_.nMinQtClass;
  global.nMaxQtClass = result_.nMaxQtClass;
  global.nUserDoneRange = result_.nUserDoneRange;
  global.nEnoughQtNum = result_.nEnoughQtNum;
  // The caller is told the grey-out choice before accept() closes the dialog.
  if (calling_) QMetaObject::invokeMethod(calling_, "IfShowDoneQts", Q_ARG(bool, ckShowDoneQts->isChecked()));
  accept();
}

void QtSelectionForm::btCancel_click() {
  result_ = SelectionDialogModel::cancelledSelection();
  QtSelection& global = currentQtSelection();
  // The global selection is given its cancelled values so that a caller reading it can tell that
  // no selection was made.
  global.nMinQtClass = global.nMaxQtClass = -1;
  global.nUserDoneRange = 0;
  global.nEnoughQtNum = 0;
  reject();
}

}  // namespace pellacor
