// Grammar documents and start pages (scrambled GBK HTML) and plain GBK text files.
#pragma once

#include <string>

namespace pellacor::data {

// The program reads a document into a buffer of 1,000,000 bytes, terminator included.
constexpr size_t kMaxDocumentBytes = 999'999;

// UTF-8 HTML -> GBK, scrambled. Line ends and content stay as they are.
void packDocument(const std::string& plainPath, const std::string& outPath);

// Scrambled GBK -> plain UTF-8.
void unpackDocument(const std::string& scrambledPath, const std::string& outPath);

// UTF-8 text -> GBK with CR LF line ends (texts the program reads line by line).
void convertText(const std::string& sourcePath, const std::string& outPath);

// UTF-8 bytes -> GBK; a fault names the file and the line that holds it.
std::string gbkOfFile(const std::string& utf8, const std::string& path);

}  // namespace pellacor::data
