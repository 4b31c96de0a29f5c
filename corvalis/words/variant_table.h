// The word-variant table "vary_word.idx" that folds inflected forms onto their base word.
//   64-byte entries, no header: bytes 0..31 the form, bytes 32..63 its base, each zero-terminated.
//   Every byte of the file is XOR-ed with the record scramble table by its absolute offset.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "words/text_ids.h"

namespace corvalis {

constexpr int kVariantEntrySize = 64;
constexpr int kVariantFieldSize = 32;  // 31 bytes of text at most, then the terminator
constexpr size_t kVariantMaxEntries = 1000000;  // a larger file is refused as not a variant table

class VariantTable {
 public:
  // Loads a variant file; a missing or unreadable file gives an empty table. A trailing piece
  // shorter than an entry is ignored. When a form occurs twice its first entry counts.
  static VariantTable load(const char* gbkPath);

  bool empty() const { return bases_.empty(); }
  size_t size() const { return bases_.size(); }
  // The base of a form, or null when the form is not in the table.
  const std::string* baseOf(std::string_view form) const;

 private:
  TextIds forms_;
  std::vector<std::string> bases_;  // by the id of the form
};

}  // namespace corvalis
