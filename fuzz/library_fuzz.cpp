// libFuzzer target: any bytes as a question library with its index, through every reader that
// takes them: open, count, read, render (whole and listed, large and tiny buffers), export, search,
// word counts, answers, selection and the index reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "corvalis2013.h"

namespace {

// One temporary folder is made on the first call and reused for every input, so each run
// overwrites the same files.
const std::string& scratch() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/corvalis-fuzz-XXXXXX";
    return std::string(mkdtemp(tmpl));
  }();
  return dir;
}

// "wb" truncates, so an empty slice still leaves an empty file instead of the previous input's
// bytes.
void put(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

// Input: one control byte, two bytes of index length, the index, then the library records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Three header bytes are needed: the control byte and the two bytes of index length.
  if (size < 3) return 0;
  const uint8_t control = data[0];
  // The length is little-endian; for example, bytes 0x10 0x02 give 0x0210 = 528.
  size_t idxLength = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8;
  data += 3;
  size -= 3;
  // The length is clamped to what remains, and everything after the index, possibly nothing,
  // becomes the library.
  if (idxLength > size) idxLength = size;
  const std::string lib = scratch() + "/q.dat", idx = scratch() + "/q.idx", txt = scratch() + "/out.txt",
                    notFound = scratch() + "/nf.txt";
  put(idx, data, idxLength);
  put(lib, data + idxLength, size - idxLength);
  // Bit 0 of the control byte picks product mode 5 or 6.
  vcSetProductMode((control & 1) != 0 ? 5 : 6);

  // The index on its own.
  std::vector<QtIdxEntry> entries(idxLength / sizeof(QtIdxEntry) + 1);
  // One more than the number of whole entries in the index, so an index shorter than one entry
  // still gets a buffer.
  vcReadAllQtIdx(idx.c_str(), entries.data(), static_cast<int>(entries.size()));
  // The first call passes no output array; a result that is not negative sizes the array used by
  // the two calls that fill one.
  const int chosen = vcChoseQts(idx.c_str(), 0, -1, -1, 0, nullptr, 0, -1, -1, nullptr, nullptr);
  if (chosen >= 0) {
    std::vector<int32_t> out(static_cast<size_t>(chosen) + 1);
    const int32_t codes[2] = {static_cast<int32_t>(control), 0};
    const int32_t first[3] = {2, 0, 1};
    vcChoseQts(idx.c_str(), 0, 0, 1000, 1, codes, 0, 0, 1000, nullptr, out.data());
    vcChoseQts(idx.c_str(), 0, -1, -1, 0, nullptr, 0, -1, -1, first, out.data());
  }

  // Bit 1 of the control byte is the third argument; a negative handle ends the run.
  const int h = vcChoiceQtFile_Open(lib.c_str(), "rb", (control & 2) != 0);
  if (h < 0) return 0;
  const int count = vcChoiceQtFile_GetRecordNum(h);
  // One extra slot, so a count of zero or less still gives a valid array.
  std::vector<int32_t> all(static_cast<size_t>(count > 0 ? count : 0) + 1);
  // Only the first eight records are read whole, which bounds the time per input.
  for (int n = 0; n < count && n < 8; ++n) {
    int32_t answer;
    char stem[511], choices[480], comment[509];
    vcChoiceQtFile_GetAWholeQt(h, n, &answer, stem, choices, comment);
    vcChoiceQtFile_GetDifficulty(h, n);
    char sentence[2000];
    // Bit 2 cuts the sentence capacity to 16 bytes.
    vcGenChoiceQtSentence(stem, choices, sentence, 0, (control & 4) != 0 ? 16 : sizeof sentence);
  }
  // Record number count is one past the last record, asked for with every output pointer null.
  vcChoiceQtFile_GetAWholeQt(h, count, nullptr, nullptr, nullptr, nullptr);
  vcChoiceQtFile_GetAnswers(h, all.data());

  static std::vector<char> page(4 << 20);
  char tiny[64];
  // The record numbers include count - 1 and count; with no records these are -1 and 0.
  const int32_t list[4] = {3, 0, count - 1, count};
  // The 4 MiB page is static, so it is allocated once for all inputs; bit 3 of the control byte is
  // the third argument.
  vcChoiceQtFile_MakeHtmlInMemEx(h, page.data(), control & 8, 0, nullptr, nullptr, 0, 1, 1, 1, 1, nullptr,
                                 static_cast<int>(page.size()));
  vcChoiceQtFile_MakeHtmlInMemEx(h, page.data(), 0, 0, "x", list, 0, 0, 0, 0, 0, all.data(),
                                 static_cast<int>(page.size()));
  // A 64-byte buffer for the listed page.
  vcChoiceQtFile_MakeHtmlInMem(h, tiny, 0, 0, nullptr, list, 0, 1, 1, 1, nullptr, sizeof tiny);

  const int32_t exportList[3] = {0, count - 1, 1};
  // Bit 4 of the control byte is the third argument.
  vcChoiceQtFile_ExportToTxtFile(h, txt.c_str(), control & 16, 1, 1, 1, exportList, 3, "1.");
  vcChoiceQtFile_ExportToTxtFile(h, txt.c_str(), 0, 0, 0, 5, exportList, 2, nullptr);

  std::vector<int32_t> results(static_cast<size_t>(count > 0 ? count : 0) + 1);
  // A list of zero-terminated terms closed by an empty one.
  static const char kTerms[] = "the|a*\0\xc4\xe3\0";
  // The top three bits of the control byte give a value 0..7 for the fourth argument.
  vcChoiceQtFile_Search(h, kTerms, results.data(), control >> 5, 0, nullptr, notFound.c_str());
  vcChoiceQtFile_CountWordFreq(h, 0, nullptr, nullptr);
  char word[256];
  // These queries run after the word count above.
  vcGetWordRefQtNum(word, 0);
  vcGetWordRefQts(results.data(), 0);
  vcChoiceQtFile_Close(h);
  return 0;
}
