#include "words/variant_table.h"

#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "gbk.h"
#include "words/keystream.h"
#include "words/text_ids.h"

namespace corvalis {

namespace {

using OpenFile = std::unique_ptr<FILE, int (*)(FILE*)>;

OpenFile openTable(const char* gbkPath) {
  return OpenFile(gbkPath != nullptr ? pellacor::openFile(gbkPath, "rb") : nullptr, std::fclose);
}

}  // namespace

VariantEntries VariantEntries::read(const char* gbkPath) {
  const OpenFile f = openTable(gbkPath);
  struct stat st;
  if (f == nullptr || fstat(fileno(f.get()), &st) != 0) return {};
  return read(f.get(), static_cast<uint64_t>(st.st_size));
}

VariantEntries VariantEntries::read(FILE* f, uint64_t fileSize) {
  VariantEntries entries;
  // A file far larger than any variant table is refused unread.
  if (fileSize > uint64_t{kVariantMaxEntries} * kVariantEntrySize) return entries;
  // A trailing piece is no entry; a file that shrank since is read as far as it goes.
  const size_t size = static_cast<size_t>(fileSize) / kVariantEntrySize * kVariantEntrySize;
  // Sixteen spare bytes after the last base, so that every form and base may be hashed whole words
  // at a time (TextIds::keyOfPadded).
  entries.text_ = std::make_unique_for_overwrite<char[]>(size + 16);
  const size_t count = std::fread(entries.text_.get(), kVariantEntrySize, size / kVariantEntrySize, f);
  std::memset(entries.text_.get() + count * kVariantEntrySize, 0, 16);
  entries.forms_.reserve(count);
  entries.baseLength_.resize(count);
  const Keystream key(true);
  auto unscramble = [&key](char* field, size_t at) {
    const auto* stored = reinterpret_cast<const unsigned char*>(field);
    return key.text(stored, kVariantFieldSize, kVariantFieldSize, at, field);
  };
  for (size_t i = 0; i < count; ++i) {
    const size_t at = i * kVariantEntrySize;
    char* form = entries.text_.get() + at;
    entries.forms_.emplace_back(form, unscramble(form, at));
    entries.baseLength_[i] = static_cast<uint8_t>(unscramble(form + kVariantFieldSize, at + kVariantFieldSize));
  }
  return entries;
}

namespace {

// What tells a file's versions apart. Every change to a file sets its change time from the clock,
// and no program can set that time back.
struct FileVersion {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified, changed;

  static FileVersion of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }
  bool operator==(const FileVersion& o) const {
    auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return device == o.device && inode == o.inode && size == o.size && same(modified, o.modified) &&
           same(changed, o.changed);
  }
};

int64_t nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

// The last table read, with the version of its file. Counts may run on several threads.
struct SharedEntries {
  std::mutex lock;
  FileVersion version{};
  std::shared_ptr<const VariantEntries> entries;
};
SharedEntries g_shared;

}  // namespace

std::shared_ptr<const VariantEntries> VariantEntries::shared(const char* gbkPath) {
  const OpenFile f = openTable(gbkPath);
  struct stat st;
  if (f == nullptr || fstat(fileno(f.get()), &st) != 0) return std::make_shared<const VariantEntries>();
  const FileVersion version = FileVersion::of(st);
  {
    const std::lock_guard<std::mutex> hold(g_shared.lock);
    if (g_shared.entries != nullptr && g_shared.version == version) return g_shared.entries;
  }
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  auto entries = std::make_shared<const VariantEntries>(read(f.get(), static_cast<uint64_t>(st.st_size)));
  if (nanoseconds(version.changed) + kVariantSettleNs <= nanoseconds(now)) {
    const std::lock_guard<std::mutex> hold(g_shared.lock);
    g_shared.version = version;
    g_shared.entries = entries;
  }
  return entries;
}

VariantTable VariantTable::load(const char* gbkPath) {
  VariantTable table;
  table.entries_ = VariantEntries::read(gbkPath);
  const size_t entries = table.entries_.size();
  size_t slots = 64;
  while (slots < entries * 2) slots <<= 1;
  table.slots_.assign(slots, Slot{0, kNoId});
  table.forms_.reserve(entries);
  table.bases_.reserve(entries);
  for (size_t i = 0; i < entries; ++i) {
    const std::string_view form = table.entries_.form(i);
    const uint32_t hash = TextIds::keyOfPadded(form).hash;
    Slot& slot = table.slots_[table.probe(form, hash)];
    if (slot.id != kNoId) continue;  // a form seen before keeps its first base
    slot = {hash, static_cast<uint32_t>(table.forms_.size())};
    table.forms_.push_back(form);
    table.bases_.push_back(table.entries_.base(i));
  }
  return table;
}

size_t VariantTable::probe(std::string_view form, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].id != kNoId && !(slots_[i].hash == hash && forms_[slots_[i].id] == form)) i = (i + 1) & mask;
  return i;
}

const std::string_view* VariantTable::baseOf(std::string_view form) const {
  if (slots_.empty()) return nullptr;
  const Slot& slot = slots_[probe(form, TextIds::keyOf(form).hash)];
  return slot.id == kNoId ? nullptr : &bases_[slot.id];
}

}  // namespace corvalis
