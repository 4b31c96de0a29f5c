/*
 * Converts between GBK and UTF-8 with iconv and opens files whose names arrive in GBK. Pure ASCII
 * passes through unconverted, and any invalid or incomplete input fails the whole conversion, so
 * fsPath and openFile refuse a bad name instead of opening it.
 */
#include "gbk.h"

#include <iconv.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

namespace pellacor {
namespace {

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Output is built chunk by chunk: on E2BIG the bytes produced so far are kept and the same buffer
// is refilled; any other error, such as a lead byte cut off at the end, gives nullopt.
std::optional<std::string> convert(const char* to, const char* from, std::string_view in) {
  if (isAscii(in)) return std::string(in);
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  std::vector<char> chunk(4 * in.size() + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = chunk.data();
    size_t dstLeft = chunk.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(chunk.data(), chunk.size() - dstLeft);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> gbkToUtf8(std::string_view gbk) { return convert("UTF-8", "GBK", gbk); }

std::optional<std::string> utf8ToGbk(std::string_view utf8) { return convert("GBK", "UTF-8", utf8); }

std::optional<std::string> fsPath(const char* gbkPath) {
  if (gbkPath == nullptr || *gbkPath == '\0') return std::nullopt;
  return gbkToUtf8(gbkPath);
}

FILE* openFile(const char* gbkPath, const char* mode) {
  if (mode == nullptr) return nullptr;
  auto path = fsPath(gbkPath);
  if (!path) return nullptr;
  FILE* f = std::fopen(path->c_str(), mode);
  if (f == nullptr) return nullptr;
  struct stat st {};
  // fopen can succeed on a folder, so fstat checks the opened file and closes it when it is one.
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

}  // namespace pellacor
