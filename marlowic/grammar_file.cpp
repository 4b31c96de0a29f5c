#include "grammar_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "file_io.h"
#include "gbk.h"
#include "marlowic2013.h"

namespace marlowic {
namespace {

// Fixed for good: every shipped document and every learner's marked copy uses these bytes.
constexpr unsigned char kDocTable[56] = {
    0xa3, 0x1f, 0x6c, 0xd2, 0x48, 0x95, 0x0e, 0xbb, 0x27, 0xf1, 0x5d, 0x82, 0x3a, 0xc9, 0x64, 0x17, 0xe8, 0x4b, 0x90,
    0x2d, 0xb6, 0x73, 0x0a, 0xdf, 0x51, 0x8c, 0x36, 0xfa, 0x1b, 0xa5, 0x6f, 0xc0, 0x42, 0x99, 0x2e, 0xd7, 0x05, 0x7e,
    0xb1, 0x58, 0xec, 0x23, 0x94, 0x4d, 0xf6, 0x0f, 0x87, 0x3c, 0xcb, 0x61, 0x12, 0xae, 0x79, 0xd5, 0x2b, 0x9f};

}  // namespace

void scrambleDocument(char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(bytes[i] ^ kDocTable[i % sizeof kDocTable]);
}

}  // namespace marlowic

extern "C" {

int vcInitGrammarIdx(const char* path, char* out, int capacity) {
  if (out == nullptr || capacity <= 0) return -1;
  std::string bytes;
  // A document that does not fit is no document: a cut copy, marked and saved, would lose its tail.
  // It is refused before it is read (and leaves an empty string, unlike a missing one).
  if (!pellacor::readWholeFile(path, &bytes, static_cast<uint64_t>(capacity - 1))) {
    FILE* f = pellacor::openFile(path, "rb");
    if (f != nullptr) {
      std::fclose(f);
      out[0] = '\0';
    }
    return -1;
  }
  marlowic::scrambleDocument(bytes.data(), bytes.size());
  std::memcpy(out, bytes.data(), bytes.size());
  out[bytes.size()] = '\0';
  return static_cast<int>(bytes.size());
}

int vcInitGrammarIdxEx(const char* path, const char* text) {
  auto fs = pellacor::fsPath(path);
  if (!fs) return -1;
  std::string bytes = text ? text : "";
  marlowic::scrambleDocument(bytes.data(), bytes.size());
  // Marked copies are the learner's work: replace the file whole or not at all.
  return pellacor::replaceFileAtomically(*fs, bytes) ? 1 : -1;
}

void vcMarlowicNop(void) {}

}  // extern "C"
