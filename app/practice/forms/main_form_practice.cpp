// The main windows' side of practice launching.
#include "catalogue/main_form.h"
#include "forms/choice_qt_form.h"
#include "forms/practice_launch.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/messages.h"

namespace pellacor {

// Shows that no book has been chosen and returns false without filling the target, so callers stop
// there.
bool MainForm::practiceTarget(bool, practice::LaunchTarget*) {
  showMessage(QStringLiteral("您还没有选择要练习的题库。"), MessageKind::Information, this);
  return false;
}

// The two switch links are handled only in mode 5; in any other mode this does nothing.
void MainForm::showSwitchLinks(bool show) {
  if (mode_ != 5) return;
  for (const QString& tag : {QStringLiteral("sub-btSwitch"), QStringLiteral("sub-btSwitch2")}) {
    if (show)
      links_.ShowLabel(tag);
    else
      links_.HideLabel(tag);
  }
}

void MainForm::ToPractice(bool bTestMode) {
  // Only one practice window is kept: an open one is brought to the front with a notice instead of
  // launching again.
  if (ChoiceQtForm* open = openPracticeWindow()) {
    showMessage(practice::practiceOpenMessage(false), MessageKind::Information, this);
    open->show();
    open->raise();
    return;
  }
  practice::LaunchTarget target;
  if (!practiceTarget(bTestMode, &target)) return;
  // The switch links are shown after a successful practice launch and hidden after a successful
  // test launch.
  if (launchPractice(this, target, bTestMode)) showSwitchLinks(!bTestMode);
}

void MainForm::btOverallTest_click() {
  const ProgramState& state = programState();
  // Uses the data and index files of the first library. With no libraries the button does nothing.
  if (state.LibraryFiles.isEmpty()) return;
  practice::LaunchTarget target;
  target.kind = practice::LaunchKind::OverallTest;
  target.qtLibFile = state.LibraryFiles.front().dataFile;
  target.idxFile = state.LibraryFiles.front().indexFile;
  if (launchPractice(this, target, true)) showSwitchLinks(true);
}

// Runs when the practice window goes away: the open flag is cleared and the switch links are
// hidden.
void MainForm::QtFormUnloaded() {
  programState().PracticeOpen = false;
  showSwitchLinks(false);
}

void MainForm::ShowChoiceQtForm(bool bFlag) {
  if (ChoiceQtForm* f = openPracticeWindow()) f->setVisible(bFlag);
}

}  // namespace pellacor
