// The English-Chinese dictionary: an index of headwords held in memory after open, and the data
// file read entry by entry. Layout and scramble tables: words/dict_format.h.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corvalis2013.h"
#include "file_io.h"
#include "gbk.h"
#include "qtlib/record.h"
#include "qtlib/text_util.h"
#include "words/dict_format.h"

namespace corvalis {
namespace {

constexpr int kDictSlots = 20;           // slot 0 is never used: handles are 1..19
constexpr size_t kSearchWordLimit = 95;  // longer words take part with their first 95 bytes

struct Headword {
  std::string text;
  uint32_t offset;  // of detail part 0 in the data file
  uint32_t length;  // of detail part 0
};

struct EcDict {
  std::vector<Headword> index;  // in file order, which is sorted
  FILE* data = nullptr;         // null when opened with the index only
  uint64_t dataSize = 0;
  std::unique_ptr<char[]> ownBuffer;
  char* buffer = nullptr;           // kDictTextBufferSize bytes, the caller's or ownBuffer
  const Headword* found = nullptr;  // the result of the last search
  ~EcDict() {
    if (data != nullptr) std::fclose(data);
  }
};

std::unique_ptr<EcDict> g_dicts[kDictSlots];

EcDict* dictionary(int h) { return h >= 1 && h < kDictSlots ? g_dicts[h].get() : nullptr; }

uint32_t readU32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

bool loadIndex(const char* path, std::vector<Headword>* index) {
  std::string bytes;
  if (!pellacor::readWholeFile(path, &bytes, kDictMaxHeadwords * kDictRecordSize)) return false;
  size_t records = bytes.size() / kDictRecordSize;  // a trailing partial record is ignored
  index->reserve(records);
  for (size_t n = 0; n < records; ++n) {
    char* rec = bytes.data() + n * kDictRecordSize;
    uint64_t base = static_cast<uint64_t>(n) * kDictRecordSize;
    dictScrambleAt(kDictIndexTable, rec + kDictTextOffset, 8, base + kDictTextOffset);
    index->push_back(
        {fieldText(rec, kDictHeadwordSize), readU32(rec + kDictTextOffset), readU32(rec + kDictPart0Length)});
  }
  return true;
}

// Detail part 0 of the found entry, unscrambled, in the slot's buffer; empty when it cannot be read.
std::string_view readPart0(EcDict& d) {
  const Headword& e = *d.found;
  ssize_t got = pread(fileno(d.data), d.buffer, e.length, static_cast<off_t>(e.offset));
  if (got != static_cast<ssize_t>(e.length)) return {};
  dictScrambleAt(kDictTextTable, d.buffer, e.length, e.offset);
  d.buffer[e.length] = '\0';
  return std::string_view(d.buffer, strnlen(d.buffer, e.length));
}

// A syllabic n is written as schwa + n: "...tn]" becomes "...t2n]".
void spellSyllabicN(std::string* phonetic) {
  size_t n = phonetic->size();
  if (n >= 3 && phonetic->compare(n - 2, 2, "n]") == 0 &&
      std::string_view("dsfktv6z").find((*phonetic)[n - 3]) != std::string_view::npos)
    phonetic->insert(n - 2, 1, '2');
}

// A wanted text into the caller's buffer (see copyOut); false when it does not fit.
bool putText(char* out, int capacity, std::string_view text) {
  return out == nullptr || copyOut(text, out, capacity) >= 0;
}

}  // namespace
}  // namespace corvalis

using namespace corvalis;

extern "C" {

int vcEcDict_Open(const char* idxPath, const char* libPath, char* buffer6000) {
  int h = 1;
  while (h < kDictSlots && g_dicts[h]) ++h;
  if (h == kDictSlots) return -1;
  auto d = std::make_unique<EcDict>();
  if (!loadIndex(idxPath, &d->index)) return -1;
  if (libPath != nullptr) {
    d->data = pellacor::openFile(libPath, "rb");
    struct stat st {};
    if (d->data == nullptr || fstat(fileno(d->data), &st) != 0) return -1;
    d->dataSize = static_cast<uint64_t>(st.st_size);
  }
  if (buffer6000 == nullptr) {
    d->ownBuffer = std::make_unique<char[]>(kDictTextBufferSize);
    buffer6000 = d->ownBuffer.get();
  }
  d->buffer = buffer6000;
  g_dicts[h] = std::move(d);
  return h;
}

int vcEcDict_Search(int h, const char* word, int /*opt1*/, int /*opt2*/) {
  EcDict* d = dictionary(h);
  if (d == nullptr) return -1;
  d->found = nullptr;
  if (word == nullptr) return -1;
  const size_t length = strnlen(word, kSearchWordLimit);
  auto it = std::lower_bound(d->index.begin(), d->index.end(), word, [length](const Headword& e, const char* w) {
    return dictCompareHeadwords(e.text.data(), e.text.size(), w, length) < 0;
  });
  if (it == d->index.end() || dictCompareHeadwords(it->text.data(), it->text.size(), word, length) != 0) return -1;
  // An entry that lies past the data file or does not fit the text buffer is not there to find.
  if (it->length >= static_cast<uint32_t>(kDictTextBufferSize)) return -1;
  if (d->data != nullptr && static_cast<uint64_t>(it->offset) + it->length > d->dataSize) return -1;
  d->found = &*it;
  return 1;
}

int vcEcDict_GetMeanOrPron(int h, char* meaning, int meaningCap, char* phonetic, int phoneticCap) {
  putText(meaning, meaningCap, "");
  putText(phonetic, phoneticCap, "");
  EcDict* d = dictionary(h);
  if (d == nullptr) return -1;
  if (d->found == nullptr || d->data == nullptr) return 0;
  std::string_view part0 = readPart0(*d);
  size_t bracket = part0.find(']');
  if (bracket == std::string_view::npos) return 0;
  std::string pron(part0.substr(0, bracket + 1));
  spellSyllabicN(&pron);
  // Two separator bytes (a line break) lie between the phonetic and the meaning.
  std::string_view mean = trimRight(part0.substr(std::min(bracket + 3, part0.size())));
  bool fits = putText(meaning, meaningCap, mean);
  fits = putText(phonetic, phoneticCap, pron) && fits;
  return fits ? 1 : -1;
}

int vcEcDict_Close(int h) {
  if (dictionary(h) == nullptr) return -1;
  g_dicts[h].reset();
  return 0;
}

}  // extern "C"
