// Splitting a choice into the words that the word-frequency count takes from it.
#pragma once

#include <string_view>
#include <vector>

#include "words/variant_table.h"

namespace corvalis {

// Turns the full-width punctuation the counting knows into ASCII, in place, and returns the new
// length. Every other two-byte character is stepped over whole.
size_t normaliseChoice(char* text, size_t length);

// The words a normalised choice counts for, in text order (repeats kept): tokens that pass the skip
// and apostrophe rules, folded onto their base form by the variant table (never onto "be").
// The views point into `text` or into the table.
void countableWords(std::string_view text, const VariantTable& variants, std::vector<std::string_view>* out);

}  // namespace corvalis
