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

// Lowercases A-Z only; both bytes of a two-byte GBK character stay as they are.
void asciiLowerInPlace(std::string& s);

// LF and CR LF line ends both become CR LF.
std::string withCrLf(std::string_view s);

// Copies text into a caller's buffer of `capacity` bytes. When it does not fit (or there is no
// buffer) the buffer is left as an empty string and the result is -1; otherwise the length.
int copyOut(std::string_view text, char* out, int capacity);

}  // namespace corvalis
