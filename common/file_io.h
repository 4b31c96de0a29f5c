// Whole-file reads, and replacing a file so that a crash at any moment leaves either the old
// or the new file whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pellacor {

// Reads a whole file named by a GBK path, refusing one larger than maxBytes without reading it.
// False when it cannot be opened or is too large.
bool readWholeFile(const char* gbkPath, std::string* out, uint64_t maxBytes);

// The same for a file-system (UTF-8) path.
bool readWholeFileAt(const std::string& path, std::string* out, uint64_t maxBytes);

// Writes bytes to a temporary file beside path, syncs it, renames it over path and syncs the
// folder so the new name survives a power cut. Returns false (and leaves path as it was) when any
// step fails.
bool replaceFileAtomically(const std::string& path, std::string_view bytes);

// Creates a temporary file beside path for the caller to fill; returns its name, or empty.
// Temporaries of earlier saves of path that were interrupted are removed first.
// The caller commits it with commitTemporary or throws it away with discardTemporary.
std::string createTemporaryBeside(const std::string& path, int* fd);
bool commitTemporary(int fd, const std::string& tmp, const std::string& path);
void discardTemporary(int fd, const std::string& tmp);

// Removes temporaries left beside path by interrupted saves ("<name>.tmp-XXXXXX" older than a
// minute, so a save running in another process right now keeps its own).
void removeStaleTemporaries(const std::string& path);

// fsync of the folder that holds path, so a rename into it is durable.
bool syncFolderOf(const std::string& path);

}  // namespace pellacor
