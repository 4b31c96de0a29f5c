// The word-variant table "vary_word.idx" that folds inflected forms onto their base word.
//   64-byte entries, no header: bytes 0..31 the form, bytes 32..63 its base, each zero-terminated.
//   Every byte of the file is XOR-ed with the record scramble table by its absolute offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace corvalis {

constexpr int kVariantEntrySize = 64;
constexpr int kVariantFieldSize = 32;           // 31 bytes of text at most, then the terminator
constexpr size_t kVariantMaxEntries = 1000000;  // a larger file is refused as not a variant table
// A file changed again within this long may keep the times it had: file systems round their times
// (some to two seconds) and the kernel stamps them from a clock that runs a tick behind. A table
// read sooner than this after its file's last change is not kept for the next count.
constexpr int64_t kVariantSettleNs = 3'000'000'000;

// The entries of a variant file in file order, read and unscrambled in one go.
class VariantEntries {
 public:
  // A missing or unreadable file gives no entries. A trailing piece shorter than an entry is
  // ignored.
  static VariantEntries read(const char* gbkPath);
  // The same from an open file of the given size.
  static VariantEntries read(FILE* file, uint64_t size);
  // The same, kept for the next call: a file that has not changed since is not read again.
  static std::shared_ptr<const VariantEntries> shared(const char* gbkPath);

  size_t size() const { return forms_.size(); }
  // Forms and bases have at least fifteen readable bytes after their end (see
  // TextIds::keyOfPadded).
  std::string_view form(size_t i) const { return forms_[i]; }
  std::string_view base(size_t i) const {
    return {text_.get() + i * kVariantEntrySize + kVariantFieldSize, baseLength_[i]};
  }

 private:
  std::unique_ptr<char[]> text_;  // the file and sixteen spare bytes, unscrambled
  std::vector<std::string_view> forms_;
  std::vector<uint8_t> baseLength_;  // by entry
};

// Loaded once and asked once per distinct word: the forms are found through an open-addressing
// hash into the entries. When a form occurs twice its first entry counts.
class VariantTable {
 public:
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

  VariantEntries entries_;
  std::vector<Slot> slots_;                      // a power of two, at most half full
  std::vector<std::string_view> forms_, bases_;  // by id: distinct forms in file order
};

}  // namespace corvalis
