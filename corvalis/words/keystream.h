// Unscrambling a text field of a record-scrambled file only as far as its terminator: counting
// needs short texts out of long fixed slots, and XOR-ing whole files would cost more than the count.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qtlib/record.h"

namespace corvalis {

class Keystream {
 public:
  static constexpr size_t kLongestField = kChoiceSlot;

  // All zero for a plain file.
  explicit Keystream(bool scrambled) {
    if (scrambled) scrambleAt(bytes_, sizeof bytes_, 0);
  }

  // The mask for `length` bytes (at most kLongestField) stored at file offset `offset`.
  const unsigned char* at(uint64_t offset) const { return bytes_ + offset % kRecordTableSize; }

  // Copies the text of a field of `size` bytes stored at `offset` up to its terminator (or the
  // field's end) into out, unscrambled, and returns its length. No terminator is written.
  size_t text(const unsigned char* stored, size_t size, uint64_t offset, char* out) const {
    const unsigned char* mask = at(offset);
    size_t n = 0;
    for (; n < size; ++n) {
      char c = static_cast<char>(stored[n] ^ mask[n]);
      if (c == '\0') break;
      out[n] = c;
    }
    return n;
  }

 private:
  // The scramble table repeated from offset 0 far enough that no field wraps around it.
  unsigned char bytes_[kRecordTableSize + kLongestField] = {};
};

}  // namespace corvalis
