/*
 * Turns UTF-8 sources into the GBK files the program reads, and turns scrambled documents back.
 * gbkOfFile is the shared step: it drops a byte-order mark, refuses a zero byte and converts line
 * by line. packDocument adds the size limit and the scramble, unpackDocument undoes both, and
 * convertText first gives every line a CR LF end.
 */
#include "documents.h"

#include "grammar_file.h"
#include "source_text.h"

#include <algorithm>

namespace pellacor::data {

std::string gbkOfFile(const std::string& utf8, const std::string& path) {
  std::string_view text(utf8);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (size_t zero = text.find('\0'); zero != std::string_view::npos)
    throw SourceError(path, 1 + static_cast<int>(std::count(text.begin(), text.begin() + zero, '\n')),
                      "holds a zero byte");
  // Converting line by line keeps every line end and pins a fault to its line.
  std::string out;
  int line = 1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // Each piece includes its own '\n', so line ends are converted and kept with the line they
    // close.
    end = end == std::string_view::npos ? text.size() : end + 1;
    out += toGbk(text.substr(start, end - start), path, line);
    start = end;
    ++line;
  }
  return out;
}

void packDocument(const std::string& plainPath, const std::string& outPath) {
  std::string gbk = gbkOfFile(readFile(plainPath), plainPath);
  // The limit applies to the GBK bytes, after conversion, because those are what the program's
  // buffer holds.
  if (gbk.size() > kMaxDocumentBytes)
    throw SourceError(plainPath, 0, "is longer than the program's document buffer (999,999 bytes in GBK)");
  marlowic::scrambleDocument(gbk.data(), gbk.size());
  writeFile(outPath, gbk);
}

void unpackDocument(const std::string& scrambledPath, const std::string& outPath) {
  std::string bytes = readFile(scrambledPath);
  marlowic::scrambleDocument(bytes.data(), bytes.size());
  writeFile(outPath, toUtf8(bytes, scrambledPath, 0));
}

void convertText(const std::string& sourcePath, const std::string& outPath) {
  std::string text;
  // Every line, the last one included, gets "\r\n" before conversion.
  for (const std::string& line : readLines(sourcePath)) text += line + "\r\n";
  writeFile(outPath, gbkOfFile(text, sourcePath));
}

}  // namespace pellacor::data
