/*
 * Reads and writes files of packed little-endian 32-bit integers; a write builds the whole byte
 * image first and passes it to writeWholeFile, which replaces the target only on commit.
 */
#include "int_array_file.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace pellacor::practice {

std::vector<int32_t> readIntArrayFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened yields an empty vector, the same as an empty file.
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  // Trailing bytes past a multiple of four are ignored, so a 10-byte file gives two values.
  std::vector<int32_t> values(static_cast<size_t>(bytes.size() / 4));
  for (size_t i = 0; i < values.size(); ++i) values[i] = qFromLittleEndian<int32_t>(bytes.constData() + 4 * i);
  return values;
}

bool writeIntArrayFile(const QString& path, const std::vector<int32_t>& values) {
  QByteArray bytes(static_cast<qsizetype>(values.size() * 4), '\0');
  for (size_t i = 0; i < values.size(); ++i) qToLittleEndian<int32_t>(values[i], bytes.data() + 4 * i);
  return writeWholeFile(path, bytes);
}

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // On a short write, cancelWriting leaves any existing file unchanged.
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

}  // namespace pellacor::practice
