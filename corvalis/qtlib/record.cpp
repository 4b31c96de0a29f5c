/*
 * Reads and writes questions as fixed 1532-byte records placed at n * 1532 in a library's stream.
 * In a scrambled library each byte is XOR-ed with a 52-byte table chosen by its absolute file
 * offset, so any slice can be scrambled or unscrambled on its own once its offset is known.
 * readRecord and writeRecord seek the shared stream before every transfer. recordCount,
 * readAllStored and MappedRecords flush the stream first and then work through the file
 * descriptor, so pending writes are already in the file. readAllStored uses pread and leaves the
 * stream position alone. readAllRecords unscrambles its copy, while MappedRecords maps the file
 * without copying.
 */
#include "qtlib/record.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace corvalis {
namespace {

// Fixed for good: every shipped library is scrambled with exactly these bytes.
constexpr unsigned char kRecordTable[52] = {
    0x5a, 0x13, 0xc7, 0x2e, 0x91, 0x6b, 0xf4, 0x08, 0x3d, 0xa2, 0x57, 0xe9, 0x1c, 0x86, 0x4f, 0xb3, 0x20, 0xd8,
    0x65, 0x9e, 0x0b, 0x72, 0xcd, 0x39, 0xa6, 0x5f, 0xe1, 0x14, 0x8b, 0x43, 0xf7, 0x2a, 0x90, 0x6d, 0xb8, 0x07,
    0x5c, 0xe3, 0x31, 0x9a, 0x46, 0xdf, 0x18, 0x7b, 0xc2, 0x3e, 0xa9, 0x54, 0xed, 0x01, 0x8f, 0x66};
// The table's length must match the constant the header gives for it.
static_assert(sizeof kRecordTable == kRecordTableSize);

}  // namespace

void scrambleAt(void* bytes, size_t length, uint64_t offset) {
  // The table repeated many times over, so whole libraries are XOR-ed in long vectorisable runs.
  static const auto repeated = [] {
    // The table is repeated 64 times, 3328 bytes, so each run can start at any phase k without
    // wrapping.
    std::array<unsigned char, sizeof kRecordTable * 64> r{};
    for (size_t i = 0; i < r.size(); ++i) r[i] = kRecordTable[i % sizeof kRecordTable];
    return r;
  }();
  auto* p = static_cast<unsigned char*>(bytes);
  // The phase comes from the absolute offset. For example, offset 1532 starts at table byte 1532
  // mod 52 = 24.
  size_t k = static_cast<size_t>(offset % sizeof kRecordTable);
  while (length > 0) {
    // A run is capped at 3328 - 52 = 3276 bytes, so k + run never goes past the repeated array
    // even when k is 51.
    const size_t run = std::min(length, repeated.size() - sizeof kRecordTable);
    // Eight bytes at a time: the compiler will not vectorise a byte loop whose two arrays may overlap.
    size_t i = 0;
    for (; i + 8 <= run; i += 8) {
      uint64_t w, m;
      std::memcpy(&w, p + i, 8);
      std::memcpy(&m, repeated.data() + k + i, 8);
      w ^= m;
      std::memcpy(p + i, &w, 8);
    }
    for (; i < run; ++i) p[i] ^= repeated[k + i];
    // The next run continues the phase exactly where this one stopped.
    k = (k + run) % sizeof kRecordTable;
    p += run;
    length -= run;
  }
}

// strnlen stops at size, so a field with no terminator yields exactly size bytes.
std::string fieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Only 95 of a choice's 96 bytes count as text.
std::string choiceText(const ChoiceQtRecord& r, int k) { return fieldText(r.choices[k], kChoiceSlot - 1); }

int recordCount(int h) {
  ChoiceQtFile* lib = library(h);
  if (lib == nullptr) return 0;
  // fstat sees the file, not what the stream still holds in its buffer.
  std::fflush(lib->stream);
  struct stat st {};
  if (fstat(fileno(lib->stream), &st) != 0) return 0;
  // A trailing partial record is not counted. For example, a 3100-byte file holds 2 records. The
  // result is clamped to the int range.
  return static_cast<int>(std::min<long long>(st.st_size / kRecordSize, 0x7fffffff));
}

bool readRecord(int h, int n, ChoiceQtRecord* out) {
  ChoiceQtFile* lib = library(h);
  if (lib == nullptr || n < 0) return false;
  uint64_t offset = static_cast<uint64_t>(n) * kRecordSize;
  // The stream is repositioned on every call, because other operations move it too.
  if (fseeko(lib->stream, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  ChoiceQtRecord r;
  if (std::fread(&r, 1, kRecordSize, lib->stream) != static_cast<size_t>(kRecordSize)) return false;
  // Unscrambling uses the record's own file offset, which is the same offset writeRecord scrambled
  // it at.
  if (lib->scrambled) scrambleAt(&r, kRecordSize, offset);
  *out = r;
  return true;
}

AllRecords readAllStored(int h) {
  AllRecords all;
  ChoiceQtFile* lib = library(h);
  const size_t count = static_cast<size_t>(recordCount(h));
  if (lib == nullptr || count == 0) return all;
  all.records = std::make_unique_for_overwrite<ChoiceQtRecord[]>(count);
  const size_t bytes = count * kRecordSize;
  auto* p = reinterpret_cast<char*>(all.records.get());
  size_t got = 0;
  while (got < bytes) {
    // pread leaves the stream's position alone. The loop resumes after short reads and stops at
    // end of file or on error.
    ssize_t r = pread(fileno(lib->stream), p + got, bytes - got, static_cast<off_t>(got));
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  // If the file shrank after it was counted, only the whole records actually read are reported.
  all.count = got / kRecordSize;
  return all;
}

AllRecords readAllRecords(int h) {
  AllRecords all = readAllStored(h);
  // The records lie contiguously from the start of the file, so one call at offset 0 unscrambles
  // them all.
  if (all.count > 0 && library(h)->scrambled) scrambleAt(all.records.get(), all.count * kRecordSize, 0);
  return all;
}

MappedRecords::MappedRecords(int h) {
  ChoiceQtFile* lib = library(h);
  const size_t count = static_cast<size_t>(recordCount(h));  // flushes the stream first
  // An empty library is never mapped, so mapped() stays false.
  if (lib == nullptr || count == 0) return;
  // MAP_POPULATE reads the pages in up front, and MAP_PRIVATE with PROT_READ keeps the view
  // read-only.
  void* map = mmap(nullptr, count * kRecordSize, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fileno(lib->stream), 0);
  if (map == MAP_FAILED) return;
  base_ = static_cast<const unsigned char*>(map);
  count_ = count;
}

MappedRecords::~MappedRecords() {
  if (base_ != nullptr) munmap(const_cast<unsigned char*>(base_), count_ * kRecordSize);
}

bool writeRecord(int h, int n, const ChoiceQtRecord& r) {
  ChoiceQtFile* lib = library(h);
  if (lib == nullptr || n < 0) return false;
  uint64_t offset = static_cast<uint64_t>(n) * kRecordSize;
  // The caller's record stays unscrambled; only the copy is scrambled.
  ChoiceQtRecord copy = r;
  if (lib->scrambled) scrambleAt(&copy, kRecordSize, offset);
  if (fseeko(lib->stream, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  bool ok = std::fwrite(&copy, 1, kRecordSize, lib->stream) == static_cast<size_t>(kRecordSize);
  // The flush puts the record in the file at once, so a following fstat or mapping sees it.
  return std::fflush(lib->stream) == 0 && ok;
}

}  // namespace corvalis
