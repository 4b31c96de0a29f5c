// The dictionary files' scramble tables, shared by the reader and the data tool that writes them.
//   index (.idx): 96-byte records; bytes 64..95 of each XOR kDictIndexTable[p % 26] at file offset p
//   data  (.lib): every byte XOR kDictTextTable[p % 26] at file offset p
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace corvalis {

constexpr int kDictRecordSize = 96;
constexpr int kDictHeadwordSize = 64;            // plain, zero-terminated: 63 bytes of text at most
constexpr int kDictTextOffset = 64;              // 32-bit offset of the entry in the data file
constexpr int kDictPart0Length = 68;             // 32-bit length of detail part 0: "[phonetic]" CR LF meaning
constexpr int kDictPart1Length = 72;             // 16-bit
constexpr int kDictGrade = 74;                   // 16-bit word grade, 0 stands for 21
constexpr int kDictPartLengths2to6 = 76;         // 16-bit lengths of parts 2..6, each followed by 2 unused bytes
constexpr int kDictTextBufferSize = 6000;        // an entry's detail part 0 must fit with its terminator
constexpr uint64_t kDictMaxHeadwords = 1000000;  // far beyond any real dictionary; a larger index is refused

// Headword order of the index: bytes compared unsigned with ASCII letters folded to lower case,
// at most 63 bytes (a headword's longest text). The reader's search and the writer's sort share it.
inline int dictCompareHeadwords(const char* a, size_t aLen, const char* b, size_t bLen) {
  size_t n = std::min({aLen, bLen, static_cast<size_t>(kDictHeadwordSize - 1)});
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return x < y ? -1 : 1;
  }
  aLen = std::min(aLen, static_cast<size_t>(kDictHeadwordSize - 1));
  bLen = std::min(bLen, static_cast<size_t>(kDictHeadwordSize - 1));
  return aLen == bLen ? 0 : (aLen < bLen ? -1 : 1);
}

// Fixed for good: the shipped dictionary is made with exactly these bytes.
inline constexpr unsigned char kDictIndexTable[26] = {0x3b, 0x8e, 0x51, 0xc4, 0x17, 0xaa, 0x6d, 0xf2, 0x29,
                                                      0x94, 0x0f, 0xd6, 0x43, 0xb9, 0x7c, 0x25, 0xe0, 0x5b,
                                                      0x88, 0x1e, 0xc3, 0x66, 0xfd, 0x32, 0x9b, 0x47};
inline constexpr unsigned char kDictTextTable[26] = {0xd4, 0x61, 0x2f, 0x98, 0x5e, 0xb3, 0x0c, 0x7a, 0xe5,
                                                     0x36, 0xc1, 0x8d, 0x12, 0x6f, 0xa8, 0x53, 0xfe, 0x24,
                                                     0x9a, 0x47, 0xbd, 0x0e, 0x71, 0xcb, 0x38, 0x85};

// XORs bytes lying at absolute file offset `offset` with a 26-byte table (its own inverse).
inline void dictScrambleAt(const unsigned char (&table)[26], void* bytes, size_t length, uint64_t offset) {
  auto* p = static_cast<unsigned char*>(bytes);
  for (size_t i = 0; i < length; ++i) p[i] ^= table[(offset + i) % 26];
}

}  // namespace corvalis
