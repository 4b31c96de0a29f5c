// Dense ids for distinct texts: an open-addressing hash table whose texts lie back to back in one
// buffer. Counting a library asks it a hundred thousand times, so a slot holds a text's first eight
// bytes: a probe touches one slot, and only texts longer than eight bytes also a run of the buffer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace corvalis {

class TextIds {
 public:
  static constexpr uint32_t kNone = 0xffffffffu;

  // A text with its hash and its first eight bytes (little-endian, zero-padded), worked out once.
  struct Key {
    std::string_view text;
    uint64_t head;
    uint32_t hash;
  };

  static Key keyOf(std::string_view text) {
    const size_t whole = text.size() & ~size_t{7};
    uint64_t tail = 0;
    for (size_t k = whole; k < text.size(); ++k) tail |= uint64_t{static_cast<unsigned char>(text[k])} << (8 * (k - whole));
    return keyOfWords(text, tail);
  }
  // The same for a text that has at least seven more readable bytes after its end: the tail is
  // read as one word.
  static Key keyOfPadded(std::string_view text) {
    static_assert(std::endian::native == std::endian::little, "the tail is read as one word");
    const size_t whole = text.size() & ~size_t{7};
    uint64_t tail = 0;
    if (whole < text.size()) {
      std::memcpy(&tail, text.data() + whole, 8);
      tail &= ~uint64_t{0} >> (64 - 8 * (text.size() - whole));
    }
    return keyOfWords(text, tail);
  }

  explicit TextIds(size_t expected = 0) {
    size_t n = 64;
    while (n < expected * 2) n <<= 1;
    slots_.assign(n, Slot{});
  }

  size_t size() const { return ids_.size(); }
  size_t chars() const { return chars_.size(); }  // of all texts together
  std::string_view text(uint32_t id) const { return view(slots_[ids_[id]]); }

  uint32_t find(std::string_view text) const { return find(keyOf(text)); }
  uint32_t find(const Key& key) const { return slots_[probe(key)].id; }

  // The id of text, adding it when new: ids count up from 0 in order of adding.
  uint32_t add(std::string_view text) { return add(keyOf(text)); }
  uint32_t add(const Key& key) {
    size_t i = probe(key);
    if (slots_[i].id != kNone) return slots_[i].id;
    const uint32_t id = static_cast<uint32_t>(ids_.size());
    slots_[i] = {key.head, key.hash, id, static_cast<uint32_t>(chars_.size()), static_cast<uint32_t>(key.text.size())};
    chars_.append(key.text);
    ids_.push_back(static_cast<uint32_t>(i));
    if (ids_.size() * 2 > slots_.size()) grow();
    return id;
  }

 private:
  struct Slot {
    uint64_t head = 0;
    uint32_t hash = 0;
    uint32_t id = kNone;
    uint32_t offset = 0;  // of the text in chars_
    uint32_t length = 0;
  };

  // One word of the text after another, multiplied in; the last one zero-padded (`tail`).
  static Key keyOfWords(std::string_view text, uint64_t tail) {
    constexpr uint64_t kMul = 0x9e3779b97f4a7c15ull;
    uint64_t h = text.size() * kMul;
    const size_t whole = text.size() & ~size_t{7};
    uint64_t head = tail;
    for (size_t k = 0; k < whole; k += 8) {
      uint64_t w;
      std::memcpy(&w, text.data() + k, 8);
      if (k == 0) head = w;
      h = (h ^ w) * kMul;
    }
    if (whole < text.size()) h = (h ^ tail) * kMul;
    // The table takes the low bits: fold the well-mixed high ones down.
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return {text, head, static_cast<uint32_t>(h ^ (h >> 32))};
  }

  std::string_view view(const Slot& s) const { return std::string_view(chars_).substr(s.offset, s.length); }

  // Texts of up to eight bytes are told apart by their head and length alone.
  bool holds(const Slot& s, const Key& key) const {
    return s.hash == key.hash && s.head == key.head && s.length == key.text.size() &&
           (s.length <= 8 || std::memcmp(chars_.data() + s.offset + 8, key.text.data() + 8, s.length - 8) == 0);
  }

  // The slot holding the key's text, or the empty slot where it would go.
  size_t probe(const Key& key) const {
    const size_t mask = slots_.size() - 1;
    size_t i = key.hash & mask;
    while (slots_[i].id != kNone && !holds(slots_[i], key)) i = (i + 1) & mask;
    return i;
  }

  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.id == kNone) continue;
      size_t i = s.hash & mask;
      while (slots_[i].id != kNone) i = (i + 1) & mask;
      slots_[i] = s;
      ids_[s.id] = static_cast<uint32_t>(i);
    }
  }

  std::vector<Slot> slots_;   // a power of two, at most half full
  std::vector<uint32_t> ids_;  // slot of each id
  std::string chars_;
};

}  // namespace corvalis
