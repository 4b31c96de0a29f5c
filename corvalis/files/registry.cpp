// Named values addressed by root, key path and value name, kept in a small file store in the
// user's configuration folder. Key paths and value names compare without regard to ASCII case.
//
// Store format, one line each, every text field hex-encoded so any GBK byte survives:
//   K <root> <key>                       a key that exists (possibly without values)
//   V <root> <key> <name> <type> <data>  a value; type 1 = string (data with its zero), 4 = 32-bit integer
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "corvalis2013.h"
#include "file_io.h"

namespace {

constexpr uint32_t kCurrentUser = 0x80000001u;
constexpr uint32_t kLocalMachine = 0x80000002u;
constexpr int kTypeString = 1;
constexpr int kTypeInt = 4;

struct Value {
  int type = 0;
  std::string data;
};

using KeyId = std::pair<uint32_t, std::string>;  // root, folded key path
using ValueId = std::pair<KeyId, std::string>;   // key, folded value name

struct Store {
  std::set<KeyId> keys;
  std::map<ValueId, Value> values;
};

std::string fold(const char* s) {
  std::string r = s ? s : "";
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // "a\b\" and "a\b" name the same key.
  while (!r.empty() && r.back() == '\\') r.pop_back();
  return r;
}

std::string hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string r = "x";  // keeps empty fields visible to the line parser
  for (unsigned char c : s) {
    r += digits[c >> 4];
    r += digits[c & 15];
  }
  return r;
}

bool unhex(const std::string& h, std::string* out) {
  if (h.empty() || h[0] != 'x' || (h.size() - 1) % 2 != 0) return false;
  out->clear();
  for (size_t i = 1; i < h.size(); i += 2) {
    char* end = nullptr;
    std::string byte = h.substr(i, 2);
    long v = std::strtol(byte.c_str(), &end, 16);
    if (*end != '\0') return false;
    out->push_back(static_cast<char>(v));
  }
  return true;
}

std::string storeDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg == '/') return std::string(xdg) + "/pellacor";
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  return std::string(home) + "/.config/pellacor";
}

std::string storePath() {
  std::string dir = storeDir();
  return dir.empty() ? std::string() : dir + "/registry.txt";
}

constexpr uint64_t kMaxStoreBytes = 16u << 20;  // settings only; a larger file is no store of ours

// A line that does not parse is skipped: a damaged store loses that value, never the rest.
// A store that exists but cannot be read (or is too large to be ours) gives false and an empty
// store, so a write never replaces what it could not read.
bool load(Store* out) {
  Store& st = *out;
  std::string bytes;
  const std::string path = storePath();
  if (path.empty()) return false;
  if (!pellacor::readWholeFileAt(path, &bytes, kMaxStoreBytes)) {
    struct stat info {};
    return stat(path.c_str(), &info) != 0 && errno == ENOENT;  // no store yet is an empty store
  }
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string tag, key, name, data;
    uint32_t root = 0;
    int type = 0;
    ls >> tag >> std::hex >> root >> key;
    std::string k;
    if (!ls || !unhex(key, &k)) continue;
    if (tag == "K") {
      st.keys.insert({root, k});
    } else if (tag == "V") {
      ls >> name >> std::dec >> type >> data;
      std::string n, d;
      if (!ls || !unhex(name, &n) || !unhex(data, &d)) continue;
      st.keys.insert({root, k});
      st.values[{{root, k}, n}] = Value{type, d};
    }
  }
  return true;
}

bool makeDirs(const std::string& dir) {
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos == dir.size() || dir[pos] == '/') {
      std::string part = dir.substr(0, pos);
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

// Every read-change-write of the store holds this lock, so two processes writing at once lose
// nothing. The store itself is replaced by rename, so the lock lives in a file of its own.
class StoreLock {
 public:
  StoreLock() {
    std::string dir = storeDir();
    if (dir.empty() || !makeDirs(dir)) return;
    fd_ = open((dir + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  int fd_ = -1;
};

bool save(const Store& st) {
  std::string dir = storeDir();
  if (dir.empty() || !makeDirs(dir)) return false;
  std::ostringstream out;
  for (const auto& k : st.keys) out << "K " << std::hex << k.first << ' ' << hex(k.second) << '\n';
  for (const auto& [id, v] : st.values)
    out << "V " << std::hex << id.first.first << ' ' << hex(id.first.second) << ' ' << hex(id.second) << ' ' << std::dec
        << v.type << ' ' << hex(v.data) << '\n';
  return pellacor::replaceFileAtomically(storePath(), out.str());
}

bool validRoot(uint32_t root) { return root == kCurrentUser || root == kLocalMachine; }

// Opens a key for full access, creating it when missing, as every reader and writer does first.
bool openOrCreate(Store& st, uint32_t root, const char* key) {
  if (!validRoot(root) || key == nullptr) return false;
  KeyId id{root, fold(key)};
  if (st.keys.count(id)) return true;
  st.keys.insert(id);
  return save(st);
}

const Value* find(const Store& st, uint32_t root, const char* key, const char* name) {
  auto it = st.values.find({{root, fold(key)}, fold(name)});
  return it == st.values.end() ? nullptr : &it->second;
}

int writeValue(uint32_t root, const char* key, const char* name, Value v) {
  StoreLock lock;
  Store st;
  if (!load(&st) || !validRoot(root) || key == nullptr) return -1;
  st.keys.insert({root, fold(key)});
  st.values[{{root, fold(key)}, fold(name)}] = std::move(v);
  return save(st) ? 0 : -1;
}

}  // namespace

extern "C" {

int vcGetKeyValueString(uint32_t root, const char* key, const char* name, char* out, int* size) {
  StoreLock lock;  // opening a missing key creates it
  Store st;
  if (!load(&st)) return -1;
  if (!openOrCreate(st, root, key) || out == nullptr || size == nullptr) return -1;
  const Value* v = find(st, root, key, name);
  if (v == nullptr || *size < 0 || v->data.size() > static_cast<size_t>(*size)) return -1;
  std::memcpy(out, v->data.data(), v->data.size());
  *size = static_cast<int>(v->data.size());
  out[*size] = '\0';
  return 0;
}

int vcGetKeyValueInt(uint32_t root, const char* key, const char* name, int32_t* out) {
  StoreLock lock;  // opening a missing key creates it
  Store st;
  if (!load(&st)) return -1;
  if (!openOrCreate(st, root, key) || out == nullptr) return -1;
  const Value* v = find(st, root, key, name);
  if (v == nullptr || v->data.size() > 4) return -1;
  std::memcpy(out, v->data.data(), v->data.size());
  return 0;
}

int vcWriteKeyValueString(uint32_t root, const char* key, const char* name, const char* text) {
  if (text == nullptr) return -1;
  return writeValue(root, key, name, Value{kTypeString, std::string(text, std::strlen(text) + 1)});
}

int vcWriteKeyValueInt(uint32_t root, const char* key, const char* name, int32_t value) {
  return writeValue(root, key, name, Value{kTypeInt, std::string(reinterpret_cast<const char*>(&value), 4)});
}

int vcDeleteKeyValue(uint32_t root, const char* key, const char* name) {
  if (!validRoot(root) || key == nullptr) return 0;
  StoreLock lock;
  Store st;
  if (load(&st) && st.values.erase({{root, fold(key)}, fold(name)}) > 0) save(st);
  return 0;
}

}  // extern "C"
