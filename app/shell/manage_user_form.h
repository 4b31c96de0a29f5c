// The learner-management dialog: change learner, back up or restore the records (and two
// hidden choices about the statistics). It only tells which was chosen; the main window acts.
#pragma once

#include "shell/dialogs.h"

namespace pellacor {

class ManageUserForm : public SkinDialog {
  Q_OBJECT
 public:
  explicit ManageUserForm(QWidget* parent = nullptr);
  // The tag chosen with OK; "" when the dialog was left otherwise.
  QString chosenTag() const { return chosen_; }
  CRadioGroup& options() { return options_; }
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  Q_INVOKABLE void btHelp_click();

 private:
  CRadioGroup options_;
  QString chosen_;
};

// The main window's operation for a choice of the dialog; "" for none ("DeleteLog" does nothing).
QString manageUserOperation(const QString& tag);

}  // namespace pellacor
