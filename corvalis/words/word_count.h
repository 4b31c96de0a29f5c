// Splitting a choice into the words that the word-frequency count takes from it.
#pragma once

#include <string_view>
#include <vector>

#include "words/variant_table.h"

namespace corvalis {

// The tokens of a normalised choice that count, in text order (repeats kept): split at the
// separators, passed through the skip rules and cut at an apostrophe. Views into `text`.
void countableTokens(std::string_view text, std::vector<std::string_view>* out);

// The word a token counts as: its base form from the variant table, except that forms of "be"
// stay as written.
std::string_view foldVariant(std::string_view token, const VariantTable& variants);

}  // namespace corvalis
