/*
 * Parses the two TAB-separated word sources into entries that remember their source line,
 * converting text to GBK and checking each field so a fault is reported at its line before any
 * file is written. forEachRecord supplies the shared loop: blank and '#' lines are skipped yet
 * still counted, and a wrong field count is rejected.
 */
#include "word_sources.h"

#include "source_text.h"
#include "words/dict_format.h"

namespace pellacor::data {

namespace {

// '#' counts only in the first column; a line of spaces is not skipped and fails the field count.
bool skipped(const std::string& line) { return line.empty() || line[0] == '#'; }

bool plainAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c >= 0x7f) return false;
  return true;
}

std::vector<std::string> splitBars(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= lets a trailing bar yield a final empty part: "a|" gives {"a", ""}, which writeVariants
  // then rejects as an empty form.
  while (start <= s.size()) {
    size_t bar = s.find('|', start);
    if (bar == std::string::npos) bar = s.size();
    parts.push_back(s.substr(start, bar - start));
    start = bar + 1;
  }
  return parts;
}

// Calls use(fields, line) for every line that is not skipped; a line with another number of
// TAB-separated fields is an error that says what was expected.
template <typename Use>
void forEachRecord(const std::string& path, size_t fieldCount, const char* expected, Use use) {
  std::vector<std::string> lines = readLines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    if (skipped(lines[i])) continue;
    std::vector<std::string> fields = splitTabs(lines[i]);
    if (fields.size() != fieldCount) throw SourceError(path, line, std::string("expected ") + expected);
    use(fields, line);
  }
}

}  // namespace

std::vector<DictSourceEntry> readDictionarySource(const std::string& path) {
  std::vector<DictSourceEntry> entries;
  forEachRecord(path, 3, "headword, phonetic and meaning separated by TABs", [&](const auto& f, int line) {
    DictSourceEntry e;
    e.line = line;
    e.headword = toGbk(f[0], path, line);
    // Measured after conversion, so the limit counts GBK bytes, two for each Chinese character.
    if (e.headword.empty() || e.headword.size() >= static_cast<size_t>(corvalis::kDictHeadwordSize))
      throw SourceError(path, line, "a headword must have 1 to 63 bytes");
    const std::string& ph = f[1];
    // The find check allows only the last ']', so "[a]b]" fails; the phonetic is kept unconverted
    // because it is plain ASCII.
    if (ph.size() < 2 || ph.front() != '[' || ph.back() != ']' || ph.find(']') != ph.size() - 1 || !plainAscii(ph))
      throw SourceError(path, line, "the phonetic must be ASCII in square brackets, like [2'b9nd2n]");
    e.phonetic = ph;
    std::string meaning;
    for (size_t k = 0; k < f[2].size(); ++k) {
      // A backslash followed by n becomes CR LF and the n is skipped; any other backslash is
      // copied as it is.
      if (f[2].compare(k, 2, "\\n") == 0) {
        meaning += "\r\n";
        ++k;
      } else {
        meaning += f[2][k];
      }
    }
    if (meaning.empty()) throw SourceError(path, line, "the meaning is empty");
    e.meaning = toGbk(meaning, path, line);
    entries.push_back(std::move(e));
  });
  return entries;
}

std::vector<VariantSourceEntry> readVariantSource(const std::string& path) {
  std::vector<VariantSourceEntry> entries;
  forEachRecord(path, 2, "a base word and its forms separated by a TAB", [&](const auto& f, int line) {
    VariantSourceEntry e;
    e.line = line;
    e.base = toGbk(f[0], path, line);
    // An empty forms field leaves forms empty rather than holding one empty form; the base length
    // is checked by writeVariants.
    if (!f[1].empty())
      for (const std::string& form : splitBars(toGbk(f[1], path, line))) e.forms.push_back(form);
    entries.push_back(std::move(e));
  });
  return entries;
}

}  // namespace pellacor::data
