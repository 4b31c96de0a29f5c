// Unscrambling a text field of a record-scrambled file only as far as its terminator: counting and
// pages need short texts out of long fixed slots, and XOR-ing whole files would cost more than the
// work itself.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "qtlib/record.h"

namespace corvalis {

class Keystream {
 public:
  static constexpr size_t kLongestField = kStemSize + 1;  // the stem with its end byte

  // All zero for a plain file.
  explicit Keystream(bool scrambled) {
    if (scrambled) scrambleAt(bytes_, sizeof bytes_, 0);
  }

  // The mask for `length` bytes (at most kLongestField) stored at file offset `offset`.
  const unsigned char* at(uint64_t offset) const { return bytes_ + offset % kRecordTableSize; }

  // The 32-bit number stored at file offset `offset`.
  int32_t number(const unsigned char* stored, uint64_t offset) const {
    const unsigned char* mask = at(offset);
    unsigned char plain[sizeof(int32_t)];
    for (size_t i = 0; i < sizeof plain; ++i) plain[i] = stored[i] ^ mask[i];
    int32_t v;
    std::memcpy(&v, plain, sizeof v);
    return v;
  }

  // Unscrambles a field of `size` bytes (a multiple of eight, at most kLongestField) stored at
  // `offset` into out, eight bytes at a time, and returns the length of its text: up to the
  // terminator, at most `limit`. All `size` bytes of out may be written. `highBytes` gets a
  // non-zero value when a byte of 0x80 or above may be in the text.
  size_t text(const unsigned char* stored, size_t size, size_t limit, uint64_t offset, char* out,
              uint64_t* highBytes = nullptr) const {
    static_assert(std::endian::native == std::endian::little, "the terminator search reads words little-end first");
    constexpr uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const unsigned char* mask = at(offset);
    uint64_t high = 0;
    size_t n = size;
    for (size_t i = 0; i < size; i += 8) {
      uint64_t s, m;
      std::memcpy(&s, stored + i, 8);
      std::memcpy(&m, mask + i, 8);
      const uint64_t w = s ^ m;
      std::memcpy(out + i, &w, 8);
      high |= w;
      // The lowest flagged byte is exactly the first zero byte.
      const uint64_t zero = (w - kLow) & ~w & kHigh;
      if (zero != 0) {
        n = i + static_cast<size_t>(std::countr_zero(zero)) / 8;
        break;
      }
    }
    if (highBytes != nullptr) *highBytes = high & kHigh;
    return n < limit ? n : limit;
  }

 private:
  // The scramble table repeated from offset 0 far enough that no field wraps around it.
  unsigned char bytes_[kRecordTableSize + kLongestField] = {};
};

}  // namespace corvalis
