/*
 * Returns questions to the never-answered state. resetProgress clears only the last choice of each
 * listed entry through practice::withoutLastChoice, keeping the rest of the entry.
 * resetQuestionsInProgressFile reads a progress file, resets it in memory and writes it back at
 * its old length. resetLibraryRecords either resets a book's questions in a library's progress
 * file or removes that file outright.
 */
#include "catalogue/model/record_maintenance.h"

#include <QFile>
#include <QFileInfo>

#include "catalogue/model/catalogue_io.h"
#include "catalogue/model/catalogue_model.h"
#include "practice/progress.h"

namespace pellacor {

QString resetQuestion(const QString& nodeText) {
  return QStringLiteral("真的要将题库“") + nodeText + QStringLiteral("”恢复到都没做过状态吗？");
}

// Negative or too-large question numbers are skipped rather than growing the array.
void resetProgress(std::vector<int32_t>& progress, const std::vector<int>& questions) {
  for (int q : questions)
    if (q >= 0 && q < static_cast<int>(progress.size())) progress[q] = practice::withoutLastChoice(progress[q]);
}

std::vector<int> bookQuestions(const QString& bookFile) {
  std::vector<int32_t> raw = readIntArrayFile(bookFile);
  return std::vector<int>(raw.begin(), raw.end());
}

ResetResult resetQuestionsInProgressFile(const QString& progressFile, int questionCount,
                                         const std::vector<int>& questions) {
  std::vector<int32_t> progress = readIntArrayFile(progressFile);
  size_t stored = progress.size();
  // The array covers the whole library, and never less than the file holds.
  progress.resize(qMax(stored, static_cast<size_t>(qMax(questionCount, 0))), 0);
  resetProgress(progress, questions);
  // Trimming back to the stored length means a question that lay only in the padding is reset in
  // memory and then dropped. A missing file (stored 0) is therefore written back empty.
  progress.resize(stored);
  return writeIntArrayFile(progressFile, progress) ? ResetResult::Done : ResetResult::WriteFailed;
}

ResetResult resetLibraryRecords(const QString& learnerDir, const QString& bookFile, const QString& libraryFile) {
  QString progressFile = progressFileOf(learnerDir, libraryFile);
  // An empty path from progressFileOf is treated as nothing to reset, not as a failure.
  if (progressFile.isEmpty()) return ResetResult::Done;
  // A questionCount of 0 keeps the array exactly as long as the file.
  if (!bookFile.isEmpty()) return resetQuestionsInProgressFile(progressFile, 0, bookQuestions(bookFile));
  // A progress file that does not exist counts as already reset.
  if (QFileInfo::exists(progressFile) && !QFile::remove(progressFile)) return ResetResult::WriteFailed;
  return ResetResult::Done;
}

}  // namespace pellacor
