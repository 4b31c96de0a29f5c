// Whole-file reads, and replacing a file so that a crash at any moment leaves either the old
// or the new file whole.
#pragma once

#include <string>
#include <string_view>

namespace pellacor {

// Reads a whole file named by a GBK path. False when it cannot be opened.
bool readWholeFile(const char* gbkPath, std::string* out);

// Writes bytes to a temporary file beside path, syncs it and renames it over path.
// Returns false (and leaves path as it was) when any step fails.
bool replaceFileAtomically(const std::string& path, std::string_view bytes);

// Creates a temporary file beside path for the caller to fill; returns its name, or empty.
// The caller commits it with commitTemporary or throws it away with discardTemporary.
std::string createTemporaryBeside(const std::string& path, int* fd);
bool commitTemporary(int fd, const std::string& tmp, const std::string& path);
void discardTemporary(int fd, const std::string& tmp);

}  // namespace pellacor
