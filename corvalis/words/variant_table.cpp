#include "words/variant_table.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "gbk.h"
#include "words/keystream.h"
#include "words/text_ids.h"

namespace corvalis {

VariantTable VariantTable::load(const char* gbkPath) {
  VariantTable table;
  FILE* f = gbkPath != nullptr ? pellacor::openFile(gbkPath, "rb") : nullptr;
  if (f == nullptr) return table;
  std::unique_ptr<FILE, int (*)(FILE*)> closer(f, std::fclose);
  struct stat st;
  // A file far larger than any variant table is refused unread.
  if (fstat(fileno(f), &st) != 0 || static_cast<uint64_t>(st.st_size) > uint64_t{kVariantMaxEntries} * kVariantEntrySize)
    return table;
  // A trailing piece is no entry; a file that shrank since is read as far as it goes.
  const size_t size = static_cast<size_t>(st.st_size) / kVariantEntrySize * kVariantEntrySize;
  // Eight spare bytes: a form's hash reads whole words (TextIds::keyOfPadded).
  table.text_ = std::make_unique_for_overwrite<char[]>(size + 8);
  const size_t entries = std::fread(table.text_.get(), kVariantEntrySize, size / kVariantEntrySize, f);
  std::memset(table.text_.get() + entries * kVariantEntrySize, 0, 8);

  size_t slots = 64;
  while (slots < entries * 2) slots <<= 1;
  table.slots_.assign(slots, Slot{0, kNoId});
  table.forms_.reserve(entries);
  table.bases_.reserve(entries);
  const Keystream key(true);
  for (size_t i = 0; i < entries; ++i) {
    const size_t at = i * kVariantEntrySize;
    char* entry = table.text_.get() + at;
    const auto* stored = reinterpret_cast<const unsigned char*>(entry);
    const std::string_view form(entry, key.text(stored, kVariantFieldSize, kVariantFieldSize, at, entry));
    const uint32_t hash = TextIds::keyOfPadded(form).hash;
    Slot& slot = table.slots_[table.probe(form, hash)];
    if (slot.id != kNoId) continue;  // a form seen before keeps its first base
    char* base = entry + kVariantFieldSize;
    const size_t baseLength = key.text(stored + kVariantFieldSize, kVariantFieldSize, kVariantFieldSize,
                                       at + kVariantFieldSize, base);
    slot = {hash, static_cast<uint32_t>(table.forms_.size())};
    table.forms_.push_back(form);
    table.bases_.emplace_back(base, baseLength);
  }
  return table;
}

size_t VariantTable::probe(std::string_view form, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].id != kNoId && !(slots_[i].hash == hash && forms_[slots_[i].id] == form)) i = (i + 1) & mask;
  return i;
}

const std::string_view* VariantTable::baseOf(std::string_view form) const {
  if (slots_.empty()) return nullptr;
  const Slot& slot = slots_[probe(form, TextIds::keyOf(form).hash)];
  return slot.id == kNoId ? nullptr : &bases_[slot.id];
}

}  // namespace corvalis
