/*
 * Dialog that edits one question's note and hands it to the calling window's ModifyComment.
 * SetQtInfo and setText must be called before it is shown, since btOk_click sends that number and
 * compares against that starting text.
 */
#include "forms/edit_comment_form.h"

#include "shell/controls.h"
#include "shell/messages.h"

namespace pellacor {

EditCommentForm::EditCommentForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("EditCommentForm"), QStringLiteral("编辑题目解析"), QSize(480, 300), parent) {
  teComment = placeControl(new QPlainTextEdit(this), QStringLiteral("teComment"), QStringLiteral("解析"),
                           QRect(20, 70, 440, 160));
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(120, 248, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(260, 248, 100, 32));
  finishSetup();
}

void EditCommentForm::btOk_click() {
  // Unchanged: nothing to write, so the stored note stays exactly as it was.
  if (teComment->toPlainText() == original_) {
    accept();
    return;
  }
  // The raw text was compared, so an edit that only adds spaces counts as a change and is sent
  // trimmed. The 200 limit applies after trimming, counted in QString characters.
  const QString text = teComment->toPlainText().trimmed();
  if (text.size() > 200) {
    showMessage(QStringLiteral("抱歉，用户自己添加的注释,不能超过200个字符。"), MessageKind::Information, this);
    return;
  }
  QPointer<QObject> target = calling_;
  accept();
  if (target) QMetaObject::invokeMethod(target, "ModifyComment", Q_ARG(int, qtNo_), Q_ARG(QString, text));
}

}  // namespace pellacor
