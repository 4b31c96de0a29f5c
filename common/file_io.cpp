#include "file_io.h"

#include "gbk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace pellacor {

bool readWholeFile(const char* gbkPath, std::string* out) {
  FILE* f = openFile(gbkPath, "rb");
  if (f == nullptr) return false;
  out->clear();
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out->append(chunk, n);
  std::fclose(f);
  return true;
}

std::string createTemporaryBeside(const std::string& path, int* fd) {
  std::vector<char> name(path.begin(), path.end());
  for (char c : std::string_view(".tmp-XXXXXX")) name.push_back(c);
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
  bool ok = fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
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
