// Writing the dictionary and the word-variant table in the forms the engine reads: for test
// fixtures and for the data tool that builds the shipped files. Paths are file-system paths;
// texts are GBK.
#pragma once

#include <string>
#include <vector>

namespace corvalis {

struct DictEntry {
  std::string headword;  // 1..63 bytes
  std::string phonetic;  // in the phonetic code, with its square brackets ("[]" when unknown)
  std::string meaning;   // may hold line breaks
  int grade = 0;         // 0 stands for 21
};

struct DictFiles {
  std::string index;  // the ".idx" bytes
  std::string data;   // the ".lib" bytes
};

// Sorts the entries into index order and lays out both files, scrambled. False, with a message
// naming the entry, when a headword is empty, too long or given twice, a phonetic is not one
// bracketed text, or the texts do not fit an entry.
bool buildDictionary(std::vector<DictEntry> entries, DictFiles* out, std::string* error);
bool writeDictionary(const std::string& indexPath, const std::string& dataPath, const std::vector<DictEntry>& entries,
                     std::string* error);

struct VariantEntry {
  std::string form;  // 1..31 bytes
  std::string base;  // 1..31 bytes
};

// The scrambled bytes of "vary_word.idx", entries in the order given (the first of a form counts).
bool buildVariantTable(const std::vector<VariantEntry>& entries, std::string* out, std::string* error);
bool writeVariantTable(const std::string& path, const std::vector<VariantEntry>& entries, std::string* error);

}  // namespace corvalis
