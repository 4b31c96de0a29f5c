// Line-oriented text files read and written through a caller-owned TextFileHandle.
#include <cstdio>
#include <cstring>
#include <string>

#include "corvalis2013.h"
#include "gbk.h"

namespace {

// The opaque stream behind TextFileHandle::stream. Text mode ("r", "w" without "b") keeps the
// line-end translation that mode promises: CR LF reads as LF, LF writes as CR LF.
struct Stream {
  // Closed, together with the Stream being deleted, by vcCloseFileForVb.
  FILE* file;
  bool textMode;
};

Stream* streamOf(TextFileHandle* h) { return h ? static_cast<Stream*>(h->stream) : nullptr; }

bool isTextMode(const char* mode) { return std::strchr(mode, 'b') == nullptr; }

int writeText(TextFileHandle* h, const char* text, bool addLineEnd) {
  Stream* s = streamOf(h);
  if (s == nullptr || text == nullptr) return -1;
  std::string out;
  if (s->textMode) {
    for (const char* p = text; *p; ++p) {
      // In text mode each LF becomes CR LF, which vcReadFileForVb turns back into LF.
      if (*p == '\n') out += '\r';
      out += *p;
    }
  } else {
    out = text;
  }
  // The line end of vcWriteFileForVbALine is CR LF in both modes, and the return counts the bytes
  // after this expansion.
  if (addLineEnd) out += "\r\n";
  if (std::fwrite(out.data(), 1, out.size(), s->file) != out.size()) return -1;
  return static_cast<int>(out.size());
}

}  // namespace

extern "C" {

int Ltrim(char* s) {
  if (s == nullptr) return 0;
  size_t start = std::strspn(s, " \t");
  size_t len = std::strlen(s + start);
  // Returns the length after trimming; the move includes the terminating zero.
  if (start > 0) std::memmove(s, s + start, len + 1);
  return static_cast<int>(len);
}

int StrongRtrim(char* s) {
  if (s == nullptr) return 0;
  size_t len = std::strlen(s);
  while (len > 0 && std::strchr(" \t\r\n", s[len - 1]) != nullptr) --len;
  s[len] = '\0';
  return static_cast<int>(len);
}

int vcOpenFileForVb(TextFileHandle* h, const char* path, const char* mode) {
  if (h == nullptr) return -1;
  h->stream = nullptr;
  h->name[0] = '\0';
  // The name is recorded even when the open then fails; stream stays null then, so later calls on
  // the handle return -1.
  if (path != nullptr) {
    std::strncpy(h->name, path, sizeof h->name - 1);
    h->name[sizeof h->name - 1] = '\0';
  }
  if (mode == nullptr) return -1;
  FILE* f = pellacor::openFile(path, mode);
  if (f == nullptr) return -1;
  h->stream = new Stream{f, isTextMode(mode)};
  return 1;
}

int vcCloseFileForVb(TextFileHandle* h) {
  Stream* s = streamOf(h);
  if (s == nullptr) return -1;
  int r = std::fclose(s->file);
  delete s;
  h->stream = nullptr;
  return r == 0 ? 0 : -1;
}

int vcWriteFileForVb(TextFileHandle* h, const char* text) { return writeText(h, text, false); }

int vcWriteFileForVbALine(TextFileHandle* h, const char* text) { return writeText(h, text, true); }

int vcReadFileForVb(TextFileHandle* h, char* buf, int capacity, int trimLeft, int trimRight) {
  Stream* s = streamOf(h);
  // A capacity below 2 could never make progress and would loop its caller for ever.
  if (s == nullptr || buf == nullptr || capacity < 2) return -1;
  int n = 0;
  bool any = false;
  // At most capacity - 1 bytes, leaving room for the zero, stopping after a newline, which is
  // kept; with capacity 2 each call yields one byte.
  while (n < capacity - 1) {
    int c = std::fgetc(s->file);
    if (c == EOF) break;
    any = true;
    // CR followed by LF reads as one LF; a CR followed by another byte is kept and that byte
    // pushed back, and a CR at end of file is kept too.
    if (s->textMode && c == '\r') {
      int next = std::fgetc(s->file);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, s->file);
      }
    }
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  // -1 only when nothing was read at all; trimming afterwards can still leave an empty line of
  // length 0.
  if (!any) return -1;
  buf[n] = '\0';
  if (trimLeft) Ltrim(buf);
  if (trimRight) StrongRtrim(buf);
  return static_cast<int>(std::strlen(buf));
}

}  // extern "C"
