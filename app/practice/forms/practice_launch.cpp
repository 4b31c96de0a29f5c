/*
 * Starts the practice window from the main window. preparePracticeView warms up a spare HTML view
 * shortly after startup. Both launch functions first ask practiceAlreadyOpen, so only one practice
 * window is started at a time. Then either a fixed typical selection or the result of a modal
 * QtSelectionForm goes to startPractice. startPractice builds a ChoiceQtForm, loads questions from
 * the load arguments, switches it to test mode or degree display, shows it and hides the main
 * window.
 */
#include "forms/practice_launch.h"

#include <QApplication>
#include <QTimer>

#include "forms/choice_qt_form.h"
#include "forms/practice_page.h"
#include "forms/qt_selection_form.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/messages.h"

namespace pellacor {

using namespace practice;

void preparePracticeView(QWidget* mainWindow) {
  // Late enough not to compete with what was just shown (its first frame, the learner's first
  // click), and long before a learner can have chosen questions.
  constexpr int kIdleMs = 1000;
  // With mainWindow as the context object, Qt drops the call if the main window is destroyed
  // before the second passes.
  QTimer::singleShot(kIdleMs, mainWindow, [mainWindow] {
    HtmlView::prepareSpare(PracticePage::blankPage(programState().ProductMode), mainWindow);
  });
}

// Returns the first top-level ChoiceQtForm, but only while programState().PracticeOpen is set;
// with the flag off it returns nullptr even if such a form exists.
ChoiceQtForm* openPracticeWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<ChoiceQtForm*>(w); f && programState().PracticeOpen) return f;
  return nullptr;
}

bool practiceAlreadyOpen(QWidget* mainWindow, const LaunchTarget& target) {
  ChoiceQtForm* open = openPracticeWindow();
  if (open == nullptr) return false;
  // The message text differs for an overall test; the open window is then brought forward instead
  // of starting a second one.
  showMessage(practiceOpenMessage(target.kind == LaunchKind::OverallTest), MessageKind::Information, mainWindow);
  open->show();
  open->raise();
  return true;
}

namespace {

// Loads the practice window with a settled selection and shows it in place of the main window.
ChoiceQtForm* startPractice(QWidget* mainWindow, const LaunchTarget& target, const QtSelection& selection,
                            bool testMode, bool showDoneQts) {
  // Both exit paths below restore the cursor, so it never stays busy.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto* form = new ChoiceQtForm;
  form->SetCallingForm(mainWindow);
  // The done-questions choice is applied only in product mode 6; otherwise it is dropped.
  if (programState().ProductMode == 6) form->SetShowDoneQts(showDoneQts);
  form->setContentCaption(practiceCaption(programState().ProductMode, target, testMode));
  const LoadArguments a = loadArguments(target, selection, testMode);
  // The grammar ids are copied into a QList, and their count is passed separately as its size.
  const int loaded = form->LoadChoiceQuiz(a.userQtLib, a.qtLibFile, a.idxFile, static_cast<int>(a.grammarIds.size()),
                                          QList<int>(a.grammarIds.begin(), a.grammarIds.end()), a.minQtClass,
                                          a.maxQtClass, a.userDoneRange, a.enoughQtNum, a.random);
  // A count below 1 means the range held no questions: the form is closed, nullptr returned and
  // the main window stays visible.
  if (loaded < 1) {
    QApplication::restoreOverrideCursor();
    form->close();
    showMessage(emptyRangeMessage(), MessageKind::Information, mainWindow);
    return nullptr;
  }
  // Test mode takes precedence; otherwise degrees are shown if the setting says so, with true as
  // the fallback passed to settingFlag.
  if (testMode)
    form->ToTest();
  else if (settingFlag(ReadUserSetting(QStringLiteral("ChoiceQtShowDegree")), true))
    form->ShowDegree(true);
  form->show();
  // The main window is hidden only after the practice form is shown, and only if one was given.
  if (mainWindow) mainWindow->hide();
  QApplication::restoreOverrideCursor();
  return form;
}

}  // namespace

ChoiceQtForm* launchTypicalPractice(QWidget* mainWindow, const LaunchTarget& target) {
  if (practiceAlreadyOpen(mainWindow, target)) return nullptr;
  // The typical path shows no dialog and always starts outside test mode, with done questions not
  // shown.
  return startPractice(mainWindow, target, typicalSelection(), false, false);
}

ChoiceQtForm* launchPractice(QWidget* mainWindow, const LaunchTarget& target, bool testMode) {
  if (practiceAlreadyOpen(mainWindow, target)) return nullptr;

  QtSelectionForm dlg(mainWindow);
  dlg.SetCallingForm(mainWindow);
  dlg.setContent(selectionContent(target));
  // Class range is hidden for books and imports; degree labels are hidden for books only.
  if (target.kind == LaunchKind::Book || target.kind == LaunchKind::Import)
    dlg.hideClassRange(target.kind == LaunchKind::Book);
  if (testMode) dlg.ForTest();
  // A rejected dialog and an accepted but cancelled selection both end the launch with nullptr.
  if (dlg.exec() != QDialog::Accepted || dlg.selection().cancelled()) return nullptr;
  return startPractice(mainWindow, target, dlg.selection(), testMode, dlg.ckShowDoneQts->isChecked());
}

}  // namespace pellacor
