#include "int_array_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>

#include "file_io.h"
#include "program/replaceable.h"

namespace pellacor::practice {
namespace {
constexpr qint64 kMaxIntArrayBytes = 200000 * 4;  // one number per question of the largest library

Replaceable<RefusedFileHandler> refusedFileHandler;

}  // namespace

RefusedFileHandler setRefusedFileHandler(RefusedFileHandler handler) {
  return refusedFileHandler.replace(std::move(handler));
}

bool refuseIfLarger(const QString& path, qint64 maxBytes) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() <= maxBytes) return false;
  if (refusedFileHandler) refusedFileHandler(path);
  return true;
}

std::vector<int32_t> readIntArrayFile(const QString& path) {
  QFile f(path);
  // Far more numbers than any library has questions: a damaged file, not read.
  if (refuseIfLarger(path, kMaxIntArrayBytes) || !f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  std::vector<int32_t> values(static_cast<size_t>(bytes.size() / 4));
  for (size_t i = 0; i < values.size(); ++i) values[i] = qFromLittleEndian<int32_t>(bytes.constData() + 4 * i);
  return values;
}

bool writeIntArrayFile(const QString& path, const std::vector<int32_t>& values) {
  QByteArray bytes(static_cast<qsizetype>(values.size() * 4), '\0');
  for (size_t i = 0; i < values.size(); ++i) qToLittleEndian<int32_t>(values[i], bytes.data() + 4 * i);
  return writeWholeFile(path, bytes);
}

namespace {

// QSaveFile's named temporaries ("<name>.XXXXXX") left by saves that were cut off; older than a
// minute, so a save running right now in another process keeps its own.
void removeStaleSaveTemporaries(const QString& path) {
  const QFileInfo target(path);
  static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
  const QFileInfoList entries =
      target.dir().entryInfoList({target.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
  for (const QFileInfo& e : entries)
    if (suffix.match(e.fileName().mid(target.fileName().size())).hasMatch() && e.lastModified().toUTC() < before)
      QFile::remove(e.filePath());
}

}  // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
  removeStaleSaveTemporaries(path);
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  if (!f.commit()) return false;
  // The new name must survive a power cut too.
  syncFolderOf(QFile::encodeName(path).toStdString());
  return true;
}

}  // namespace pellacor::practice
