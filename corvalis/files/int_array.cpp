// Integer-array files: raw little-endian 32-bit integers, no header.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "corvalis2013.h"
#include "file_io.h"
#include "gbk.h"

namespace {

long fileSize(const char* path) {
  FILE* f = pellacor::openFile(path, "rb");
  if (f == nullptr) return -1;
  struct stat st {};
  long size = fstat(fileno(f), &st) == 0 ? static_cast<long>(st.st_size) : -1;
  std::fclose(f);
  return size;
}

}  // namespace

extern "C" {

int vcWriteIntArrayToFile(const char* path, const int32_t* a, int count) {
  // A negative count or a missing array would truncate the learner's file for nothing.
  if (count < 0 || (a == nullptr && count > 0)) return 0;
  auto fs = pellacor::fsPath(path);
  if (!fs) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(a), static_cast<size_t>(count) * 4);
  pellacor::replaceFileAtomically(*fs, bytes);
  return 0;
}

int vcReadIntArrayFromFile(const char* path, int32_t* a, int count) {
  FILE* f = pellacor::openFile(path, "rb");
  if (f == nullptr) return 0;
  if (count > 0 && a != nullptr) {
    // Whole elements only: a trailing partial element is not part of the array.
    std::vector<int32_t> tmp(static_cast<size_t>(count));
    size_t got = std::fread(tmp.data(), 1, tmp.size() * 4, f) / 4;
    std::copy_n(tmp.begin(), got, a);
  }
  std::fclose(f);
  return 0;
}

int vcGetIntArrayFileElements(const char* path) {
  long size = fileSize(path);
  return size < 0 ? 0 : static_cast<int>(size / 4);
}

int vcGetFileLength(const char* path) {
  long size = fileSize(path);
  return size > 0x7fffffffL ? 0x7fffffff : static_cast<int>(size);
}

}  // extern "C"
