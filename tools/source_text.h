// Reading the tool's UTF-8 sources and reporting faults in them by file and line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pellacor::data {

// A fault in an input file. line is 1-based, or 0 when the fault concerns the whole file.
class SourceError : public std::runtime_error {
 public:
  SourceError(std::string file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

// The whole file; a SourceError when it cannot be read.
std::string readFile(const std::string& path);

// Writes a file whole or not at all; a SourceError naming it when that fails.
void writeFile(const std::string& path, std::string_view bytes);

// The file's lines without their line ends (LF or CR LF). A UTF-8 byte-order mark is dropped.
std::vector<std::string> readLines(const std::string& path);

// UTF-8 text as GBK; a SourceError at (file, line) when a byte is not UTF-8 or GBK lacks a character.
std::string toGbk(std::string_view utf8, const std::string& file, int line);

// GBK text as UTF-8; a SourceError at (file, line) when the bytes are not GBK.
std::string toUtf8(std::string_view gbk, const std::string& file, int line);

// Splits at TAB.
std::vector<std::string> splitTabs(std::string_view line);

}  // namespace pellacor::data
