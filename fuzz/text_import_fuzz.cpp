// libFuzzer target: any bytes as a question text file through the validator (both layouts),
// the answers-apart converter and the importer with its duplicate check.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corvalis2013.h"

namespace {

const std::string& scratch() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/corvalis-fuzz-XXXXXX";
    return std::string(mkdtemp(tmpl));
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string txt = scratch() + "/q.txt", out = scratch() + "/c.txt", book = scratch() + "/b.imp",
                    report = scratch() + "/r.txt";
  FILE* f = std::fopen(txt.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  char msg[2000];
  char small[40];
  vcChoiceQtFile_IsValidQtTxtFile(txt.c_str(), msg, sizeof msg, 0);
  vcChoiceQtFile_IsValidQtTxtFile(txt.c_str(), msg, sizeof msg, 1);
  vcChoiceQtFile_IsValidQtTxtFile(txt.c_str(), small, sizeof small, 0);
  vcChoiceQtFile_ConvertQtAnswerFile(txt.c_str(), out.c_str(), small, sizeof small);
  vcChoiceQtFile_AddQtTextFile(book.c_str(), txt.c_str(), 1, "Mark", report.c_str());
  vcChoiceQtFile_AddQtTextFile(book.c_str(), txt.c_str(), 0, "", report.c_str());
  return 0;
}
