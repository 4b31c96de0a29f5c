// Edits the note or comment of one question.
#pragma once

#include <QPlainTextEdit>

#include "forms/practice_dialog.h"

namespace pellacor {

class EditCommentForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit EditCommentForm(QWidget* parent = nullptr);
  Q_INVOKABLE void SetQtInfo(int nQtNo) { qtNo_ = nQtNo; }
  void setText(const QString& text) {
    original_ = text;
    teComment->setPlainText(text);
  }
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  QPlainTextEdit* teComment;

 private:
  int qtNo_ = -1;
  QString original_;  // what the editor opened with
};

}  // namespace pellacor
