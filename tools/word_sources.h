// The TSV sources of the word files (data/words/*.tsv). Empty lines and lines starting with '#'
// are skipped; every other line must be complete.
#pragma once

#include <string>
#include <vector>

#include "word_files.h"

namespace pellacor::data {

// headword <TAB> [phonetic code] <TAB> meaning, where "\n" in the meaning is a line break.
std::vector<DictSourceEntry> readDictionarySource(const std::string& path);

// base <TAB> form|form|...
std::vector<VariantSourceEntry> readVariantSource(const std::string& path);

}  // namespace pellacor::data
