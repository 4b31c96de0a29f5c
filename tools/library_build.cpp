#include "library.h"

#include "corvalis2013.h"
#include "documents.h"
#include "gbk.h"
#include "qtlib/record.h"
#include "qtlib/text_validation.h"
#include "source_text.h"

#include <cstring>
#include <filesystem>
#include <regex>

namespace pellacor::data {

namespace {

// A folder of scratch files removed on every way out.
class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/pellacor-data-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) throw SourceError("/tmp", 0, "cannot create a scratch folder");
    path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The validator leaves the last question of a file unchecked and the importer drops a question
// without an answer. A known-good question after the source makes the validator check the last
// real one; it is removed from the records again.
constexpr const char* kSentinel = "\r\n0. sentinel\r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\n#A\r\n";

// The validator's fault at its line, its message and question on one line of text.
[[noreturn]] void reportInvalid(const std::string& source, const corvalis::TextValidation& fault, int sourceLines) {
  const std::string message = gbkToUtf8(fault.message + fault.question).value_or("the import refuses this file");
  throw SourceError(source, std::min(fault.line, sourceLines), std::regex_replace(message, std::regex("[\r\n]+"), " "));
}

}  // namespace

int buildLibrary(const std::string& sourcePath, const std::string& datPath, const std::string& idxPath) {
  std::string utf8 = readFile(sourcePath);
  const int sourceLines =
      static_cast<int>(std::count(utf8.begin(), utf8.end(), '\n')) + (utf8.empty() || utf8.back() == '\n' ? 0 : 1);
  ScratchDir scratch;
  const std::string text = scratch.file("questions.txt");
  const std::string book = scratch.file("questions.imp");
  const std::string gbkText = gbkOfFile(utf8, sourcePath) + kSentinel;
  writeFile(text, gbkText);

  const corvalis::TextValidation checked = corvalis::validateQuestionText(gbkText, false);
  if (checked.fault != corvalis::TextFault::None) reportInvalid(sourcePath, checked, sourceLines);
  const int answers = checked.answers;
  int stored = vcChoiceQtFile_AddQtTextFile(book.c_str(), text.c_str(), 1, "", nullptr);
  if (stored < 0) throw SourceError(sourcePath, 0, "the import could not read it");

  std::string records = readFile(book);
  const size_t count = records.size() / corvalis::kRecordSize;
  if (count == 0 || static_cast<int>(count) != answers)
    throw SourceError(sourcePath, 0,
                      "the import stored " + std::to_string(count - 1) + " questions of " +
                          std::to_string(answers - 1) + " answered");
  // An unclosed "CMT /*" block swallows everything after it, the sentinel included.
  corvalis::ChoiceQtRecord last;
  std::memcpy(&last, records.data() + (count - 1) * corvalis::kRecordSize, sizeof last);
  if (corvalis::fieldText(last.stem, corvalis::kStemSize - 1) != "sentinel")
    throw SourceError(sourcePath, sourceLines, "the file ends inside a \"CMT /*\" block without its \"*/\" line");
  records.resize((count - 1) * corvalis::kRecordSize);  // without the sentinel

  std::string idx;
  for (size_t n = 0; n + 1 < count; ++n) {
    corvalis::ChoiceQtRecord r;
    std::memcpy(&r, records.data() + n * corvalis::kRecordSize, sizeof r);
    const QtIdxEntry entry{0, r.qtClass, r.grammarCode};
    idx.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  }
  corvalis::scrambleAt(records.data(), records.size(), 0);
  writeFile(datPath, records);
  writeFile(idxPath, idx);
  return static_cast<int>(count - 1);
}

}  // namespace pellacor::data
