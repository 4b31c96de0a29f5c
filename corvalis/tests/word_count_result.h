// The word count's result read back as the word window reads it, for the count's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "corvalis2013.h"

namespace corvalis::testing {

struct Counted {
  std::string word;
  std::vector<int32_t> questions;
  bool operator==(const Counted&) const = default;
};

// Rewinds and reads the whole result in one order; no list may be written past its length.
inline std::vector<Counted> readAll(int order) {
  vcChoiceQtFile_CountWordFreq(-1, 0, nullptr, nullptr);
  std::vector<Counted> all;
  char word[600];
  int n;
  while ((n = vcGetWordRefQtNum(word, order)) > 0) {
    std::vector<int32_t> qs(n + 10, -7);
    EXPECT_EQ(vcGetWordRefQts(qs.data(), order), n);
    EXPECT_EQ(qs[n], -7) << "wrote past the list of " << word;
    qs.resize(n);
    all.push_back({word, qs});
  }
  return all;
}

}  // namespace corvalis::testing
