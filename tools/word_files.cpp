/*
 * Turns parsed word entries into output files: writeDictionary rejects headwords differing only in
 * letter case and hands the rest to the library's writer, while writeVariants checks lengths and
 * duplicate bases, has the library write the form-to-base table, then lays out the base-to-forms
 * records itself. All source checks run before the first file is written, and failures are
 * SourceErrors naming the source.
 */
#include "word_files.h"

#include "qtlib/record.h"
#include "source_text.h"
#include "words/word_files_writer.h"

#include <cstring>
#include <map>

namespace pellacor::data {

namespace {

std::string lowered(const std::string& s) {
  std::string out = s;
  // Only ASCII A-Z change; every other byte is kept.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

void writeDictionary(const std::vector<DictSourceEntry>& entries, const std::string& source, const std::string& idxPath,
                     const std::string& libPath) {
  // The reader finds headwords regardless of case, so "Polish" and "polish" cannot both be entries.
  std::map<std::string, int> seen;
  std::vector<corvalis::DictEntry> dict;
  for (const DictSourceEntry& e : entries) {
    if (auto [at, fresh] = seen.emplace(lowered(e.headword), e.line); !fresh)
      throw SourceError(source, e.line,
                        "headword \"" + e.headword + "\" already appears on line " + std::to_string(at->second));
    dict.push_back({e.headword, e.phonetic, e.meaning, 0});
  }
  std::string error;
  if (!corvalis::writeDictionary(idxPath, libPath, dict, &error)) throw SourceError(source, 0, error);
}

void writeVariants(const std::vector<VariantSourceEntry>& entries, const std::string& source,
                   const std::string& varyWordPath, const std::string& wordVarysPath) {
  std::vector<corvalis::VariantEntry> folding;
  std::map<std::string, std::string> byBase;  // std::string orders by unsigned bytes, as the reader
  for (const VariantSourceEntry& e : entries) {
    if (e.base.empty() || e.base.size() > kVariantKeyMax)
      throw SourceError(source, e.line, "a base word must have 1 to 31 bytes");
    std::string forms;
    for (const std::string& form : e.forms) {
      if (form.empty() || form.size() > kVariantKeyMax)
        throw SourceError(source, e.line, "a form must have 1 to 31 bytes");
      folding.push_back({form, e.base});
      // Forms join with '|' in source order; goes and went give "goes|went", 9 bytes, checked
      // against the 127-byte limit below.
      forms += (forms.empty() ? "" : "|") + form;
    }
    if (forms.size() > kVariantFormsMax)
      throw SourceError(source, e.line, "the forms of \"" + e.base + "\" take more than 127 bytes");
    // A base with no forms still takes its place here, so a repeated base is caught even when one
    // of its lines is empty.
    if (!byBase.emplace(e.base, forms).second)
      throw SourceError(source, e.line, "base word \"" + e.base + "\" appears twice");
  }
  std::string error;
  if (!corvalis::writeVariantTable(varyWordPath, folding, &error)) throw SourceError(source, 0, error);

  std::string wordVarys;
  for (const auto& [base, forms] : byBase) {
    if (forms.empty()) continue;  // nothing to widen a search with
    // The record is zero-filled, and the limits of 31 and 127 bytes leave at least one zero after
    // the base at offset 0 and after the forms at offset 32.
    std::string record(kWordVarysRecord, '\0');
    std::memcpy(&record[0], base.data(), base.size());
    std::memcpy(&record[32], forms.data(), forms.size());
    wordVarys += record;
  }
  // The whole record is scrambled, the forms included: the reader unscrambles all of it.
  corvalis::scrambleAt(wordVarys.data(), wordVarys.size(), 0);
  writeFile(wordVarysPath, wordVarys);
}

}  // namespace pellacor::data
