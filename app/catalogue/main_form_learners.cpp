// The main windows' learner management: the dialog's choices, backup and restore.
#include <QApplication>

#include "catalogue/main_form.h"
#include "program/learner_files.h"
#include "program/program_state.h"
#include "program/record_copy.h"
#include "shell/learners.h"
#include "shell/manage_user_form.h"
#include "shell/messages.h"

namespace pellacor {

// The dialog's chosen tag maps to an operation name. An empty name does nothing. When
// callOperation returns false for a non-empty name, the learner is told the option is not
// available, using the text of that option's link.
void MainForm::lkbManageUser_click() {
  ManageUserForm form(this);
  if (form.exec() != QDialog::Accepted) return;
  QString op = manageUserOperation(form.chosenTag());
  if (!op.isEmpty() && !callOperation(this, op))
    showNotAvailable(form.options().GetLabel(form.chosenTag())->text(), this);
}

void MainForm::RecordBackup() {
  const ProgramState& state = programState();
  // destDir_ is cleared first so that, if the chooser leaves it unset, the empty check below ends
  // the backup instead of reusing a folder from an earlier call.
  destDir_.clear();
  runFolderChooser(this, true, QStringLiteral("请指定要将学习记录备份到哪个文件夹"), this);
  if (destDir_.isEmpty()) return;
  QString folder = withoutTrailingSeparator(destDir_);
  // The wait cursor covers only the copy and is restored before any message box, so a failure
  // message never appears under a busy cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RecordCopyResult result = backupLearnerFolder(state.LearnerDir, folder, state.LearnerName);
  QApplication::restoreOverrideCursor();
  if (result.kind != RecordCopyResult::Done) {
    showMessage(result.message, MessageKind::Warning, this);
    return;
  }
  // The message names the learner's folder inside the chosen folder, as built by learnerFolder,
  // rather than the chosen folder itself.
  QString done = QStringLiteral("学习记录已经备份到 %1。").arg(learnerFolder(folder, state.LearnerName));
  QString note = skippedLinksNote(result.skippedLinks);
  showMessage(note.isEmpty() ? done : done + QStringLiteral("\n\n") + note, MessageKind::Information, this);
}

void MainForm::RecordRestore() {
  const ProgramState& state = programState();
  destDir_.clear();
  runFolderChooser(this, false, QStringLiteral("请指定备份有学习记录的文件夹"), this);
  if (destDir_.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RecordCopyResult result =
      restoreLearnerFolder(withoutTrailingSeparator(destDir_), state.LearnerName, state.LearnerDir);
  QApplication::restoreOverrideCursor();
  // Only Refused returns early. Failed and Done both go on to the restart message and close the
  // window, because either may have changed files on disk.
  if (result.kind == RecordCopyResult::Refused) {
    // Nothing was copied: the learner may pick another folder and keep working.
    showMessage(result.message, MessageKind::Warning, this);
    return;
  }
  if (result.kind == RecordCopyResult::Failed)
    showMessage(result.message, MessageKind::Warning, this);
  else if (!result.skippedLinks.isEmpty())
    showMessage(skippedLinksNote(result.skippedLinks), MessageKind::Information, this);
  // Windows may hold what was read before; the program starts afresh.
  showMessage(QStringLiteral("学习记录恢复后,必须重新启动本平台。现在点“确定”退出本平台。"), MessageKind::Information,
              this);
  close();
}

}  // namespace pellacor
