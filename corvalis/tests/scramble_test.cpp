#include <string>

#include "fixtures.h"

using namespace corvalis;

// The long-run XOR must equal scrambling byte by byte at each absolute offset.
TEST(ScrambleTest, LongRunsMatchSingleBytes) {
  std::string data(10000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31);
  for (uint64_t offset : {0ull, 7ull, 51ull, 1532ull * 3 + 5}) {
    std::string whole = data, single = data;
    scrambleAt(whole.data(), whole.size(), offset);
    for (size_t i = 0; i < single.size(); ++i) scrambleAt(&single[i], 1, offset + i);
    EXPECT_EQ(whole, single) << offset;
  }
}
