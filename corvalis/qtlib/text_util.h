// Small text helpers shared by rendering, import, export and search.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace corvalis {

// A fixed UTF-8 text of this source in the GBK code page of the interface.
std::string gbk(std::string_view utf8);

// True for the first byte of a two-byte GBK character.
inline bool isGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Leading spaces and tabs off (Ltrim); trailing spaces, tabs, CR and LF off (StrongRtrim).
std::string_view trimLeft(std::string_view s);
std::string_view trimRight(std::string_view s);
inline std::string_view trimBoth(std::string_view s) { return trimRight(trimLeft(s)); }

// Copies n bytes from `in` to `out` (which may be `in`) with A-Z lowercased; both bytes of a
// two-byte GBK character stay as they are.
void asciiLower(const char* in, size_t n, char* out);

// The ASCII that a full-width punctuation character (lead, trail) of the question files stands
// for, or null when it is no such character.
const char* fullWidthAscii(unsigned char lead, unsigned char trail);

// Copies n bytes from `in` to `out` (which may be `in`) with the full-width punctuation turned into
// its ASCII, and returns the new length, never more than n. Every other two-byte character is
// copied whole; a lone lead byte at the end stays.
size_t replaceFullWidth(const char* in, size_t n, char* out);

// A copy of s in which every run of two or more "_" is replaced by what fill(out, from, to)
// appends for the run s[from, to). The second byte of a GBK character may be "_": it never starts
// or joins a run.
template <typename Fill>
std::string replaceBlankRuns(std::string_view s, Fill&& fill) {
  std::string out;
  out.reserve(s.size() + 16);
  for (size_t i = 0; i < s.size();) {
    if (isGbkLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
      out.append(s.substr(i, 2));
      i += 2;
      continue;
    }
    size_t run = 0;
    while (i + run < s.size() && s[i + run] == '_') ++run;
    if (run < 2) {
      out += s[i++];
      continue;
    }
    fill(out, i, i + run);
    i += run;
  }
  return out;
}

// The decimal number that s starts with (no sign, no blanks), and in *end the number of its
// digits. A number too large saturates at 2^60 instead of overflowing.
unsigned long long leadingNumber(std::string_view s, size_t* end = nullptr);

// LF and CR LF line ends both become CR LF.
std::string withCrLf(std::string_view s);

// Copies text into a caller's buffer of `capacity` bytes. When it does not fit (or there is no
// buffer) the buffer is left as an empty string and the result is -1; otherwise the length.
int copyOut(std::string_view text, char* out, int capacity);

}  // namespace corvalis
