#include "words/variant_table.h"

#include <cstring>

#include "file_io.h"
#include "qtlib/record.h"

namespace corvalis {

VariantTable VariantTable::load(const char* gbkPath) {
  VariantTable table;
  std::string bytes;
  if (gbkPath == nullptr || !pellacor::readWholeFile(gbkPath, &bytes)) return table;
  size_t entries = bytes.size() / kVariantEntrySize;
  bytes.resize(entries * kVariantEntrySize);
  scrambleAt(bytes.data(), bytes.size(), 0);
  table.bases_.reserve(entries);
  for (size_t i = 0; i < entries; ++i) {
    const char* e = bytes.data() + i * kVariantEntrySize;
    table.bases_.emplace(fieldText(e, kVariantFieldSize), fieldText(e + kVariantFieldSize, kVariantFieldSize));
  }
  return table;
}

const std::string* VariantTable::baseOf(std::string_view form) const {
  auto it = bases_.find(form);
  return it == bases_.end() ? nullptr : &it->second;
}

}  // namespace corvalis
