/*
 * Byte-level helpers for GBK-encoded text. Trimming, ASCII lowercasing and full-width punctuation
 * replacement step over two-byte characters. The rest parses numbers, converts line ends and
 * copies into fixed caller buffers.
 */
#include "qtlib/text_util.h"

#include <algorithm>

#include "gbk.h"

namespace corvalis {

// When the conversion yields no value, the UTF-8 bytes are returned unchanged.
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

void asciiLower(const char* in, size_t n, char* out) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    // GBK trail bytes can fall in the A-Z range, so a pair is copied whole rather than lowered
    // byte by byte.
    if (isGbkLead(c) && i + 1 < n) {
      out[i] = in[i];
      out[i + 1] = in[i + 1];
      ++i;
    } else {
      out[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
  }
}

const char* fullWidthAscii(unsigned char lead, unsigned char trail) {
  // Lead and trail form one 16-bit key. Each result is one or two bytes, so it never outgrows the
  // pair it replaces.
  switch ((lead << 8) | trail) {
    case 0xa1a1:
    case 0xaaa4: return " ";
    case 0xa1a3:
    case 0xa3ae: return ".";
    case 0xa1af: return "'";
    case 0xa3a1: return "!";
    case 0xa3a3: return "#";
    case 0xa3a9: return ")";
    case 0xa3ac: return ",";
    case 0xa3ba: return ":";
    case 0xa3bb: return ";";
    case 0xa3bf: return "?";
    case 0xa3df: return "__";
    default: return nullptr;
  }
}

size_t replaceFullWidth(const char* in, size_t n, char* out) {
  size_t length = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    // Single-byte characters, and a lead byte that is the last byte, are copied as they are.
    if (!isGbkLead(c) || i + 1 == n) {
      out[length++] = in[i];
      continue;
    }
    // Read both bytes before writing: out may trail in by no more than the bytes already saved.
    const char trail = in[i + 1];
    if (const char* ascii = fullWidthAscii(c, static_cast<unsigned char>(trail)); ascii != nullptr) {
      for (const char* a = ascii; *a != '\0'; ++a) out[length++] = *a;
    } else {
      out[length++] = static_cast<char>(c);
      out[length++] = trail;
    }
    ++i;  // the second byte never starts another code
  }
  return length;
}

unsigned long long leadingNumber(std::string_view s, size_t* end) {
  unsigned long long v = 0;
  size_t i = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    v = std::min(v * 10 + static_cast<unsigned>(s[i] - '0'), 1ULL << 60);
  if (end != nullptr) *end = i;
  return v;
}

std::string withCrLf(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 16);
  for (size_t i = 0; i < s.size(); ++i) {
    // An LF already preceded by CR is left alone, so "a\nb\r\n" becomes "a\r\nb\r\n"; a lone CR is
    // not touched.
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
    out += s[i];
  }
  return out;
}

int copyOut(std::string_view text, char* out, int capacity) {
  if (out == nullptr || capacity <= 0) return -1;
  // The text must leave room for the terminator, so a capacity of 5 refuses "hello".
  if (text.size() >= static_cast<size_t>(capacity)) {
    out[0] = '\0';
    return -1;
  }
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return static_cast<int>(text.size());
}

}  // namespace corvalis
