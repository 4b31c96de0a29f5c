/*
 * Wraps file reading, atomic writing, line and TAB splitting and UTF-8/GBK conversion so that each
 * failure surfaces as a SourceError carrying the file and, where known, the 1-based line; the TSV
 * readers build on readLines and splitTabs and pass their line numbers on to toGbk.
 */
#include "source_text.h"

#include "file_io.h"
#include "gbk.h"

#include <fstream>
#include <iterator>

namespace pellacor::data {

namespace {

std::string where(const std::string& file, int line) { return line > 0 ? file + ":" + std::to_string(line) : file; }

}  // namespace

SourceError::SourceError(std::string file, int line, const std::string& message)
    : std::runtime_error(where(file, line) + ": " + message), file_(std::move(file)), line_(line) {}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(path, 0, "cannot be read");
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // Reaching end of file is normal here; only badbit marks a read that failed partway.
  if (in.bad()) throw SourceError(path, 0, "cannot be read");
  return bytes;
}

void writeFile(const std::string& path, std::string_view bytes) {
  if (!replaceFileAtomically(path, bytes)) throw SourceError(path, 0, "cannot be written");
}

std::vector<std::string> readLines(const std::string& path) {
  std::string text = readFile(path);
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::vector<std::string> lines;
  size_t start = 0;
  // An empty file gives no lines and a final LF adds no empty last line, so "a\r\nb\n" gives {"a",
  // "b"}.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Only one CR directly before the LF, or at the very end, is removed; a CR inside a line
    // stays.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string toGbk(std::string_view utf8, const std::string& file, int line) {
  auto gbk = utf8ToGbk(utf8);
  if (!gbk) throw SourceError(file, line, "not UTF-8, or holds a character that GBK cannot encode");
  return *gbk;
}

std::string toUtf8(std::string_view gbk, const std::string& file, int line) {
  auto utf8 = gbkToUtf8(gbk);
  if (!utf8) throw SourceError(file, line, "not valid GBK text");
  return *utf8;
}

std::vector<std::string> splitTabs(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    // Every TAB starts a new field, so "a\t\tb" gives {"a", "", "b"}, a trailing TAB gives a
    // trailing empty field and an empty line gives one empty field.
    size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace pellacor::data
