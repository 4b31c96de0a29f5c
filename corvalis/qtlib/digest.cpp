// Adding questions to a learner's book, and removing questions from an imported library for good.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "corvalis2013.h"
#include "file_io.h"
#include "gbk.h"
#include "qtlib/record.h"

namespace corvalis {
void retireStream(int h);
}

using namespace corvalis;

extern "C" {

int vcChoiceQtFile_DigestQt(int h, int n, const char* book, int noWrite) {
  if (library(h) == nullptr) return -1;
  FILE* f = pellacor::openFile(book, "ab");
  if (f == nullptr) return -1;
  bool ok = true;
  if (!noWrite) {
    int32_t value = n;
    ok = std::fwrite(&value, 4, 1, f) == 1;
  }
  ok = std::fclose(f) == 0 && ok;
  return ok ? 1 : -1;
}

int vcChoiceQtFile_CloseAndDeleteQts(int h, int count, const int32_t* ascending) {
  ChoiceQtFile* lib = library(h);
  if (lib == nullptr) return -1;
  auto fs = pellacor::fsPath(lib->name.c_str());
  if (!fs) return -1;
  // The new library is written beside the old one and renamed over it: never a torn library.
  int fd = -1;
  std::string tmp = pellacor::createTemporaryBeside(*fs, &fd);
  if (tmp.empty()) return -1;

  const int total = recordCount(h);
  int i = 0;
  int kept = 0;
  bool ok = true;
  for (int j = 0; j < total && ok; ++j) {
    ChoiceQtRecord r;
    if (!readRecord(h, j, &r)) {
      ok = false;
      break;
    }
    if (ascending != nullptr && i < count && ascending[i] == j) {
      ++i;
      continue;
    }
    uint64_t offset = static_cast<uint64_t>(kept) * kRecordSize;
    if (lib->scrambled) scrambleAt(&r, kRecordSize, offset);
    ok = write(fd, &r, kRecordSize) == kRecordSize;
    ++kept;
  }
  if (!ok) {
    pellacor::discardTemporary(fd, tmp);
    return -1;
  }
  retireStream(h);
  return pellacor::commitTemporary(fd, tmp, *fs) ? 1 : -1;
}

}  // extern "C"
