// What the catalogue and the grammar guide read and write through the libraries: the guide
// file, the question index, question libraries and integer-array files.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "corvalis2013.h"

#include "practice/int_array_file.h"
#include "program/learner_files.h"

namespace pellacor {

// Lines of a GBK text file read as the guide file is read (198-byte pieces, both trims);
// nullopt when the file cannot be opened.
std::optional<QStringList> readGuideFile(const QString& path);

// The whole question index ("lib/dedevir.idx"); empty when it is missing or far larger than
// any library's (refused unread, see refuseIfLarger).
std::vector<QtIdxEntry> readQuestionIndex(const QString& path);

// Correct answers (0 = A) of every question; nullopt when the library cannot be opened.
std::optional<std::vector<int32_t>> libraryAnswers(const QString& path);

// Integer-array files and whole-file writes are the practice module's (one rule for both).
using practice::readIntArrayFile;
using practice::refuseIfLarger;
using practice::writeIntArrayFile;
using practice::writeWholeFile;

// Typical questions of one grammar point counted by the library's selection (class -2..99);
// -1 when the index cannot be read.
int typicalQuestionCount(const QString& indexPath, int pointNumber);

// The reader's buffer size: documents, start pages and marked copies stay below it.
inline constexpr int kDocumentCapacity = 1000000;

// The plain text of a scrambled grammar document or start page; nullopt when it cannot be read
// or is empty. The second form reads into a buffer of kDocumentCapacity bytes kept by the caller.
std::optional<QString> readScrambledPage(const QString& path);
std::optional<QString> readScrambledPage(const QString& path, QByteArray& buffer);

// Writes text as a scrambled document through the grammar-file library, replacing the file
// whole. Characters GBK cannot hold are written as character references. False when the file
// cannot be written or the document would not fit the reader's buffer.
bool writeScrambledPage(const QString& path, const QString& text);

// The body to show for a grammar document: its text, or (when it cannot be read, is empty, too
// large or not GBK text) a notice that names the damaged file, so no earlier page stays shown.
QString grammarDocumentBody(const QString& path);

}  // namespace pellacor
