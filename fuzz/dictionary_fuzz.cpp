// libFuzzer target: any bytes as the dictionary (index and data) and the two variant tables,
// looked up with headwords taken from the index and with fixed words, into buffers of every size
// down to a single byte.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "corvalis2013.h"

namespace {

const std::string& scratch() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/corvalis-fuzz-XXXXXX";
    return std::string(mkdtemp(tmpl));
  }();
  return dir;
}

void put(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

// Input: one control byte (output capacity), two bytes each of index and variant length, the
// index, the variant bytes, then the data file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const int capacity = data[0] % 64 + 1;
  size_t idxLength = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8;
  size_t varLength = static_cast<size_t>(data[3]) | static_cast<size_t>(data[4]) << 8;
  data += 5;
  size -= 5;
  idxLength = std::min(idxLength, size);
  varLength = std::min(varLength, size - idxLength);
  const std::string idx = scratch() + "/d.idx", lib = scratch() + "/d.lib", vary = scratch() + "/vary.idx",
                    book = scratch() + "/b.dat";
  put(idx, data, idxLength);
  put(vary, data + idxLength, varLength);
  put(lib, data + idxLength + varLength, size - idxLength - varLength);

  static std::vector<char> buffer(6000);
  const int h = vcEcDict_Open(idx.c_str(), lib.c_str(), buffer.data());
  if (h > 0) {
    std::vector<std::string> words = {"a", "the", "", "zzzz", std::string(200, 'q')};
    for (size_t at = 0; at + 96 <= idxLength && words.size() < 12; at += 96)
      words.emplace_back(reinterpret_cast<const char*>(data + at),
                         strnlen(reinterpret_cast<const char*>(data + at), 64));
    for (const std::string& w : words) {
      if (vcEcDict_Search(h, w.c_str(), 0, 0) < 0) continue;
      char meaning[6000], phonetic[6000];
      vcEcDict_GetMeanOrPron(h, meaning, sizeof meaning, phonetic, sizeof phonetic);
      vcEcDict_GetMeanOrPron(h, meaning, capacity, phonetic, capacity);
      vcEcDict_GetMeanOrPron(h, nullptr, 0, phonetic, 1);
    }
    vcEcDict_Close(h);
  }
  const int indexOnly = vcEcDict_Open(idx.c_str(), nullptr, nullptr);
  if (indexOnly > 0) {
    vcEcDict_Search(indexOnly, "a", 0, 0);
    char meaning[8];
    vcEcDict_GetMeanOrPron(indexOnly, meaning, sizeof meaning, nullptr, 0);
    vcEcDict_Close(indexOnly);
  }

  // The variant bytes as the phrase-forms index and as the word-count variant table.
  char forms[1000];
  const char* probes[] = {"take", "take up", "go off it", "a", ""};
  for (const char* p : probes) {
    vcFindVary(vary.c_str(), p, forms, sizeof forms);
    vcFindVary(vary.c_str(), p, forms, capacity);
  }
  // A one-question library whose text is the head of the data, counted against the variant table.
  std::vector<unsigned char> record(1532, 0);
  std::memcpy(record.data(), data, std::min<size_t>(size, 510));
  put(book, record.data(), record.size());
  const int q = vcChoiceQtFile_Open(book.c_str(), "rb", 0);
  if (q > 0) {
    vcChoiceQtFile_CountWordFreq(q, 0, vary.c_str(), nullptr);
    char word[256];
    while (vcGetWordRefQtNum(word, 1) > 0) {
    }
    vcChoiceQtFile_Close(q);
  }
  return 0;
}
