// A scratch learner folder and small files for the catalogue's tests.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "program/gbk_text.h"

namespace pellacor::testing {

// A text with no GBK form gives an empty array, so a comparison with it fails.
inline QByteArray gbkOf(const QString& text) { return toGbk(text).value_or(QByteArray()); }
inline QString textOfGbk(const QByteArray& gbk) { return fromGbk(gbk); }

// The temporary folder and all it holds are removed when the object is destroyed, so each test
// starts from an empty tree with learner.ile/userbook_choice and install/qtlib.
class LearnerFolder {
 public:
  LearnerFolder() {
    QDir(dir_.path()).mkpath(QStringLiteral("learner.ile/userbook_choice"));
    QDir(dir_.path()).mkpath(QStringLiteral("install/qtlib"));
  }
  QString root() const { return dir_.path(); }
  QString learner() const { return dir_.path() + QStringLiteral("/learner.ile"); }
  QString books() const { return learner() + QStringLiteral("/userbook_choice"); }
  QString install() const { return dir_.path() + QStringLiteral("/install"); }

 private:
  QTemporaryDir dir_;
};

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

inline QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ints are written 4 bytes each in the machine's byte order, the same form readInts reads back.
inline void writeInts(const QString& path, const std::vector<int32_t>& v) {
  writeFile(path, QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size() * 4)));
}

// A missing file gives an empty vector; trailing bytes short of a whole int are dropped.
inline std::vector<int32_t> readInts(const QString& path) {
  QByteArray b = readFile(path);
  std::vector<int32_t> v(static_cast<size_t>(b.size() / 4));
  if (!v.empty()) memcpy(v.data(), b.constData(), v.size() * 4);
  return v;
}

}  // namespace pellacor::testing
