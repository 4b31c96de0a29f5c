// Integer-array files: raw little-endian 32-bit integers without a header. Progress files and
// user books use them. Writes replace the whole file atomically (QSaveFile), so a crash leaves
// either the old or the new file, never a torn one.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace pellacor::practice {

// Files far larger than any sound file of their kind are refused unread. Each refusal goes to
// this handler, which the program sets to tell the learner which file it was; none by default.
using RefusedFileHandler = std::function<void(const QString& path)>;
RefusedFileHandler setRefusedFileHandler(RefusedFileHandler handler);

// True (and the handler told) when the file at path is larger than maxBytes; it is not opened.
bool refuseIfLarger(const QString& path, qint64 maxBytes);

// Every whole element of the file; empty for a missing file or one far larger than any
// library's question count (refused unread, see refuseIfLarger). A trailing partial element is
// ignored.
std::vector<int32_t> readIntArrayFile(const QString& path);

// False when the file could not be written; the old file then stays as it was.
bool writeIntArrayFile(const QString& path, const std::vector<int32_t>& values);

// Replaces a whole file (temporary file, then rename, then the folder synced) after removing
// temporaries that earlier interrupted saves of it left; false leaves the old file as it was.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace pellacor::practice
