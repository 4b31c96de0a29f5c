// Writers of the English-Chinese dictionary (dictlib/krvdictec.idx + .lib) and of the two
// word-variant files (vary_word.idx: form -> base; word_varys.idx: base -> its forms).
#pragma once

#include <string>
#include <vector>

namespace pellacor::data {

struct DictEntry {
  std::string headword;  // GBK, at most 63 bytes
  std::string phonetic;  // "[...]" in the phonetic code
  std::string meaning;   // GBK; line breaks as CR LF
  int line = 0;          // source line, for messages
};

// Sorts by headword ignoring case (the reader's order) and writes both files.
// Two headwords equal but for case are an error at the later line.
void writeDictionary(std::vector<DictEntry> entries, const std::string& source, const std::string& idxPath,
                     const std::string& libPath);

struct VariantEntry {
  std::string base;                // at most 31 bytes
  std::vector<std::string> forms;  // each at most 31 bytes; "|"-joined at most 127 bytes
  int line = 0;
};

constexpr size_t kVaryWordEntry = 64;     // form[32] base[32]
constexpr size_t kWordVarysRecord = 160;  // base[32] forms[128]
constexpr size_t kVariantKeyMax = 31;
constexpr size_t kVariantFieldMax = 127;

// vary_word.idx keeps the source order (the first entry of a form counts); word_varys.idx is
// sorted by base in unsigned byte order. Every byte of both files is scrambled by file offset.
void writeVariants(const std::vector<VariantEntry>& entries, const std::string& source,
                   const std::string& varyWordPath, const std::string& wordVarysPath);

}  // namespace pellacor::data
