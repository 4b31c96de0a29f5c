// Opening question libraries into slots, and the record-level operations.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "corvalis2013.h"
#include "file_io.h"
#include "gbk.h"
#include "qtlib/record.h"

namespace corvalis {
namespace {

// A handle is an index into this table; an entry stays non-null from open to close, even after its
// stream is retired.
std::unique_ptr<ChoiceQtFile> g_slots[kSlots];
// Mode 5 is used until vcSetProductMode picks another.
int g_productMode = 5;

// Every field is zeroed, so stem, choices and comment are empty and class and grammar code are 0.
// Four choice rows show by default.
ChoiceQtRecord freshRecord() {
  ChoiceQtRecord r{};
  r.difficulty = 0;
  r.choiceCount = 4;
  return r;
}

// The field is cleared first and at most size bytes are copied. Callers pass one byte less than
// the real field, which leaves a terminator in place.
void copyField(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (text != nullptr) std::memcpy(field, text, strnlen(text, size));
}

}  // namespace

// Returns null for a handle out of 1..9, an empty slot, or a slot whose stream was retired.
ChoiceQtFile* library(int h) {
  if (h < 1 || h >= kSlots || !g_slots[h] || g_slots[h]->stream == nullptr) return nullptr;
  return g_slots[h].get();
}

// A slot whose stream was handed over for good (a deleting rewrite) stays taken until closed,
// so a later close of that handle can never hit a library opened after it.
void retireStream(int h) {
  if (h < 1 || h >= kSlots || !g_slots[h] || g_slots[h]->stream == nullptr) return;
  std::fclose(g_slots[h]->stream);
  g_slots[h]->stream = nullptr;
}

int productMode() { return g_productMode; }

}  // namespace corvalis

using namespace corvalis;

