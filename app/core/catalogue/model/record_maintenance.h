// Putting questions back into the never-answered state ("记录还原"): the last answer in the upper
// 16 bits of a progress entry is cleared, the degree in the lower 16 bits is kept.
#pragma once

#include <QString>
#include <vector>

#include "corvalis2013.h"

namespace pellacor {

inline const QString kResetNothingSelected = QStringLiteral("请先在习题目录中选中一个专项，然后才能还原");
inline const QString kResetDigestRoot = QStringLiteral("请先双击展开“您摘录的题目”目录，然后选择里面具体一个题库");
QString resetQuestion(const QString& nodeText);  // 真的要将题库“…”恢复到都没做过状态吗？
inline const QString kProgressWriteFailed = QStringLiteral("学习记录文件写入失败，原有记录没有改变。");

// Clears the last answer of the listed questions; numbers outside the array are skipped.
void resetProgress(std::vector<int32_t>& progress, const std::vector<int>& questions);

// The outcome of a reset that rewrites a progress file.
enum class ResetResult { Done, WriteFailed };

// Mode 5 book or category: the questions given (book entries or the questions of the chosen
// grammar points) are reset in the progress file, which keeps its length; the file is replaced
// whole. questionCount is the library's size (entries beyond the file read as 0).
ResetResult resetQuestionsInProgressFile(const QString& progressFile, int questionCount,
                                         const std::vector<int>& questions);

// Mode 6 DeleteBookRecord: with a book, its questions are reset in the library's progress file;
// without one the library's progress file is deleted (degrees included).
ResetResult resetLibraryRecords(const QString& learnerDir, const QString& bookFile, const QString& libraryFile);

// Entries of a book file as question numbers.
std::vector<int> bookQuestions(const QString& bookFile);

}  // namespace pellacor
