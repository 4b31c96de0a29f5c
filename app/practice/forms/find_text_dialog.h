// Find in the page: a text box and "find next".
#pragma once

#include <QLineEdit>

#include "forms/practice_dialog.h"

namespace pellacor {

class HtmlView;

class FindTextDialog : public PracticeDialog {
  Q_OBJECT
 public:
  FindTextDialog(HtmlView* view, QWidget* parent = nullptr);
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  QLineEdit* teFind;

 private:
  HtmlView* view_;
};

}  // namespace pellacor
