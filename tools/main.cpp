// pellacor-data: makes the installed GBK data files from UTF-8 sources, and reads them back.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "documents.h"
#include "library.h"
#include "source_text.h"
#include "word_files.h"
#include "word_sources.h"

namespace {

// Printed on stderr for any command line that matches no form below.
constexpr const char* kUsage =
    "usage:\n"
    "  pellacor-data library build QUESTIONS.txt OUT.dat OUT.idx\n"
    "  pellacor-data library dump LIB.dat [--plain]\n"
    "  pellacor-data doc pack PLAIN.htm OUT.htm\n"
    "  pellacor-data doc unpack SCRAMBLED.htm OUT.htm\n"
    "  pellacor-data dict build SRC.tsv OUT.idx OUT.lib\n"
    "  pellacor-data variants build SRC.tsv VARY_WORD.idx WORD_VARYS.idx\n";

int run(const std::vector<std::string>& a) {
  using namespace pellacor::data;
  // a is argv without the program name; a form matches only with its group, its verb and exactly
  // `args` more words.
  auto is = [&](const char* group, const char* verb, size_t args) {
    return a.size() == args + 2 && a[0] == group && a[1] == verb;
  };
  if (is("library", "build", 3)) {
    // The count goes to stderr, so stdout stays free for output such as a dump.
    std::cerr << buildLibrary(a[2], a[3], a[4]) << " questions\n";
  } else if (is("library", "dump", 1) || (is("library", "dump", 2) && a[3] == "--plain")) {
    std::ostringstream warnings;
    // Three words mean no "--plain", so the library is read as scrambled; with "--plain" there are
    // four words and it is read as it stands.
    dumpLibrary(a[2], a.size() == 3, std::cout, warnings);
    // Warnings are gathered during the dump and printed only after it, so they never mix into the
    // text on stdout.
    std::cerr << warnings.str();
    // A dump that cannot be read back into the same questions is not a success.
    return warnings.str().empty() ? 0 : 1;
  } else if (is("doc", "pack", 2)) {
    packDocument(a[2], a[3]);
  } else if (is("doc", "unpack", 2)) {
    unpackDocument(a[2], a[3]);
  } else if (is("dict", "build", 3)) {
    auto entries = readDictionarySource(a[2]);
    writeDictionary(entries, a[2], a[3], a[4]);
    std::cerr << entries.size() << " headwords\n";
  } else if (is("variants", "build", 3)) {
    auto entries = readVariantSource(a[2]);
    writeVariants(entries, a[2], a[3], a[4]);
    std::cerr << entries.size() << " base words\n";
  } else {
    std::cerr << kUsage;
    // Exit code 2 is kept for bad usage; 1 means a SourceError or dump warnings.
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Only SourceError is caught here, as a message with exit code 1; any other exception leaves
  // main.
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const pellacor::data::SourceError& e) {
    std::cerr << "pellacor-data: " << e.what() << "\n";
    return 1;
  }
}
