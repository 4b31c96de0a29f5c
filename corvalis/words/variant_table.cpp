#include "words/variant_table.h"

#include <cstring>

#include "file_io.h"
#include "words/keystream.h"

namespace corvalis {

VariantTable VariantTable::load(const char* gbkPath) {
  VariantTable table;
  std::string bytes;
  if (gbkPath == nullptr || !pellacor::readWholeFile(gbkPath, &bytes, uint64_t{kVariantMaxEntries} * kVariantEntrySize)) return table;
  const size_t entries = bytes.size() / kVariantEntrySize;  // a trailing piece is no entry
  const Keystream key(true);
  table.forms_ = TextIds(entries);
  table.bases_.reserve(entries);
  for (size_t i = 0; i < entries; ++i) {
    const size_t at = i * kVariantEntrySize;
    const auto* stored = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    char form[kVariantFieldSize], base[kVariantFieldSize];
    size_t formLength = key.text(stored, kVariantFieldSize, at, form);
    // A form seen before keeps its first base.
    if (table.forms_.add(std::string_view(form, formLength)) == table.bases_.size())
      table.bases_.emplace_back(base, key.text(stored + kVariantFieldSize, kVariantFieldSize, at + kVariantFieldSize, base));
  }
  return table;
}

const std::string* VariantTable::baseOf(std::string_view form) const {
  uint32_t id = forms_.find(form);
  return id == TextIds::kNone ? nullptr : &bases_[id];
}

}  // namespace corvalis
