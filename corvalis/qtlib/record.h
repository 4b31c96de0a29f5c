// The question record and the open-library slot table that every question operation shares.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace corvalis {

constexpr int kRecordSize = 1532;
constexpr int kStemSize = 511;   // 510 bytes of text at most, then the terminator
constexpr int kChoiceSlot = 96;  // 95 bytes of text at most per choice
constexpr int kMaxChoices = 5;
constexpr int kCommentSize = 508;  // the terminator is the commentEnd byte after it
constexpr int kSlots = 10;         // slot 0 is never used: handles are 1..9
constexpr uint32_t kTypicalBit = 0x80000000u;

// Largest files that make sense, so a damaged or foreign huge file is refused without reading it.
constexpr uint64_t kMaxQuestions = 200000;  // far beyond any real library (about 300 MB of records)
constexpr uint64_t kMaxLibraryBytes = kMaxQuestions * kRecordSize;
constexpr uint64_t kMaxIndexBytes = kMaxQuestions * 12;  // one 12-byte index entry per question
constexpr uint64_t kMaxTextBytes = 64u << 20;            // a question text file or word list; far above any real one

#pragma pack(push, 1)
struct ChoiceQtRecord {
  char stem[kStemSize];
  char stemEnd;
  char choices[kMaxChoices][kChoiceSlot];
  char comment[kCommentSize];
  char commentEnd;
  char pad[3];
  int32_t answer;
  int32_t difficulty;
  int32_t choiceCount;
  int32_t qtClass;
  int32_t grammarCode;
  char reserved[8];
};
#pragma pack(pop)
static_assert(sizeof(ChoiceQtRecord) == kRecordSize);
static_assert(offsetof(ChoiceQtRecord, choices) == 512);
static_assert(offsetof(ChoiceQtRecord, comment) == 992);
static_assert(offsetof(ChoiceQtRecord, answer) == 1504);
static_assert(offsetof(ChoiceQtRecord, grammarCode) == 1520);

constexpr size_t kRecordTableSize = 52;  // length of the record scramble table

// XORs bytes that lie at absolute file offset `offset` with the record scramble table.
// Scrambling and unscrambling are the same operation.
void scrambleAt(void* bytes, size_t length, uint64_t offset);

// Number of choices a record really uses: its choiceCount kept within 0..5.
inline int usedChoices(int32_t choiceCount) { return std::clamp(choiceCount, 0, kMaxChoices); }
inline int usedChoices(const ChoiceQtRecord& r) { return usedChoices(r.choiceCount); }

// Bounded copies out of fixed fields: never read past the field, even without a terminator.
std::string fieldText(const char* field, size_t size);
std::string choiceText(const ChoiceQtRecord& r, int k);

struct ChoiceQtFile {
  std::string name;
  FILE* stream = nullptr;
  bool scrambled = false;
  ChoiceQtRecord buffer{};  // the last question read through this handle
};

// The open library of a handle, or null for a handle that is not open (or whose stream is gone).
ChoiceQtFile* library(int h);

int recordCount(int h);
// Reads question n (whole records only) and unscrambles it. False when it does not exist.
bool readRecord(int h, int n, ChoiceQtRecord* out);
// Every whole record of a library, read in one go. The memory is not zero-filled first: a large
// library is 15 MB and more, and every byte of it is read over.
struct AllRecords {
  std::unique_ptr<ChoiceQtRecord[]> records;
  size_t count = 0;
  const ChoiceQtRecord& operator[](size_t n) const { return records[n]; }
  size_t size() const { return count; }
};
// As stored: still scrambled in a scrambled library.
AllRecords readAllStored(int h);
// Unscrambled.
AllRecords readAllRecords(int h);
// Every whole record of a library mapped read-only as stored, for passes that look at a few bytes
// of each record: nothing is copied, and pages of the file are read as they are touched. Empty
// when the library is not open or the system will not map it. (Another program cutting the file
// short while it is mapped would end this one; libraries are only written through this engine.)
class MappedRecords {
 public:
  explicit MappedRecords(int h);
  ~MappedRecords();
  MappedRecords(const MappedRecords&) = delete;
  MappedRecords& operator=(const MappedRecords&) = delete;

  bool mapped() const { return base_ != nullptr; }
  size_t size() const { return count_; }
  // Record n as stored: kRecordSize bytes.
  const unsigned char* operator[](size_t n) const { return base_ + n * kRecordSize; }

 private:
  const unsigned char* base_ = nullptr;
  size_t count_ = 0;
};

// Scrambles a copy for position n and writes it. False when the write fails.
bool writeRecord(int h, int n, const ChoiceQtRecord& r);

// The import's result: duplicates * 65536 + stored, each clamped (0..32767, 0..65535).
int packedImportResult(int stored, int duplicates);

// The product mode the program set at start-up (5 grammar, 6 vocabulary exam).
int productMode();

}  // namespace corvalis
