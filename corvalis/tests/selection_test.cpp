/*
 * Checks the question-selection and integer-array helpers. vcChoseQts reads a file of fixed
 * entries, each holding a key, a class and a grammar code whose bit 31 marks a typical question.
 * It returns how many entry positions pass the key, class, grammar and list filters, and writes
 * those positions to out when out is not null. The fixture writes eight such entries, and chose()
 * wraps the call and trims the output to the returned count. The remaining tests check the
 * shuffle, the sort and the binary search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

namespace {

// Bit 31 is built from an unsigned literal, since 0x80000000 does not fit a signed 32-bit int.
constexpr int32_t kTypical = static_cast<int32_t>(0x80000000u);

class ChoseQts : public ::testing::Test {
 protected:
  void SetUp() override {
    // entry: key, class, grammar code (bit 31 = typical)
    const QtIdxEntry entries[] = {
        {5, 3, 1001},   {6, 4, 1001 | kTypical}, {7, 3, 2005},  {8, 1, 2005 | kTypical}, {9, 3, 1001 | kTypical},
        {10, 13, 3003}, {11, 3, 3003},           {12, 2, 1001},
    };
    std::string bytes(reinterpret_cast<const char*>(entries), sizeof entries);
    writeBytes(dir.file("q.idx"), bytes);
  }
  std::vector<int32_t> chose(int keyMin, int keyMax, std::vector<int32_t> codes, int classMin, int classMax,
                             const int32_t* list, int* count = nullptr) {
    // Eight slots, one per fixture entry, prefilled with -7. A negative return trims the result to
    // empty.
    std::vector<int32_t> out(8, -7);
    int n = vcChoseQts(dir.file("q.idx").c_str(), 0, keyMin, keyMax, static_cast<int>(codes.size()), codes.data(), 0,
                       classMin, classMax, list, out.data());
    if (count) *count = n;
    out.resize(std::max(n, 0));
    return out;
  }
  TempDir dir;
};

}  // namespace

TEST_F(ChoseQts, Filters) {
  using V = std::vector<int32_t>;
  // -1 for every bound and no codes means no filtering, so all eight positions come back.
  EXPECT_EQ(chose(-1, -1, {}, -1, -1, nullptr), (V{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(chose(-1, -1, {}, 3, 3, nullptr), (V{0, 2, 4, 6}));
  // Grammar codes match with bit 31 ignored, so the typical 1001 entries 1 and 4 are included.
  EXPECT_EQ(chose(-1, -1, {1001}, -1, -1, nullptr), (V{0, 1, 4, 7}));
  EXPECT_EQ(chose(-1, -1, {1001, 3003}, 3, 13, nullptr), (V{0, 1, 4, 5, 6}));
  // A class minimum of -2 selects typical entries only, whatever their class.
  EXPECT_EQ(chose(-1, -1, {}, -2, 99, nullptr), (V{1, 3, 4}));
  EXPECT_EQ(chose(-1, -1, {1001}, -2, 99, nullptr), (V{1, 4}));
  // The key range applies only when the class minimum is given too.
  EXPECT_EQ(chose(6, 9, {}, 1, 13, nullptr), (V{1, 2, 3, 4}));
  EXPECT_EQ(chose(6, 9, {}, -1, 13, nullptr), (V{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ChoseQts, ListsInAnyOrder) {
  using V = std::vector<int32_t>;
  // The first element is the count of positions that follow. Positions come back in ascending
  // order, and 50, past the last entry, is dropped.
  const int32_t unsorted[] = {3, 6, 1, 50};
  EXPECT_EQ(chose(-1, -1, {}, -1, -1, unsorted), (V{1, 6}));
  const int32_t empty[] = {0, 1, 2};
  EXPECT_EQ(chose(-1, -1, {}, -1, -1, empty), V{});
  const int32_t withGrammar[] = {2, 2, 0};
  // The list admits positions 2 and 0, and the grammar filter then keeps only 2.
  EXPECT_EQ(chose(-1, -1, {2005}, -1, -1, withGrammar), (V{2}));
}

TEST_F(ChoseQts, CountOnlyAndFileErrors) {
  const int32_t code = 1001;
  // A null out still returns the count: two typical 1001 entries.
  EXPECT_EQ(vcChoseQts(dir.file("q.idx").c_str(), 0, -1, -1, 1, &code, 0, -2, 99, nullptr, nullptr), 2);
  EXPECT_EQ(vcChoseQts(dir.file("none.idx").c_str(), 0, -1, -1, 0, nullptr, 0, -1, -1, nullptr, nullptr), -1);
  writeBytes(dir.file("empty.idx"), "");
  EXPECT_EQ(vcChoseQts(dir.file("empty.idx").c_str(), 0, -1, -1, 0, nullptr, 0, -1, -1, nullptr, nullptr), 0);
  writeBytes(dir.file("short.idx"), std::string(20, '\0'));  // one whole entry and a short one
  // Only the whole entry is read. It is all zeros and passes with no filters set.
  EXPECT_EQ(vcChoseQts(dir.file("short.idx").c_str(), 0, -1, -1, 0, nullptr, 0, -1, -1, nullptr, nullptr), 1);
}

TEST(RandomIntArray, ShortArraysStayAndThreeOnlySwapTheLast) {
  int32_t one[] = {4};
  int32_t two[] = {4, 5};
  vcRandomIntArray(one, 1);
  vcRandomIntArray(two, 2);
  EXPECT_EQ(one[0], 4);
  EXPECT_EQ(two[0], 4);
  EXPECT_EQ(two[1], 5);
  for (int round = 0; round < 3; ++round) {
    int32_t three[] = {0, 1, 2};
    vcRandomIntArray(three, 3);
    // With three elements only the last is swapped, with index 0 or 1. This matches the generator
    // below, whose loop for n = 3 runs only at i = 2 with (r * r) % 2.
    bool swappedWithFirst = three[0] == 2 && three[1] == 1 && three[2] == 0;
    bool swappedWithSecond = three[0] == 0 && three[1] == 2 && three[2] == 1;
    EXPECT_TRUE(swappedWithFirst || swappedWithSecond);
  }
}

TEST(RandomIntArray, IsAPermutationThatMatchesTheGenerator) {
  std::vector<int32_t> a(1000);
  std::iota(a.begin(), a.end(), 0);
  uint32_t seed = static_cast<uint32_t>(time(nullptr));
  vcRandomIntArray(a.data(), 1000);
  // Recompute with the documented generator; the clock may have ticked once in between.
  auto expected = [](uint32_t state) {
    std::vector<int32_t> e(1000);
    std::iota(e.begin(), e.end(), 0);
    // Goes from the last index down to 2. Each step advances the linear congruential state, takes
    // bits 16..30 as r, and swaps e[i] with e[(r * r) % i]. r is at most 32767, so r * r fits in
    // 32 bits.
    for (int i = 999; i >= 2; --i) {
      state = state * 214013u + 2531011u;
      uint32_t r = (state >> 16) & 0x7FFF;
      std::swap(e[i], e[(r * r) % static_cast<uint32_t>(i)]);
    }
    return e;
  };
  // Seeded with the clock read just before the shuffle; seed + 1 covers a one-second tick.
  EXPECT_TRUE(a == expected(seed) || a == expected(seed + 1));
}

TEST(SortAndSearch, AscendingSortAndBinarySearch) {
  int32_t a[] = {9, -3, 7, 7, 0};
  vcSortIntArray(a, 5);
  EXPECT_EQ(std::vector<int32_t>(a, a + 5), (std::vector<int32_t>{-3, 0, 7, 7, 9}));
  // With 7 in slots 2 and 3, the search returns 2.
  EXPECT_EQ(vcBinarySearchIntArray(a, 5, 7), 2);
  EXPECT_EQ(vcBinarySearchIntArray(a, 5, -3), 0);
  EXPECT_EQ(vcBinarySearchIntArray(a, 5, 10), -1);
  EXPECT_EQ(vcBinarySearchIntArray(a, 5, 1), -1);
  // A count of 0 finds nothing.
  EXPECT_EQ(vcBinarySearchIntArray(a, 0, 7), -1);
}
