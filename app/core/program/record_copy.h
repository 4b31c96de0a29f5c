// Backing up and restoring a learner folder, without any window. Both build the new copy in a
// temporary folder first and put it in place in one rename, so a failed copy never leaves a
// backup or a learner folder half old and half new. Symbolic links are never followed: a
// link's target may lie outside the learner folder.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <system_error>

namespace pellacor {

// Copies one regular file to a new file; tests replace it to make a copy fail midway.
using CopyFileFn = std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>;

// Copies a regular file to `to` (which must not exist), keeping its permissions and
// modification time. Anything that is not a regular file fails. The whole copy is flushed to
// the disk once, before it is put in place.
std::error_code copyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to);

struct RecordCopyResult {
  enum Kind {
    Done,     // the copy is in place
    Refused,  // nothing was copied: the folder chosen does not fit
    Failed,   // the copy failed; what was there before is unchanged
  };
  Kind kind = Failed;
  QString message;           // for the learner when not Done
  QStringList skippedLinks;  // links left out, relative to the folder copied
};

inline const QString kCopyFailedMessage = QStringLiteral("拷贝失败,也许是因为磁盘空间不足");

// Backup: chosenFolder/<learnerName>.ile becomes a complete copy of learnerDir. An earlier
// backup there is replaced whole. A target that is, holds or lies inside the learner folder is
// refused.
RecordCopyResult backupLearnerFolder(const QString& learnerDir, const QString& chosenFolder, const QString& learnerName,
                                     const CopyFileFn& copyFile = copyRegularFile);

// Restore: the files of chosenFolder/<learnerName>.ile replace those of learnerDir; files the
// backup lacks stay. Refused when there is no such folder or it overlaps the learner folder.
RecordCopyResult restoreLearnerFolder(const QString& chosenFolder, const QString& learnerName,
                                      const QString& learnerDir, const CopyFileFn& copyFile = copyRegularFile);

// The note for the learner about links left out; "" when there were none.
QString skippedLinksNote(const QStringList& links);

}  // namespace pellacor
