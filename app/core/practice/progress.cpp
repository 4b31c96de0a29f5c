/*
 * Converts between a learner's progress file, one integer per question, and the degree and
 * last-answer arrays of Progress. Each value goes through decodeProgress, so damaged parts read as
 * zero. Reading is sized to the library's question count, and writing can drop records through a
 * keep mask.
 */
#include "progress.h"

#include "int_array_file.h"

namespace pellacor::practice {

ProgressEntry decodeProgress(int32_t value) {
  // Converting to unsigned first makes a negative entry such as -1 split into 65535 and 65535.
  // Both are out of range, so it reads as degree 0, never answered.
  const auto bits = static_cast<uint32_t>(value);
  const int degree = static_cast<int>(bits % 65536u);
  const int last = static_cast<int>(bits / 65536u);
  return {degree <= kMaxDegree ? degree : 0, last <= kMaxLastChoice ? last : 0};
}

int32_t withoutLastChoice(int32_t value) { return progressValue(decodeProgress(value).degree, 0); }

Progress readProgress(const QString& path, int count) {
  Progress p;
  const size_t n = static_cast<size_t>(count > 0 ? count : 0);
  p.degree.assign(n, 0);
  p.lastChoice.assign(n, 0);
  const std::vector<int32_t> stored = readIntArrayFile(path);
  for (size_t i = 0; i < n && i < stored.size(); ++i) {
    const ProgressEntry e = decodeProgress(stored[i]);
    p.degree[i] = e.degree;
    p.lastChoice[i] = e.lastChoice;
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
