// Grammar point ids ("03-012") and their numbers (3012), as question records carry them.
#pragma once

#include <QString>

namespace pellacor {

// The number that the leading digits of a short text spell (leading blanks skipped), as the
// guide file's columns and ids are read; 0 when there are none.
int leadingNumber(QStringView s);

// Chapter from the first two characters, item from the last three; non-digits count as 0.
int grammarIdNumber(const QString& id);
// "03-012" for 3012.
QString grammarIdText(int number);
// The number of a tree key's grammar point (two characters after "|" × 1000 + three characters
// from the fourth after "|"), or -1 when the key has no "|".
int keyGrammarNumber(const QString& key);
// The text after the first "|" of a key; empty when there is none.
QString keyTail(const QString& key);

// A question's grammar code: bit 31 marks a typical question, the rest is the point number.
inline int grammarCodePoint(int32_t code) { return static_cast<int>(static_cast<uint32_t>(code) & 0x7FFFFFFFu); }
inline bool grammarCodeTypical(int32_t code) { return code < 0; }

}  // namespace pellacor
