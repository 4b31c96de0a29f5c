/*
 * Builds the dictionary's index and data files and the variant table in memory, checks each entry
 * against the fixed field sizes, scrambles the bytes and then replaces the files on disk.
 * buildDictionary sorts entries by headword and gives each a fixed-size index record that points
 * at its text in the data buffer. buildVariantTable packs form and base pairs into fixed fields.
 * Each write function runs its build first and touches no file unless the build succeeds.
 */
#include "words/word_files_writer.h"

#include <algorithm>
#include <cstring>

#include "file_io.h"
#include "qtlib/record.h"
#include "words/dict_format.h"
#include "words/variant_table.h"

namespace corvalis {
namespace {

// Writes in the host's byte order, and p needs no alignment.
void putU32(char* p, uint32_t v) { std::memcpy(p, &v, 4); }
void putU16(char* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Sets the message only when the caller asked for one, and returns false so a check can end with
// return fail(...).
bool fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  return false;
}

}  // namespace

// entries is taken by value, so the sort leaves the caller's list as it was. On failure, out is
// left partly built.
bool buildDictionary(std::vector<DictEntry> entries, DictFiles* out, std::string* error) {
  std::stable_sort(entries.begin(), entries.end(), [](const DictEntry& a, const DictEntry& b) {
    return dictCompareHeadwords(a.headword.data(), a.headword.size(), b.headword.data(), b.headword.size()) < 0;
  });
  // The zero fill pads each headword field, so a headword shorter than the field stays terminated.
  out->index.assign(entries.size() * kDictRecordSize, '\0');
  out->data.clear();
  for (size_t n = 0; n < entries.size(); ++n) {
    const DictEntry& e = entries[n];
    if (e.headword.empty() || e.headword.size() >= static_cast<size_t>(kDictHeadwordSize) ||
        e.headword.find('\0') != std::string::npos)
      return fail(error, "headword \"" + e.headword + "\": must be 1 to 63 bytes");
    // After the sort, headwords that compare equal sit next to each other, so comparing with the
    // neighbour finds every repeat.
    if (n > 0 && dictCompareHeadwords(entries[n - 1].headword.data(), entries[n - 1].headword.size(), e.headword.data(),
                                      e.headword.size()) == 0)
      return fail(error, "headword \"" + e.headword + "\": given twice (letter case does not count)");
    // The reader splits the entry at the first "]": it must close the phonetic.
    if (e.phonetic.size() < 2 || e.phonetic.front() != '[' || e.phonetic.find(']') != e.phonetic.size() - 1 ||
        e.phonetic.find_first_of("\r\n") != std::string::npos)
      return fail(error, "headword \"" + e.headword + "\": the phonetic must be one \"[...]\" without \"]\" inside");
    // Detail part 0: the phonetic, a line break, the meaning; the reader takes it into a 6000-byte buffer.
    std::string part0 = e.phonetic + "\r\n" + e.meaning;
    if (part0.size() >= static_cast<size_t>(kDictTextBufferSize))
      return fail(error, "headword \"" + e.headword + "\": phonetic and meaning too long");
    if (e.grade < 0 || e.grade > 0xffff) return fail(error, "headword \"" + e.headword + "\": bad grade");
    if (out->data.size() + part0.size() > 0xffffffffu) return fail(error, "dictionary data too large");
    char* rec = out->index.data() + n * kDictRecordSize;
    std::memcpy(rec, e.headword.data(), e.headword.size());
    putU32(rec + kDictTextOffset, static_cast<uint32_t>(out->data.size()));
    putU32(rec + kDictPart0Length, static_cast<uint32_t>(part0.size()));
    putU16(rec + kDictGrade, static_cast<uint16_t>(e.grade));
    out->data += part0;
    // Only the bytes after the headword are scrambled, keyed by their offset in the index file:
    // record 2 starts at 2 * kDictRecordSize + kDictTextOffset.
    dictScrambleAt(kDictIndexTable, rec + kDictTextOffset, kDictRecordSize - kDictTextOffset,
                   n * kDictRecordSize + kDictTextOffset);
  }
  // The data is scrambled as one run from offset 0, once all parts are appended.
  dictScrambleAt(kDictTextTable, out->data.data(), out->data.size(), 0);
  return true;
}

bool writeDictionary(const std::string& indexPath, const std::string& dataPath, const std::vector<DictEntry>& entries,
                     std::string* error) {
  DictFiles files;
  if (!buildDictionary(entries, &files, error)) return false;
  // The data file is replaced first, so if the index write fails, the new data is already in
  // place.
  if (!pellacor::replaceFileAtomically(dataPath, files.data)) return fail(error, "cannot write " + dataPath);
  if (!pellacor::replaceFileAtomically(indexPath, files.index)) return fail(error, "cannot write " + indexPath);
  return true;
}

bool buildVariantTable(const std::vector<VariantEntry>& entries, std::string* out, std::string* error) {
  // Entries keep their given order and are not checked for repeats. The zero fill pads and
  // terminates each form and base.
  out->assign(entries.size() * kVariantEntrySize, '\0');
  for (size_t n = 0; n < entries.size(); ++n) {
    const VariantEntry& e = entries[n];
    for (const std::string* field : {&e.form, &e.base})
      if (field->empty() || field->size() >= static_cast<size_t>(kVariantFieldSize) ||
          field->find('\0') != std::string::npos)
        return fail(error, "variant \"" + e.form + "\" -> \"" + e.base + "\": each must be 1 to 31 bytes");
    char* entry = out->data() + n * kVariantEntrySize;
    std::memcpy(entry, e.form.data(), e.form.size());
    std::memcpy(entry + kVariantFieldSize, e.base.data(), e.base.size());
  }
  // The whole table is scrambled as one run keyed from offset 0.
  scrambleAt(out->data(), out->size(), 0);
  return true;
}

bool writeVariantTable(const std::string& path, const std::vector<VariantEntry>& entries, std::string* error) {
  std::string bytes;
  if (!buildVariantTable(entries, &bytes, error)) return false;
  if (!pellacor::replaceFileAtomically(path, bytes)) return fail(error, "cannot write " + path);
  return true;
}

}  // namespace corvalis
