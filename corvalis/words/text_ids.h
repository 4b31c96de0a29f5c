// Dense ids for distinct texts: an open-addressing hash table whose texts lie back to back in one
// buffer. Counting a library asks it a few hundred thousand times, so a probe touches one slot
// and, on a hash match, one short run of the buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvalis {

class TextIds {
 public:
  static constexpr uint32_t kNone = 0xffffffffu;

  explicit TextIds(size_t expected = 0) {
    size_t n = 64;
    while (n < expected * 2) n <<= 1;
    slots_.assign(n, Slot{});
  }

  size_t size() const { return ids_.size(); }
  std::string_view text(uint32_t id) const { return view(slots_[ids_[id]]); }

  uint32_t find(std::string_view text) const {
    const Slot& s = slots_[probe(text, hashOf(text))];
    return s.id;
  }

  // The id of text, adding it when new: ids count up from 0 in order of adding.
  uint32_t add(std::string_view text) {
    uint32_t h = hashOf(text);
    size_t i = probe(text, h);
    if (slots_[i].id != kNone) return slots_[i].id;
    const uint32_t id = static_cast<uint32_t>(ids_.size());
    slots_[i] = {h, id, static_cast<uint32_t>(chars_.size()), static_cast<uint32_t>(text.size())};
    chars_.append(text);
    ids_.push_back(static_cast<uint32_t>(i));
    if (ids_.size() * 2 > slots_.size()) grow();
    return id;
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t id = kNone;
    uint32_t offset = 0;  // of the text in chars_
    uint32_t length = 0;
  };

  static uint32_t hashOf(std::string_view text) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

  std::string_view view(const Slot& s) const { return std::string_view(chars_).substr(s.offset, s.length); }

  // Texts are short words: a plain loop beats a library call.
  bool holds(const Slot& s, std::string_view text) const {
    if (s.length != text.size()) return false;
    const char* p = chars_.data() + s.offset;
    for (size_t i = 0; i < text.size(); ++i)
      if (p[i] != text[i]) return false;
    return true;
  }

  // The slot holding text, or the empty slot where it would go.
  size_t probe(std::string_view text, uint32_t h) const {
    const size_t mask = slots_.size() - 1;
    size_t i = h & mask;
    while (slots_[i].id != kNone && !(slots_[i].hash == h && holds(slots_[i], text))) i = (i + 1) & mask;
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
