// What several benchmarks share: made-up words and the statistic they report.
#pragma once

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace bench {

// Distinct pseudo-English lowercase words of 3 to 10 letters, the same on every run.
inline std::vector<std::string> makeWords(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::set<std::string> seen;
  std::vector<std::string> words;
  while (words.size() < n) {
    std::string w;
    for (int len = 3 + static_cast<int>(rng() % 8); len > 0; --len) w += static_cast<char>('a' + rng() % 26);
    if (seen.insert(w).second) words.push_back(w);
  }
  return words;
}

// The fastest repetition: on a shared machine the other statistics mostly measure the neighbours.
inline double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace bench
