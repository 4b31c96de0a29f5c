#include "progress.h"

#include "int_array_file.h"

namespace pellacor::practice {

QString fileNamePart(const QString& path) {
  const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(cut + 1);
}

QString progressFilePath(const QString& learnerDir, const QString& qtLibFile) {
  return learnerDir + u'/' + fileNamePart(qtLibFile) + QStringLiteral(".qtag");
}

Progress readProgress(const QString& path, int count) {
  Progress p;
  const size_t n = static_cast<size_t>(count > 0 ? count : 0);
  p.degree.assign(n, 0);
  p.lastChoice.assign(n, 0);
  const std::vector<int32_t> stored = readIntArrayFile(path);
  for (size_t i = 0; i < n && i < stored.size(); ++i) {
    const int degree = progressDegree(stored[i]);
    const int last = progressLastChoice(stored[i]);
    p.degree[i] = degree <= kMaxDegree ? degree : 0;
    p.lastChoice[i] = last <= 5 ? last : 0;
  }
  return p;
}

bool writeProgress(const QString& path, const Progress& p, const std::vector<bool>& keep) {
  std::vector<int32_t> values;
  values.reserve(p.degree.size());
  for (size_t i = 0; i < p.degree.size(); ++i)
    if (keep.empty() || (i < keep.size() && keep[i])) values.push_back(progressValue(p.degree[i], p.lastChoice[i]));
  return writeIntArrayFile(path, values);
}

}  // namespace pellacor::practice
