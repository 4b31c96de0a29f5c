/*
 * Dialog that sets the options of an export: the question style, where answers go, whether notes
 * and source lines are kept, and the first number. The constructor restores each choice from the
 * user settings. btOk_click saves them again, checks the start number, and passes every option to
 * the calling window's ExportQt after closing. NoExportComment, when called, hides the note option
 * and forces it off.
 */
#include "forms/export_qt_form.h"

#include "program/settings.h"
#include "shell/controls.h"
#include "shell/messages.h"

namespace pellacor {

ExportQtForm::ExportQtForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("ExportQtForm"), QStringLiteral("导出题目"), QSize(480, 380), parent) {
  // Each radio button is placed inside the given group widget, so the three style buttons and the
  // two answer buttons each form their own exclusive group.
  auto option = [](QWidget* box, const QString& tag, const QString& caption, int y) {
    return placeControl(new QRadioButton(caption, box), tag, caption, QRect(0, y, 300, 26));
  };
  auto* styleBox = new QWidget(this);
  styleBox->setGeometry(20, 66, 440, 90);
  opExportOri = option(styleBox, QStringLiteral("opExportOri"), QStringLiteral("导出原题"), 0);
  opExportFill = option(styleBox, QStringLiteral("opExportFill"), QStringLiteral("导出为填空题"), 30);
  opExportSentence = option(styleBox, QStringLiteral("opExportSentence"), QStringLiteral("导出为例句"), 60);
  auto* answerBox = new QWidget(this);
  answerBox->setGeometry(20, 160, 440, 60);
  opAnswerSeperated = option(answerBox, QStringLiteral("opAnswerSeperated"), QStringLiteral("答案和题目分开"), 0);
  opAnswerBelow = option(answerBox, QStringLiteral("opAnswerBelow"), QStringLiteral("答案和题目一起"), 30);
  ckExportComment = addCheck(QStringLiteral("ckExportComment"), QStringLiteral("导出解析"), QRect(20, 224, 200, 26));
  ckKeepSource =
      addCheck(QStringLiteral("ckKeepSource"), QStringLiteral("保留题目开头的来源说明"), QRect(20, 252, 300, 26));
  addLabel(QStringLiteral("lbNo"), QStringLiteral("结果中的起始序号(不填则不要序号)："), QRect(20, 284, 280, 26));
  teNo = placeControl(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("teNo"), QStringLiteral("起始序号"),
                      QRect(300, 284, 80, 26));
  // The default start number 1 is selected so that typing replaces it.
  teNo->selectAll();
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(120, 326, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(260, 326, 100, 32));
  finishSetup();

  (settingFlag(ReadUserSetting(QStringLiteral("ExportAnswerBelow")), false) ? opAnswerBelow : opAnswerSeperated)
      ->setChecked(true);
  // The saved style is the object name of the chosen style button. Any other value falls back to
  // the original-question style, and answers below the question default to off.
  const QString style = ReadUserSetting(QStringLiteral("ExportQtStyle"), QStringLiteral("opExportOri"));
  (style == QLatin1String("opExportFill")       ? opExportFill
   : style == QLatin1String("opExportSentence") ? opExportSentence
                                                : opExportOri)
      ->setChecked(true);
  // Keeping the note and the source line both default to on when nothing is saved.
  ckExportComment->setChecked(settingFlag(ReadUserSetting(QStringLiteral("ExportKeepComment")), true));
  ckKeepSource->setChecked(settingFlag(ReadUserSetting(QStringLiteral("ExportKeepSource")), true));
  teNo->setFocus();
}

void ExportQtForm::NoExportComment() {
  ckExportComment->hide();
  ckExportComment->setChecked(false);
}

void ExportQtForm::btOk_click() {
  const QString style = opExportFill->isChecked()       ? QStringLiteral("opExportFill")
                        : opExportSentence->isChecked() ? QStringLiteral("opExportSentence")
                                                        : QStringLiteral("opExportOri");
  // These are saved before the start number is checked, so a rejected number still keeps the other
  // choices. The answer flag is written as True or False, while the two checks use 1 and 0.
  SaveUserSetting(QStringLiteral("ExportAnswerBelow"),
                  opAnswerBelow->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
  SaveUserSetting(QStringLiteral("ExportKeepComment"),
                  ckExportComment->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  SaveUserSetting(QStringLiteral("ExportKeepSource"),
                  ckKeepSource->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  SaveUserSetting(QStringLiteral("ExportQtStyle"), style);
  // -1 means no numbering and is sent when the box is empty. "abc" or "-3" shows a notice and
  // keeps the dialog open, while "0" is allowed.
  int startNo = -1;
  const QString no = teNo->text().trimmed();
  if (!no.isEmpty()) {
    bool ok = false;
    startNo = no.toInt(&ok);
    if (!ok || startNo < 0) {
      showMessage(QStringLiteral("题号最小从 0 开始"), MessageKind::Information, this);
      return;
    }
  }
  // The target is taken before accept(). The option widgets are still read afterwards to build the
  // call's arguments.
  QPointer<QObject> target = calling_;
  accept();
  if (target)
    QMetaObject::invokeMethod(target, "ExportQt", Q_ARG(bool, opAnswerBelow->isChecked()),
                              Q_ARG(bool, ckExportComment->isChecked()), Q_ARG(bool, ckKeepSource->isChecked()),
                              Q_ARG(int, startNo), Q_ARG(QString, style));
}

}  // namespace pellacor
