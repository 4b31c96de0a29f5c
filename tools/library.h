// Question libraries: import-format text (UTF-8) <-> scrambled .dat + .idx.
#pragma once

#include <ostream>
#include <string>

namespace pellacor::data {

// Builds OUT.dat (scrambled) and OUT.idx from an import-format source with KNO/CLS/DGR lines.
// The import's own validator and importer read the source, so the shipped records are exactly what
// a learner's import of the same text would give. Returns the number of questions.
int buildLibrary(const std::string& sourcePath, const std::string& datPath, const std::string& idxPath);

// Writes every question of a library as import-format text that buildLibrary reads back into the
// same records. Returns the number of questions; faults that the format cannot carry go to warnings.
int dumpLibrary(const std::string& datPath, bool scrambled, std::ostream& out, std::ostream& warnings);

}  // namespace pellacor::data
