/*
 * Builds the learner-management dialog from five radio options, of which three are shown, and
 * reports the choice. btOk_click stores the selected tag, and manageUserOperation turns a tag into
 * the name of the main window's operation.
 */
#include "shell/manage_user_form.h"

namespace pellacor {

ManageUserForm::ManageUserForm(QWidget* parent)
    : SkinDialog(QStringLiteral("ManageUserForm"), QSize(400, 250), parent) {
  addLabel(QStringLiteral("lbPrompt"), QStringLiteral("请选择要做的事，再点“确定”："), QRect(30, 42, 340, 24));
  struct Option {
    QString tag, caption;
    bool shown;
  };
  const Option options[] = {{QStringLiteral("ChangeUser"), QStringLiteral("更换或增加用户"), true},
                            {QStringLiteral("Backup"), QStringLiteral("学习记录备份"), true},
                            {QStringLiteral("Restore"), QStringLiteral("学习记录恢复"), true},
                            {QStringLiteral("ViewLog"), QStringLiteral("察看学习情况统计信息"), false},
                            {QStringLiteral("DeleteLog"), QStringLiteral("删除学习情况统计信息"), false}};
  int y = 74;
  for (const Option& o : options) {
    addRadio(QStringLiteral("ImgOpMode"), o.tag, o.caption, QRect(60, y, 280, 26));
    // Hidden options do not advance y, so both sit at 170, just below Restore, and are hidden
    // further down.
    if (o.shown) y += 32;
  }
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(40, 196, 90, 30));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(155, 196, 90, 30));
  addButton(QStringLiteral("btHelp"), QStringLiteral("帮  助"), QRect(270, 196, 90, 30));
  finishSetup();
  // The group is filled from the dialog after finishSetup; the two unshown options are then
  // hidden, button and label alike.
  options_.InitInterface(objectName());
  options_.AddRadioButtons(this, QStringLiteral("ImgOpMode"));
  for (const Option& o : options) {
    if (o.shown) continue;
    options_.GetButton(o.tag)->hide();
    options_.GetLabel(o.tag)->hide();
  }
  // Backup is preselected, so OK without a click chooses it.
  options_.SelectButton(QStringLiteral("Backup"));
}

void ManageUserForm::btOk_click() {
  // Only OK sets chosen_; Cancel or closing the dialog leaves it empty.
  chosen_ = options_.GetSelectedTag();
  accept();
}

void ManageUserForm::btHelp_click() { openHelp(QStringLiteral("ovrelle.chm::htmlsrc/ovrelle_manageuser.htm")); }

QString manageUserOperation(const QString& tag) {
  if (tag == QLatin1String("Backup")) return QStringLiteral("RecordBackup");
  if (tag == QLatin1String("Restore")) return QStringLiteral("RecordRestore");
  if (tag == QLatin1String("ChangeUser")) return QStringLiteral("ChangeUser");
  if (tag == QLatin1String("ViewLog")) return QStringLiteral("ProblemStatistic");
  // DeleteLog and any unknown tag map to the empty string, meaning no operation.
  return {};
}

}  // namespace pellacor
