/*
 * Dialog that edits a whole question: stem, up to five choices, the answer letter and the note.
 * SetQt loads the question through a CorvalisEngine and shows only as many choice rows as the
 * stored choices have. btSave_click checks the stem and each shown choice, then sends them, joined
 * by '|', to the calling window's ModifyCurQt. The dialog closes only when that call reports
 * success.
 */
#include "forms/modify_qt_form.h"

#include "corvalis_engine.h"
#include "shell/controls.h"
#include "shell/messages.h"

namespace pellacor {

using namespace practice;

ModifyQtForm::ModifyQtForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("ModifyQtForm"), QStringLiteral("编辑、修改题目"), QSize(600, 520), parent) {
  setWindowTitle(QStringLiteral("Quenmoor"));
  addLabel(QStringLiteral("lbQuestion"), QStringLiteral("题干:"), QRect(20, 70, 60, 24));
  teQuestion = placeControl(new QPlainTextEdit(this), QStringLiteral("teQuestion"), QStringLiteral("题干"),
                            QRect(80, 70, 500, 80));
  addLabel(QStringLiteral("lbChoicesTitle"), QStringLiteral("选项:"), QRect(20, 160, 60, 24));
  for (int c = 0; c < 5; ++c) {
    lbChoices[c] = addLabel(QStringLiteral("lbChoices(%1)").arg(c), QStringLiteral("%1)").arg(QChar(u'A' + c)),
                            QRect(80, 160 + 32 * c, 30, 26));
    teChoices[c] = placeControl(new QLineEdit(this), QStringLiteral("teChoices(%1)").arg(c),
                                QStringLiteral("选项%1").arg(QChar(u'A' + c)), QRect(110, 160 + 32 * c, 470, 26));
  }
  addLabel(QStringLiteral("lbAnswer"), QStringLiteral("答案:"), QRect(20, 326, 60, 24));
  cbAnswer = addCombo(QStringLiteral("cbAnswer"), QStringLiteral("答案"), {}, QRect(80, 326, 80, 26));
  addLabel(QStringLiteral("lbComment"), QStringLiteral("解析："), QRect(20, 362, 60, 24));
  teComment = placeControl(new QPlainTextEdit(this), QStringLiteral("teComment"), QStringLiteral("解析"),
                           QRect(80, 362, 500, 90));
  addButton(QStringLiteral("btSave"), QStringLiteral("保存"), QRect(170, 468, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取消"), QRect(320, 468, 100, 32));
  finishSetup();
}

void ModifyQtForm::SetQt(int hQuizFile, int nQtNoInFile, int nQtNoInPage) {
  qtNo_ = nQtNoInFile;
  pagePos_ = nQtNoInPage;
  CorvalisEngine engine;
  const auto q = engine.wholeQuestion(hQuizFile, nQtNoInFile);
  // If the question cannot be read, the fields keep their contents and shown_ keeps its last
  // value.
  if (!q) return;
  teQuestion->setPlainText(q->stem);
  teComment->setPlainText(q->comment);
  const QStringList choices = q->choices.split(u'|');
  // At most five rows are used. For example, "cat|dog|fox" gives 3 rows, A to C, and a sixth
  // choice would be dropped. An empty choice string still splits into one empty entry, giving one
  // row.
  shown_ = static_cast<int>(qMin<qsizetype>(5, choices.size()));
  cbAnswer->clear();
  for (int c = 0; c < 5; ++c) {
    const bool on = c < shown_;
    teChoices[c]->setVisible(on);
    lbChoices[c]->setVisible(on);
    teChoices[c]->setText(on ? choices[c] : QString());
    if (on) cbAnswer->addItem(QString(QChar(u'A' + c)));
  }
  // The stored answer is clamped to the shown rows, so an answer of 4 with three choices selects
  // C.
  cbAnswer->setCurrentIndex(qBound(0, q->answer, qMax(0, shown_ - 1)));
}

void ModifyQtForm::btSave_click() {
  const QString stem = teQuestion->toPlainText().trimmed();
  if (stem.isEmpty()) {
    showMessage(QStringLiteral("您没有输入题干文字"), MessageKind::Information, this);
    return;
  }
  QStringList choices;
  // Only shown rows are checked and sent; SetQt emptied and hid the rest.
  for (int c = 0; c < shown_; ++c) {
    const QString t = teChoices[c]->text().trimmed();
    if (t.isEmpty()) {
      showMessage(QStringLiteral("第%1个选项没有文字").arg(c + 1), MessageKind::Information, this);
      return;
    }
    choices << t;
  }
  int result = -1;
  if (calling_)
    QMetaObject::invokeMethod(calling_, "ModifyCurQt", Q_RETURN_ARG(int, result), Q_ARG(int, qtNo_),
                              Q_ARG(int, pagePos_), Q_ARG(int, cbAnswer->currentIndex()), Q_ARG(QString, stem),
                              Q_ARG(QString, choices.join(u'|')), Q_ARG(QString, teComment->toPlainText().trimmed()));
  // A result of zero or less keeps the dialog open without a message. This includes the -1 left
  // when there is no calling window.
  if (result > 0) accept();
}

}  // namespace pellacor
