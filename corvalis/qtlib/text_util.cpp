#include "qtlib/text_util.h"

#include "gbk.h"

namespace corvalis {

std::string gbk(std::string_view utf8) { return pellacor::utf8ToGbk(utf8).value_or(std::string(utf8)); }

std::string_view trimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return s.substr(i);
}

std::string_view trimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (isBlank(s[n - 1]) || s[n - 1] == '\r' || s[n - 1] == '\n')) --n;
  return s.substr(0, n);
}

void asciiLowerInPlace(std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (isGbkLead(c)) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      s[i] = static_cast<char>(c + ('a' - 'A'));
    }
  }
}

std::string withCrLf(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 16);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
    out += s[i];
  }
  return out;
}

int copyOut(std::string_view text, char* out, int capacity) {
  if (out == nullptr || capacity <= 0) return -1;
  if (text.size() >= static_cast<size_t>(capacity)) {
    out[0] = '\0';
    return -1;
  }
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return static_cast<int>(text.size());
}

}  // namespace corvalis
