// Library comments inside records, and the learner's comment file of fixed 512-byte slots.
#include <cstring>
#include <string>

#include "corvalis2013.h"
#include "file_io.h"
#include "gbk.h"
#include "qtlib/record.h"

namespace {

// Each learner note occupies one fixed 512-byte slot, so note n starts at byte n * 512.
constexpr long kNoteSlot = 512;
// A note keeps at most 510 bytes of text, so with its terminator it never fills the whole slot.
constexpr size_t kNoteText = 510;

// Only the low 24 bits of n, taken as unsigned, choose the slot. For example, n = 3 gives offset
// 1536.
long noteOffset(int n) { return kNoteSlot * static_cast<long>(static_cast<uint32_t>(n) & 0xFFFFFFu); }

}  // namespace

using namespace corvalis;

extern "C" {

// The comment field holds at most 508 bytes, so with its terminator it fits the 509-byte buffer.
// The record also becomes the handle's last-read question.
int vcChoiceQtFile_GetComment(int h, int n, char* out509, int) {
  ChoiceQtRecord r;
  if (out509 == nullptr || !readRecord(h, n, &r)) return -1;
  library(h)->buffer = r;
  std::string comment = fieldText(r.comment, kCommentSize);
  std::memcpy(out509, comment.c_str(), comment.size() + 1);
  return 1;
}

int vcChoiceQtFile_SetComment(int h, int n, const char* text) {
  ChoiceQtRecord r;
  if (!readRecord(h, n, &r)) return -1;
  // The whole field is cleared first, so a shorter new comment leaves no tail of the old one.
  std::memset(r.comment, 0, kCommentSize);
  if (text != nullptr) std::memcpy(r.comment, text, strnlen(text, kCommentSize));
  r.commentEnd = 0;
  library(h)->buffer = r;
  return writeRecord(h, n, r) ? 1 : -2;
}

int vcCreateBlankUserCommentFile(const char* path, int slots) {
  auto fs = pellacor::fsPath(path);
  if (!fs) return -1;
  // A zero or negative slot count produces an empty file.
  std::string zeros(static_cast<size_t>(slots > 0 ? slots : 0) * kNoteSlot, '\0');
  return pellacor::replaceFileAtomically(*fs, zeros) ? 1 : -1;
}

int vcWriteUserComment(const char* path, int n, const char* text) {
  // Opening with "r+b" needs the file to exist already. A slot past the end extends the file when
  // it is written.
  FILE* f = pellacor::openFile(path, "r+b");
  if (f == nullptr) return -1;
  std::string note = text ? std::string(text, strnlen(text, kNoteText)) : std::string();
  note.push_back('\0');
  bool ok = std::fseek(f, noteOffset(n), SEEK_SET) == 0 && std::fwrite(note.data(), 1, note.size(), f) == note.size();
  ok = std::fclose(f) == 0 && ok;
  return ok ? 1 : -1;
}

int vcGetUserComment(const char* path, int n, char* out512) {
  FILE* f = pellacor::openFile(path, "rb");
  if (f == nullptr || out512 == nullptr) {
    if (f) std::fclose(f);
    return -1;
  }
  char slot[kNoteSlot];
  size_t got = std::fseek(f, noteOffset(n), SEEK_SET) == 0 ? std::fread(slot, 1, sizeof slot, f) : 0;
  std::fclose(f);
  if (got == 0) return 0;  // beyond the end of the file: no note, buffer unchanged
  std::memcpy(out512, slot, got);
  // The first byte of the slot is returned, so an empty note gives 0. A slot cut short by the end
  // of the file copies only the bytes that exist.
  return static_cast<unsigned char>(out512[0]);
}

}  // extern "C"
