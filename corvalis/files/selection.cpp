// Choosing questions from an index, and the shuffle, sort and search helpers.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "corvalis2013.h"
#include "file_io.h"
#include "qtlib/record.h"

namespace {

constexpr int kNoBound = -1;
constexpr int kTypicalOnly = -2;
// The top bit of grammarCode marks a typical question; it is masked off before grammar codes are
// compared.
constexpr uint32_t kTypicalBit = 0x80000000u;

// The generator every shuffle uses: state = state * 214013 + 2531011, yields bits 16..30.
struct Lcg {
  uint32_t state;
  int next() {
    state = state * 214013u + 2531011u;
    // From state 0 the first call stores 2531011 and returns 2531011 >> 16, which is 38.
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

}  // namespace

extern "C" {

// Returns how many index entries pass every filter and, when out is non-null, writes their
// positions in the index; an unreadable or oversized index gives -1. countFirstList holds its
// length first, then the wanted positions, sorted here for binary search; a non-null list with
// length 0 or less selects nothing.
int vcChoseQts(const char* idxPath, int, int keyMin, int keyMax, int grammarCount, const int32_t* grammarCodes, int,
               int classMin, int classMax, const int32_t* countFirstList, int32_t* out) {
  std::string bytes;
  if (!pellacor::readWholeFile(idxPath, &bytes, corvalis::kMaxIndexBytes)) return -1;

  std::vector<int32_t> wanted;
  if (countFirstList != nullptr && countFirstList[0] > 0)
    wanted.assign(countFirstList + 1, countFirstList + 1 + countFirstList[0]);
  std::sort(wanted.begin(), wanted.end());

  const bool keyFilter = keyMin != kNoBound && keyMax != kNoBound && classMin != kNoBound;
  const bool classFilter = classMin != kNoBound && classMax != kNoBound;
  // A negative grammarCount still turns the filter on, but codesEnd then equals grammarCodes, so
  // no entry matches.
  const bool grammarFilter = grammarCount != 0;
  const int32_t* codesEnd = grammarCodes != nullptr && grammarCount > 0 ? grammarCodes + grammarCount : grammarCodes;
  const size_t entries = bytes.size() / sizeof(QtIdxEntry);  // a short last entry ends the scan
  int selected = 0;
  for (size_t i = 0; i < entries; ++i) {
    QtIdxEntry e;
    // Each entry is copied out of the byte string, which need not be aligned for QtIdxEntry.
    std::memcpy(&e, bytes.data() + i * sizeof e, sizeof e);
    if (countFirstList != nullptr && !std::binary_search(wanted.begin(), wanted.end(), static_cast<int32_t>(i)))
      continue;
    if (keyFilter && (e.key > keyMax || e.key < keyMin)) continue;
    if (classFilter && (e.qtClass > classMax || e.qtClass < classMin)) continue;
    if (grammarFilter) {
      int32_t code = static_cast<int32_t>(static_cast<uint32_t>(e.grammarCode) & ~kTypicalBit);
      if (std::find(grammarCodes, codesEnd, code) == codesEnd) continue;
    }
    // kTypicalOnly is not kNoBound, so it also acts as a class bound: with classMax 5 the class
    // range above is -2 to 5.
    if (classMin == kTypicalOnly && (static_cast<uint32_t>(e.grammarCode) & kTypicalBit) == 0) continue;
    if (out != nullptr) out[selected] = static_cast<int32_t>(i);
    ++selected;
  }
  return selected;
}

int vcRandomIntArray(int32_t* a, int n) {
  if (a == nullptr) return 0;
  Lcg rng{static_cast<uint32_t>(std::time(nullptr))};
  // Walks from the last position down to 2, swapping each with a position in [0, i). The seed is
  // the clock in seconds, so two calls in the same second on the same input give the same order.
  for (int i = n - 1; i >= 2; --i) {
    uint32_t r = static_cast<uint32_t>(rng.next());
    uint32_t j = (r * r) % static_cast<uint32_t>(i);
    std::swap(a[i], a[j]);
  }
  return 0;
}

int vcSortIntArray(int32_t* a, int n) {
  if (a != nullptr && n > 1) std::sort(a, a + n);
  return 0;
}

int vcBinarySearchIntArray(const int32_t* a, int n, int value) {
  if (a == nullptr || n <= 0) return -1;
  // The array must be sorted ascending; with duplicates the first is found, so 3 in {1,3,3,7}
  // gives 1 and 4 gives -1.
  const int32_t* p = std::lower_bound(a, a + n, value);
  return (p != a + n && *p == value) ? static_cast<int>(p - a) : -1;
}

}  // extern "C"
