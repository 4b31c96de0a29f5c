// The document scramble: byte i of a file is byte i of the text XOR table[i mod 56].
#pragma once

#include <cstddef>

namespace marlowic {

// Applies the scramble to bytes that start at position 0 of a file (its own inverse).
void scrambleDocument(char* bytes, size_t length);

}  // namespace marlowic
