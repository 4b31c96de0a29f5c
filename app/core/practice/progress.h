// The learner's progress per library: element n = degree + 65536 x last answer
// (0 never answered, 1..5 = A..E), in "<library file name>.qtag" of the learner folder.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace pellacor::practice {

constexpr int kMaxDegree = 9;

struct Progress {
  std::vector<int32_t> degree;      // 0..9
  std::vector<int32_t> lastChoice;  // 0 = never answered, else choice index + 1
};

inline int32_t progressValue(int degree, int lastChoice) { return degree + 65536 * lastChoice; }
inline int progressDegree(int32_t value) { return static_cast<int>(static_cast<uint32_t>(value) % 65536u); }
inline int progressLastChoice(int32_t value) { return static_cast<int>(static_cast<uint32_t>(value) / 65536u); }

// The file name part of a library path (after the last "/" or "\"), extension kept.
QString fileNamePart(const QString& path);

// learnerDir + "/" + library file name + ".qtag".
QString progressFilePath(const QString& learnerDir, const QString& qtLibFile);

// The progress of `count` questions; a missing or short file reads as zeros, longer files are cut.
// Out-of-range values (a damaged file) read as degree 0 / never answered rather than as nonsense.
Progress readProgress(const QString& path, int count);

// Writes every record's value; `keep` (when not empty) says which records stay, in order.
bool writeProgress(const QString& path, const Progress& p, const std::vector<bool>& keep = {});

}  // namespace pellacor::practice
