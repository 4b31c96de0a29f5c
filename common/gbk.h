// GBK is the code page of every string that crosses the libraries' C interface.
// File names on disk are UTF-8, so each path a library receives is converted here.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace pellacor {

// GBK bytes to UTF-8; nullopt when the bytes are not valid GBK.
std::optional<std::string> gbkToUtf8(std::string_view gbk);

// UTF-8 to GBK; nullopt when the text is not valid UTF-8 or holds characters GBK lacks.
std::optional<std::string> utf8ToGbk(std::string_view utf8);

// The file-system name of a GBK path. nullopt for a null or empty path and for one
// that GBK cannot express, so the caller fails cleanly instead of opening a mangled name.
std::optional<std::string> fsPath(const char* gbkPath);

// fopen on a GBK path. Refuses directories, which fopen would otherwise accept for reading.
FILE* openFile(const char* gbkPath, const char* mode);

}  // namespace pellacor
