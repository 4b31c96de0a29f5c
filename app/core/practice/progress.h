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

constexpr int kMaxLastChoice = 5;  // E

// One entry of a progress file: the degree in the low 16 bits, the last answer (0 never
// answered, else choice + 1) in the high 16 bits. Every reader of the files decodes through here.
struct ProgressEntry {
  int degree = 0;
  int lastChoice = 0;
  bool operator==(const ProgressEntry&) const = default;
};

inline int32_t progressValue(int degree, int lastChoice) { return degree + 65536 * lastChoice; }
// A damaged entry reads part by part: a degree above 9 as 0, a last answer above E as never
// answered, so the practice window, the chart and the reset all see the same thing.
ProgressEntry decodeProgress(int32_t value);
// The entry with its last answer cleared (never answered), its degree kept.
int32_t withoutLastChoice(int32_t value);

// The progress of `count` questions; a missing or short file reads as zeros, longer files are cut.
// Out-of-range values (a damaged file) read as degree 0 / never answered rather than as nonsense.
Progress readProgress(const QString& path, int count);

// Writes every record's value; `keep` (when not empty) says which records stay, in order.
bool writeProgress(const QString& path, const Progress& p, const std::vector<bool>& keep = {});

}  // namespace pellacor::practice
