// The dictionary (dictlib/krvdictec.idx + .lib) and the two word-variant files (vary_word.idx:
// form -> base; word_varys.idx: base -> its forms) from parsed sources. The dictionary and
// vary_word.idx are laid out by the library's own writers; word_varys.idx, which only the data
// tool writes, is laid out here.
#pragma once

#include <string>
#include <vector>

namespace pellacor::data {

struct DictSourceEntry {
  std::string headword;  // GBK, 1 to 63 bytes
  std::string phonetic;  // "[...]" in the phonetic code
  std::string meaning;   // GBK; line breaks as CR LF
  int line = 0;          // source line, for messages
};

// Two headwords equal but for letter case are an error at the later line.
void writeDictionary(const std::vector<DictSourceEntry>& entries, const std::string& source, const std::string& idxPath,
                     const std::string& libPath);

struct VariantSourceEntry {
  std::string base;                // 1 to 31 bytes
  std::vector<std::string> forms;  // each 1 to 31 bytes; "|"-joined at most 127 bytes
  int line = 0;
};

constexpr size_t kWordVarysRecord = 160;  // base[32] forms[128]
constexpr size_t kVariantKeyMax = 31;
constexpr size_t kVariantFormsMax = 127;

// vary_word.idx keeps the source order (the first entry of a form counts); word_varys.idx is
// sorted by base in unsigned byte order. Every byte of both files is scrambled by file offset.
void writeVariants(const std::vector<VariantSourceEntry>& entries, const std::string& source,
                   const std::string& varyWordPath, const std::string& wordVarysPath);

}  // namespace pellacor::data
