#include "library.h"

#include "gbk.h"
#include "qtlib/record.h"
#include "source_text.h"

#include <algorithm>
#include <cstdio>

#include <cstring>
#include <vector>

namespace pellacor::data {

namespace {

using corvalis::ChoiceQtRecord;

// The import sets qtClass from a CLS letter and the difficulty in force at that moment:
// x (d-1)/3+1, c (d-1)/3+4, g (d-1)/3+7, k 10, d (d-1)/3+11. Returns the letter and a difficulty
// that give `qtClass`, or no letter when the format cannot express it.
std::pair<char, int> classLetter(int qtClass) {
  if (qtClass >= 1 && qtClass <= 3) return {'x', 3 * (qtClass - 1) + 1};
  if (qtClass >= 4 && qtClass <= 6) return {'c', 3 * (qtClass - 4) + 1};
  if (qtClass >= 7 && qtClass <= 9) return {'g', 3 * (qtClass - 7) + 1};
  if (qtClass == 10) return {'k', 1};
  if (qtClass >= 11 && qtClass <= 13) return {'d', 3 * (qtClass - 11) + 1};
  return {'\0', 0};
}

// A stem line loses its leading digits, blanks, "$", ")" and "." on import.
bool stemSurvivesImport(const std::string& stem) {
  return stem.empty() || std::strchr("0123456789 \t$).", stem[0]) == nullptr;
}

// A field cut by the import can end in half a character: that half is dropped, anything else
// that is not GBK becomes "?". The flag says whether the text came through whole.
std::pair<std::string, bool> gbkToUtf8Lenient(const std::string& gbk) {
  if (auto whole = gbkToUtf8(gbk)) return {*whole, true};
  std::string out;
  for (size_t i = 0; i < gbk.size(); ++i) {
    if (static_cast<unsigned char>(gbk[i]) < 0x80) {
      out += gbk[i];
      continue;
    }
    auto pair = i + 1 < gbk.size() ? gbkToUtf8(gbk.substr(i, 2)) : std::nullopt;
    if (pair) {
      out += *pair;
      ++i;
    } else if (i + 1 < gbk.size()) {
      out += '?';
    }
  }
  return {out, false};
}

}  // namespace

int dumpLibrary(const std::string& datPath, bool scrambled, std::ostream& out, std::ostream& warnings) {
  std::string bytes = readFile(datPath);
  const size_t count = bytes.size() / corvalis::kRecordSize;
  if (scrambled) corvalis::scrambleAt(bytes.data(), count * corvalis::kRecordSize, 0);
  for (size_t n = 0; n < count; ++n) {
    ChoiceQtRecord r;
    std::memcpy(&r, bytes.data() + n * corvalis::kRecordSize, sizeof r);
    const std::string label = "question " + std::to_string(n + 1) + ": ";
    auto text = [&](const std::string& gbk) {
      auto utf8 = gbkToUtf8Lenient(gbk);
      if (!utf8.second) warnings << datPath << ": " << label << "text that is not GBK was cut\n";
      return utf8.first;
    };
    std::string stem = corvalis::fieldText(r.stem, corvalis::kStemSize - 1);
    if (!stemSurvivesImport(stem))
      warnings << datPath << ": " << label << "the stem starts with a character that the import drops\n";
    out << n + 1 << ". " << text(stem) << "\n";
    for (int k = 0; k < corvalis::usedChoices(r); ++k)
      out << static_cast<char>('A' + k) << ". " << text(corvalis::choiceText(r, k)) << "\n";
    const uint32_t code = static_cast<uint32_t>(r.grammarCode);
    const uint32_t point = code & ~corvalis::kTypicalBit;
    if (point > 99999) warnings << datPath << ": " << label << "the grammar code has more than five digits\n";
    char kno[32];
    std::snprintf(kno, sizeof kno, "KNO%s %05u", (code & corvalis::kTypicalBit) ? "*" : "", point);
    out << kno << "\n";
    auto [letter, classDifficulty] = classLetter(r.qtClass);
    if (letter == '\0') {
      warnings << datPath << ": " << label << "class " << r.qtClass << " cannot be written in the import format\n";
      out << "DGR " << r.difficulty << "\n";
    } else {
      // CLS reads the difficulty in force, so it comes after a DGR that gives the class.
      out << "DGR " << classDifficulty << "\n";
      out << "CLS " << letter << "\n";
      if (classDifficulty != r.difficulty) out << "DGR " << r.difficulty << "\n";
    }
    std::string comment = corvalis::fieldText(r.comment, corvalis::kCommentSize);
    // Block lines come back with a line feed each, a "CMT-" line without one.
    const size_t lastBreak = comment.rfind('\n');
    const std::string block = lastBreak == std::string::npos ? "" : comment.substr(0, lastBreak + 1);
    const std::string tail = comment.substr(block.size());
    if (!block.empty()) out << "CMT /*\n" << text(block) << "*/\n";
    if (!tail.empty()) out << "CMT-" << text(tail) << "\n";
    if (r.answer < 0 || r.answer >= corvalis::usedChoices(r))
      warnings << datPath << ": " << label << "the answer is not one of the choices\n";
    out << "#" << static_cast<char>('A' + std::clamp(r.answer, 0, 4)) << "\n\n";
  }
  return static_cast<int>(count);
}

}  // namespace pellacor::data
