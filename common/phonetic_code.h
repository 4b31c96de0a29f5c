// The dictionary writes IPA with ASCII characters. This is the one table that reads that code:
// the rich-text export and the workbook both walk a transcription through it.
#pragma once

#include <string_view>

namespace pellacor {

// Walks a transcription in the dictionary's phonetic code. For each IPA symbol it calls
// symbol(codePoint); for a byte that stands for itself (plain letters, the length mark ":",
// brackets, anything the table does not name) it calls plain(byte).
template <typename Symbol, typename Plain>
void walkPhoneticCode(std::string_view code, Symbol&& symbol, Plain&& plain) {
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    const char next = i + 1 < code.size() ? code[i + 1] : '\0';
    const bool longMark = next == ':';
    switch (c) {
      case '/':
        if (next == '2')
          plain('e');
        else
          symbol(603);
        break;  // e before ə, else ɛ
      // "0i" is the diphthong ɔɪ (boy, choice): English has no ɒɪ, so the pair needs no code of its own
      case '0': symbol(longMark || next == 'i' ? 596 : 594); break;  // ɔ, ɒ
      case '1':
      case 'a':
        if (longMark)
          symbol(593);
        else
          plain('a');
        break;                                        // ɑ
      case '2': symbol(longMark ? 604 : 601); break;  // ɜ, ə
      case '3': symbol(652); break;                   // ʌ
      case '4': symbol(952); break;                   // θ
      case '5': symbol(240); break;                   // ð
      case '6': symbol(643); break;                   // ʃ
      case '7': symbol(658); break;                   // ʒ
      case '8': symbol(331); break;                   // ŋ
      case '9': symbol(230); break;                   // æ
      case 'X': symbol(716); break;                   // ˌ
      case 'i':
        if (longMark)
          plain('i');
        else
          symbol(618);
        break;  // ɪ
      case 'u':
        if (longMark)
          plain('u');
        else
          symbol(650);
        break;  // ʊ
      default: plain(c); break;
    }
  }
}

}  // namespace pellacor
