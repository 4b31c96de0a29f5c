/*
 * Reads whole files under a size limit, and replaces files by writing a temporary file beside them
 * and renaming it over the target. replaceFileAtomically drives the write: createTemporaryBeside
 * first deletes leftover temporaries older than a minute and creates "<target>.tmp-XXXXXX". The
 * bytes are written, then commitTemporary syncs, closes, renames and syncs the folder. On failure
 * the temporary is unlinked. Both readers go through readFromStream, which closes any stream it
 * receives.
 */
#include "file_io.h"

#include "gbk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

namespace pellacor {

namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempSuffix = 6;  // the XXXXXX of mkstemp
// Only temporaries whose modification time is more than 60 seconds old are treated as leftovers.
constexpr time_t kStaleAfterSeconds = 60;

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a" gives "/", "dir/a" gives "dir", and a bare name gives ".".
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads and closes f, refusing a file larger than maxBytes before reading it.
bool readFromStream(FILE* f, std::string* out, uint64_t maxBytes) {
  if (f == nullptr) return false;
  struct stat st {};
  // A file already over the limit is rejected from its size alone, before any byte is read.
  if (fstat(fileno(f), &st) != 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
    std::fclose(f);
    return false;
  }
  out->clear();
  out->reserve(static_cast<size_t>(st.st_size));
  char chunk[65536];
  size_t n;
  // A file that grows while it is read is still held to the limit.
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Hitting the limit also empties out, so a caller never sees a partial read.
    if (out->size() + n > maxBytes) {
      std::fclose(f);
      out->clear();
      return false;
    }
    out->append(chunk, n);
  }
  std::fclose(f);
  return true;
}

}  // namespace

bool readWholeFile(const char* gbkPath, std::string* out, uint64_t maxBytes) {
  return readFromStream(openFile(gbkPath, "rb"), out, maxBytes);
}

bool readWholeFileAt(const std::string& path, std::string* out, uint64_t maxBytes) {
  struct stat st {};
  // A directory is refused here, before it reaches fopen.
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return readFromStream(std::fopen(path.c_str(), "rb"), out, maxBytes);
}

void removeStaleTemporaries(const std::string& path) {
  const std::string folder = folderOf(path);
  // Only names in the target's own folder are matched. For "data/a.txt", the prefix is
  // "a.txt.tmp-".
  const std::string prefix =
      path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1) + std::string(kTempMark);
  DIR* d = opendir(folder.c_str());
  if (d == nullptr) return;
  const time_t now = std::time(nullptr);
  while (const dirent* e = readdir(d)) {
    std::string_view name(e->d_name);
    // The name must be the prefix plus exactly six characters, as in "a.txt.tmp-Ab12Cd".
    if (name.size() != prefix.size() + kTempSuffix || name.substr(0, prefix.size()) != prefix) continue;
    const std::string full = folder + "/" + std::string(name);
    struct stat st {};
    // lstat does not follow links, so only regular files are removed, and a temporary another
    // writer made in the last minute is left alone.
    if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleAfterSeconds)
      unlink(full.c_str());
  }
  closedir(d);
}

bool syncFolderOf(const std::string& path) {
  int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

std::string createTemporaryBeside(const std::string& path, int* fd) {
  removeStaleTemporaries(path);
  std::vector<char> name(path.begin(), path.end());
  for (char c : kTempMark) name.push_back(c);
  name.insert(name.end(), kTempSuffix, 'X');
  name.push_back('\0');
  *fd = mkstemp(name.data());
  if (*fd < 0) return {};
  // mkstemp makes 0600; a replaced file should get the usual permissions.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(*fd, 0666 & ~mask);
  return std::string(name.data());
}

bool commitTemporary(int fd, const std::string& tmp, const std::string& path) {
  // close is attempted even when fsync fails, and both must succeed before the rename is tried.
  bool ok = fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) {
    // The data is safe either way; a folder that cannot be synced only risks the old name.
    syncFolderOf(path);
    return true;
  }
  // Reached when sync, close or rename fails, so no temporary is left behind.
  unlink(tmp.c_str());
  return false;
}

void discardTemporary(int fd, const std::string& tmp) {
  close(fd);
  unlink(tmp.c_str());
}

bool replaceFileAtomically(const std::string& path, std::string_view bytes) {
  int fd = -1;
  std::string tmp = createTemporaryBeside(path, &fd);
  if (tmp.empty()) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    // An interrupted write is retried; any other error, or a write of zero bytes, abandons the
    // temporary.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      discardTemporary(fd, tmp);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return commitTemporary(fd, tmp, path);
}

}  // namespace pellacor