extern "C" {

int vcSetProductMode(int mode) {
  // Any other value is refused and the current mode is kept.
  if (mode != 5 && mode != 6) return -1;
  g_productMode = mode;
  return 1;
}

int vcChoiceQtFile_Open(const char* path, const char* mode, int scrambled) {
  // The lowest free slot is taken. A retired slot still counts as taken, so at most nine libraries
  // are open at once.
  int h = 1;
  while (h < kSlots && g_slots[h]) ++h;
  if (h == kSlots || path == nullptr || mode == nullptr) return -1;
  FILE* f = pellacor::openFile(path, mode);
  if (f == nullptr) return -1;
  struct stat st {};
  // The size is checked before anything is allocated, so an oversized file costs only the open and
  // the fstat.
  if (fstat(fileno(f), &st) != 0 || static_cast<uint64_t>(st.st_size) > kMaxLibraryBytes) {
    std::fclose(f);
    return -1;
  }
  auto lib = std::make_unique<ChoiceQtFile>();
  lib->name = path;
  lib->stream = f;
  lib->scrambled = scrambled != 0;
  lib->buffer = freshRecord();
  g_slots[h] = std::move(lib);
  return h;
}

int vcChoiceQtFile_Close(int h) {
  // Closing frees the slot even when its stream was already retired. The return is 0 on success,
  // unlike the 1 of most other calls.
  if (h < 1 || h >= kSlots || !g_slots[h]) return -1;
  if (g_slots[h]->stream != nullptr) std::fclose(g_slots[h]->stream);
  g_slots[h].reset();
  return 0;
}

int vcChoiceQtFile_GetRecordNum(int h) { return recordCount(h); }

// Each output may be null to skip it. The stem gives at most 510 bytes plus terminator. The
// choices give at most 5 × 95 bytes joined by four bars, 479 bytes in all. The comment gives 508
// bytes, then trailing blanks are cut.
int vcChoiceQtFile_GetAWholeQt(int h, int n, int32_t* answer, char* stem511, char* choices480, char* comment509) {
  ChoiceQtRecord r;
  if (!readRecord(h, n, &r)) return -1;
  library(h)->buffer = r;
  if (answer != nullptr) *answer = r.answer;
  if (stem511 != nullptr) {
    std::string stem = fieldText(r.stem, kStemSize - 1);
    std::memcpy(stem511, stem.c_str(), stem.size() + 1);
  }
  if (choices480 != nullptr) {
    std::string joined;
    for (int k = 0; k < usedChoices(r); ++k) {
      if (k > 0) joined += '|';
      joined += choiceText(r, k);
    }
    std::memcpy(choices480, joined.c_str(), joined.size() + 1);
  }
  if (comment509 != nullptr) {
    std::string comment = fieldText(r.comment, kCommentSize);
    std::memcpy(comment509, comment.c_str(), comment.size() + 1);
    StrongRtrim(comment509);
  }
  return 1;
}

int vcChoiceQtFile_SetAWholeQt(int h, int n, int answer, const char* stem, const char* choices, const char* comment) {
  // Both a closed handle and a negative n return -2. An n past the end has no old record, so class
  // and grammar code stay 0 and the write extends the file.
  if (library(h) == nullptr || n < 0) return -2;
  // Difficulty is not carried over: an edited question starts again at difficulty 0.
  ChoiceQtRecord r = freshRecord();
  // An edit changes the text of a question, not where it belongs: keep class, grammar point, reserved.
  ChoiceQtRecord old;
  if (readRecord(h, n, &old)) {
    r.qtClass = old.qtClass;
    r.grammarCode = old.grammarCode;
    std::memcpy(r.reserved, old.reserved, sizeof r.reserved);
  }
  copyField(r.stem, kStemSize - 1, stem);
  copyField(r.comment, kCommentSize, comment);
  r.answer = answer;
  int k = 0;
  if (choices != nullptr) {
    const char* p = choices;
    // Choices are split on '|'. Empty pieces are skipped, so "a||b" stores two choices. At most
    // five are kept, each cut to 95 bytes. For example, "x|y|z" fills three slots and choiceCount
    // becomes 4.
    while (*p != '\0' && k < kMaxChoices) {
      const char* bar = std::strchr(p, '|');
      size_t len = bar ? static_cast<size_t>(bar - p) : std::strlen(p);
      if (len > 0)
        copyField(r.choices[k++], kChoiceSlot, std::string(p, std::min<size_t>(len, kChoiceSlot - 1)).c_str());
      if (bar == nullptr) break;
      p = bar + 1;
    }
  }
  // A fifth choice must stay visible; fewer keep the usual four slots.
  r.choiceCount = std::max(4, k);
  library(h)->buffer = r;
  return writeRecord(h, n, r) ? 1 : -2;
}

int vcChoiceQtFile_GetAnswers(int h, int32_t* answers) {
  ChoiceQtFile* lib = library(h);
  // Returns 0 both for a closed handle and for a null output array.
  if (lib == nullptr || answers == nullptr) return 0;
  int count = recordCount(h);
  if (count == 0) return 0;
  // Only four bytes of each record matter: map the file instead of reading every record.
  const MappedRecords records(h);
  if (records.mapped()) {
    // The caller made room for `count`, even if the file grew since.
    const size_t mapped = std::min(records.size(), static_cast<size_t>(count));
    for (size_t n = 0; n < mapped; ++n) {
      // Scrambling depends on the absolute offset. For example, record 2's answer lies at 2 * 1532
      // + 1504 = 4568.
      const uint64_t offset = n * kRecordSize + offsetof(ChoiceQtRecord, answer);
      int32_t a;
      std::memcpy(&a, records[n] + offsetof(ChoiceQtRecord, answer), 4);
      if (lib->scrambled) scrambleAt(&a, 4, offset);
      answers[n] = a;
    }
    return static_cast<int>(mapped);
  }
  ChoiceQtRecord r;
  for (int n = 0; n < count && readRecord(h, n, &r); ++n) answers[n] = r.answer;
  return count;
}

int vcChoiceQtFile_GetDifficulty(int h, int n) {
  ChoiceQtRecord r;
  if (!readRecord(h, n, &r)) return -1;
  library(h)->buffer = r;
  return r.difficulty;
}

int vcChoiceQtFile_SetDifficulty(int h, int n, int value) {
  if (library(h) == nullptr) return -1;
  int first = n, last = n;
  // n = -1 means every record. In an empty library last is -1, the loop never runs and the result
  // is 0.
  if (n == -1) {
    first = 0;
    last = recordCount(h) - 1;
  }
  int result = 0;
  for (int i = first; i <= last; ++i) {
    ChoiceQtRecord r;
    // A missing record stops the loop with -1, but the records written before it keep their new
    // difficulty.
    if (!readRecord(h, i, &r)) return -1;
    r.difficulty = value;
    library(h)->buffer = r;
    result = writeRecord(h, i, r) ? 1 : -2;
  }
  return result;
}

int vcReadAllQtIdx(const char* path, QtIdxEntry* out, int capacity) {
  std::string bytes;
  // Reading is limited to capacity entries' worth of bytes, and never more than kMaxIndexBytes. A
  // negative capacity counts as zero.
  const uint64_t limit = static_cast<uint64_t>(std::max(capacity, 0)) * sizeof(QtIdxEntry);
  if (!pellacor::readWholeFile(path, &bytes, std::min(limit, kMaxIndexBytes))) return -1;
  // The count rounds up. For example, a 25-byte file gives three entries, the third holding one
  // real byte.
  size_t entries = (bytes.size() + sizeof(QtIdxEntry) - 1) / sizeof(QtIdxEntry);
  if (entries > static_cast<size_t>(std::max(capacity, 0)) || (entries > 0 && out == nullptr)) return -1;
  bytes.resize(entries * sizeof(QtIdxEntry), '\0');  // a trailing partial entry is zero-padded
  if (entries > 0) std::memcpy(out, bytes.data(), bytes.size());
  return static_cast<int>(entries);
}

}  // extern "C"
