#include "word_files.h"

#include "qtlib/record.h"
#include "source_text.h"
#include "words/dict_format.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace pellacor::data {

namespace {

std::string lowered(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

template <typename T>
void putLE(std::string& bytes, size_t at, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) bytes[at + i] = static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xff);
}

}  // namespace

void writeDictionary(std::vector<DictEntry> entries, const std::string& source, const std::string& idxPath,
                     const std::string& libPath) {
  // The reader compares unsigned bytes after folding ASCII case.
  std::stable_sort(entries.begin(), entries.end(), [](const DictEntry& a, const DictEntry& b) {
    std::string x = lowered(a.headword), y = lowered(b.headword);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
      return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
    });
  });
  std::string idx(entries.size() * corvalis::kDictRecordSize, '\0');
  std::string lib;
  for (size_t n = 0; n < entries.size(); ++n) {
    const DictEntry& e = entries[n];
    if (n > 0 && lowered(entries[n - 1].headword) == lowered(e.headword)) {
      const DictEntry& other = entries[n - 1];
      throw SourceError(source, std::max(e.line, other.line), "headword \"" + e.headword + "\" appears twice");
    }
    std::string part0 = e.phonetic + "\r\n" + e.meaning;
    size_t at = n * corvalis::kDictRecordSize;
    std::memcpy(&idx[at], e.headword.data(), e.headword.size());
    putLE<uint32_t>(idx, at + 64, static_cast<uint32_t>(lib.size()));
    putLE<uint32_t>(idx, at + 68, static_cast<uint32_t>(part0.size()));
    // Detail parts 1-6 are empty and the grade stays 0.
    lib += part0;
  }
  for (size_t at = 0; at < idx.size(); at += corvalis::kDictRecordSize)
    corvalis::dictScrambleAt(corvalis::kDictIndexTable, &idx[at + 64], corvalis::kDictRecordSize - 64, at + 64);
  corvalis::dictScrambleAt(corvalis::kDictTextTable, lib.data(), lib.size(), 0);
  writeFile(idxPath, idx);
  writeFile(libPath, lib);
}

void writeVariants(const std::vector<VariantEntry>& entries, const std::string& source,
                   const std::string& varyWordPath, const std::string& wordVarysPath) {
  std::string varyWord;
  std::map<std::string, std::string> byBase;  // std::string orders by unsigned bytes
  for (const VariantEntry& e : entries) {
    if (e.base.empty() || e.base.size() > kVariantKeyMax)
      throw SourceError(source, e.line, "a base word must have 1 to 31 bytes");
    std::string field;
    for (const std::string& form : e.forms) {
      if (form.empty() || form.size() > kVariantKeyMax)
        throw SourceError(source, e.line, "a form must have 1 to 31 bytes");
      std::string entry(kVaryWordEntry, '\0');
      std::memcpy(&entry[0], form.data(), form.size());
      std::memcpy(&entry[32], e.base.data(), e.base.size());
      varyWord += entry;
      field += (field.empty() ? "" : "|") + form;
    }
    if (field.size() > kVariantFieldMax)
      throw SourceError(source, e.line, "the forms of \"" + e.base + "\" take more than 127 bytes");
    if (!byBase.emplace(e.base, field).second)
      throw SourceError(source, e.line, "base word \"" + e.base + "\" appears twice");
  }
  std::string wordVarys;
  for (const auto& [base, field] : byBase) {
    if (field.empty()) continue;  // nothing to widen a search with
    std::string record(kWordVarysRecord, '\0');
    std::memcpy(&record[0], base.data(), base.size());
    std::memcpy(&record[32], field.data(), field.size());
    wordVarys += record;
  }
  corvalis::scrambleAt(varyWord.data(), varyWord.size(), 0);
  corvalis::scrambleAt(wordVarys.data(), wordVarys.size(), 0);
  writeFile(varyWordPath, varyWord);
  writeFile(wordVarysPath, wordVarys);
}

}  // namespace pellacor::data
