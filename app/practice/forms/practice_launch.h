// Starting a practice run or a test from a main window: the selection dialog, the practice
// window with the chosen questions, test mode or degrees, and the failure path.
#pragma once

#include <QWidget>

#include "launch.h"

namespace pellacor {

class ChoiceQtForm;

// Prepares, a moment after the caller is done showing something (at idle), the view the next
// practice window takes instead of creating and loading its own; it lives under `mainWindow`.
void preparePracticeView(QWidget* mainWindow);

// The open practice window, if any.
ChoiceQtForm* openPracticeWindow();

// Refuses a second run while one is open, after telling the learner and switching to it.
bool practiceAlreadyOpen(QWidget* mainWindow, const practice::LaunchTarget& target);

// Runs a launch from `mainWindow`; the practice window shown, or nullptr when none was started
// (a window already open, the dialog cancelled, or nothing in the chosen range).
ChoiceQtForm* launchPractice(QWidget* mainWindow, const practice::LaunchTarget& target, bool testMode);

// The typical questions of a grammar point: a fixed selection, no dialog.
ChoiceQtForm* launchTypicalPractice(QWidget* mainWindow, const practice::LaunchTarget& target);

}  // namespace pellacor
