// The word-variant table "vary_word.idx" that folds inflected forms onto their base word.
//   64-byte entries, no header: bytes 0..31 the form, bytes 32..63 its base, each zero-terminated.
//   Every byte of the file is XOR-ed with the record scramble table by its absolute offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace corvalis {

constexpr int kVariantEntrySize = 64;
constexpr int kVariantFieldSize = 32;  // 31 bytes of text at most, then the terminator
constexpr size_t kVariantMaxEntries = 1000000;  // a larger file is refused as not a variant table

// Loaded once per count and asked once per distinct word: the file is unscrambled in one buffer
// that the forms and bases point into, and the forms are found through an open-addressing hash.
class VariantTable {
 public:
  // Loads a variant file; a missing or unreadable file gives an empty table. A trailing piece
  // shorter than an entry is ignored. When a form occurs twice its first entry counts.
  static VariantTable load(const char* gbkPath);

  bool empty() const { return bases_.empty(); }
  size_t size() const { return bases_.size(); }
  // The base of a form, or null when the form is not in the table.
  const std::string_view* baseOf(std::string_view form) const;

 private:
  struct Slot {
    uint32_t hash;
    uint32_t id;  // kNoId for an empty slot
  };
  static constexpr uint32_t kNoId = 0xffffffffu;

  // The slot holding form, or the empty slot where it would go.
  size_t probe(std::string_view form, uint32_t hash) const;

  std::unique_ptr<char[]> text_;  // the unscrambled file
  std::vector<Slot> slots_;       // a power of two, at most half full
  std::vector<std::string_view> forms_, bases_;  // by id: distinct forms in file order
};

}  // namespace corvalis
