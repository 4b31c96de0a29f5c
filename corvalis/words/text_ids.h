// Dense ids for distinct texts: an open-addressing hash table whose texts lie back to back in one
// buffer. Counting a library asks it a hundred thousand times, so a slot holds a text's first
// sixteen bytes and a mark for the caller: a probe touches one slot, and only texts of sixteen
// bytes and more also a run of the buffer. Texts hold no zero byte (they come out of
// zero-terminated fields).
#pragma once

#include <algorithm>
#include <array>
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

  // A text with its first sixteen bytes (little-endian words, zero-padded) and its hash, worked
  // out once.
  struct Key {
    std::string_view text;
    uint64_t word[2];
    uint32_t hash;
  };

  static Key keyOf(std::string_view text) {
    char first[16] = {};
    std::memcpy(first, text.data(), text.size() < 16 ? text.size() : 16);
    return keyOfPadded(text, first);
  }
  // The same for a text that has at least fifteen more readable bytes after its end.
  static Key keyOfPadded(std::string_view text) { return keyOfPadded(text, text.data()); }

  // What a caller finds in a slot: the text's id and its own mark, -1 in a new slot.
  struct Entry {
    uint32_t id;
    int32_t mark;
  };

  explicit TextIds(size_t expected = 0) {
    size_t n = 64;
    while (n < expected * 2) n <<= 1;
    slots_.assign(n, Slot{});
    mask_ = n - 1;
    chars_.assign(kPadding, '\0');
  }

  size_t size() const { return texts_.size(); }
  // All texts' bytes together.
  size_t textBytes() const { return chars_.size() - kPadding; }
  // Fifteen readable bytes follow each text (see keyOfPadded).
  std::string_view text(uint32_t id) const {
    return std::string_view(chars_).substr(texts_[id].offset, texts_[id].length);
  }

  uint32_t hashOf(uint32_t id) const { return texts_[id].hash; }

  uint32_t find(const Key& key) const { return slots_[probe(key)].entry.id; }

  // Asks the cache for the slot where the key's probe starts, ahead of an `add`. Inlined: GCC takes
  // a function that only prefetches for one without effects and drops the calls.
  [[gnu::always_inline]] void prefetch(const Key& key) const {
    const Slot& slot = slots_[key.hash & mask_];
    __builtin_prefetch(&slot.word);
    __builtin_prefetch(&slot.entry);  // a slot may straddle two cache lines
  }

  // The entry of the key's text, added when new: ids count up from 0 in order of adding. The
  // reference holds until the next add.
  Entry& add(const Key& key) {
    const size_t i = probe(key);
    return slots_[i].entry.id != kNone ? slots_[i].entry : insert(i, key);
  }

 private:
  struct Slot {
    uint64_t word[2] = {0, 0};
    Entry entry = {kNone, -1};
  };
  struct Text {
    uint32_t offset;  // in chars_
    uint32_t length;
    uint32_t hash;
  };

  // The first k bytes of two words, by k up to sixteen.
  static constexpr auto kKeep = [] {
    std::array<std::array<uint64_t, 2>, 17> keep{};
    for (size_t k = 0; k <= 16; ++k)
      for (size_t w = 0; w < 2; ++w) {
        const size_t bytes = std::min<size_t>(std::max<size_t>(k, 8 * w) - 8 * w, 8);
        keep[k][w] = bytes == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * bytes)) - 1;
      }
    return keep;
  }();
  static constexpr uint64_t kMul = 0x9e3779b97f4a7c15ull;

  // `first` holds the text's first sixteen bytes and whatever follows them.
  static Key keyOfPadded(std::string_view text, const char* first) {
    static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");
    const size_t n = text.size();
    Key key{text, {0, 0}, 0};
    std::memcpy(key.word, first, 16);
    // Bytes past the end become zeros, without a branch on the length (lengths vary at random).
    const auto& keep = kKeep[n < 16 ? n : 16];
    key.word[0] &= keep[0];
    key.word[1] &= keep[1];
    uint64_t h = (key.word[0] * kMul) ^ (key.word[1] + n) * 0xbf58476d1ce4e5b9ull;
    if (n > 16) [[unlikely]]
      h = hashTail(h, text);
    h ^= h >> 31;
    h *= 0x94d049bb133111ebull;
    key.hash = static_cast<uint32_t>(h >> 32);
    return key;
  }

  // The bytes after the first sixteen mixed into h.
  [[gnu::noinline]] static uint64_t hashTail(uint64_t h, std::string_view text) {
    for (size_t k = 16; k < text.size(); k += 8) {
      uint64_t w = 0;
      std::memcpy(&w, text.data() + k, std::min<size_t>(text.size() - k, 8));
      h = (h ^ w) * kMul;
    }
    return h;
  }

  // Texts hold no zero byte, so the zero-padded words of a text shorter than sixteen bytes are
  // the whole text, its length included.
  bool holds(const Slot& s, const Key& key) const {
    if (((s.word[0] ^ key.word[0]) | (s.word[1] ^ key.word[1])) != 0) return false;
    if (key.text.size() < 16) return true;
    const Text& t = texts_[s.entry.id];
    return t.length == key.text.size() &&
           std::memcmp(chars_.data() + t.offset + 16, key.text.data() + 16, t.length - 16) == 0;
  }

  // The slot holding the key's text, or the empty slot where it would go.
  size_t probe(const Key& key) const {
    size_t i = key.hash & mask_;
    while (slots_[i].entry.id != kNone && !holds(slots_[i], key)) i = (i + 1) & mask_;
    return i;
  }

  // Kept out of the callers' loops: a text is new only once.
  [[gnu::noinline]] Entry& insert(size_t slot, const Key& key) {
    const uint32_t id = static_cast<uint32_t>(texts_.size());
    slots_[slot] = {{key.word[0], key.word[1]}, {id, -1}};
    // The text goes over the padding, which then follows it.
    texts_.push_back(
        {static_cast<uint32_t>(chars_.size() - kPadding), static_cast<uint32_t>(key.text.size()), key.hash});
    chars_.replace(chars_.size() - kPadding, kPadding, key.text);
    chars_.append(kPadding, '\0');
    if (texts_.size() * 2 <= slots_.size()) return slots_[slot].entry;
    grow();
    return slots_[probe(key)].entry;
  }

  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.entry.id == kNone) continue;
      size_t i = texts_[s.entry.id].hash & mask_;
      while (slots_[i].entry.id != kNone) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }

  static constexpr size_t kPadding = 16;

  std::vector<Slot> slots_;  // a power of two, at most half full
  size_t mask_;              // slots_.size() - 1
  std::vector<Text> texts_;  // by id
  std::string chars_;        // the texts back to back, then kPadding zero bytes
};

}  // namespace corvalis
