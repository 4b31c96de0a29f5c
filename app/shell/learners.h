// Learners and their folders: the rules of the login dialog, the learner folder and the data
// directory, without any window.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pellacor {

struct ProgramState;

// Why a name cannot be a learner's, or nullopt when it can. A name becomes a folder name that the
// login list must give back unchanged: the common name rule (names.h).
std::optional<QString> learnerNameRefusal(const QString& name);

// The login dialog's check of the combo text. `entrySelected` = a list entry is selected.
std::optional<QString> loginRefusal(const QString& text, bool entrySelected);

// Learner names offered by the login dialog: every "*.ile" folder of dir, the part before the
// first ".", in listing order.
QStringList learnerNamesIn(const QString& dir);

// The answer of the data-directory dialog: "rbQuit", "rbInstalledDir" or a folder.
using RecordDirDialog = std::function<QString(const QString& storedDataDir)>;

// Sets LearnerDir and DataDir for LearnerName, creating and preparing the folder. False (after
// a message) when the program cannot go on.
bool OpenLearnerFolder(ProgramState& state, const RecordDirDialog& recordDirDialog);

// The learner's records go to dataDir from now on: the choice is stored and the learner folder
// there made and prepared. False (after a message) when the folder cannot be made.
bool ChangeDataDir(ProgramState& state, const QString& dataDir);

// Creates what a learner folder holds from the start: the comment file (mode 5) and the two
// sub-folders. False (after a message) when a folder cannot be created.
bool PrepareLearnerFolder(const ProgramState& state, const QString& learnerDir);

// Copies a folder's files and sub-folders onto destination (created when missing), replacing
// files that exist there. 1, or -1 after the message "拷贝失败,也许是因为磁盘空间不足".
int CopyFolder(const QString& source, const QString& destination);

// Removes one trailing separator, keeping the root as it is.
QString withoutTrailingSeparator(const QString& path);

}  // namespace pellacor
