// pellacor-text: the build's converter of UTF-8 text files into the GBK, CR LF files the
// program reads (content index, grammar guide, ...). Used by data/CMakeLists.txt only.
#include <iostream>

#include "documents.h"
#include "source_text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pellacor-text SOURCE.txt OUT.txt\n";
    return 2;
  }
  try {
    pellacor::data::convertText(argv[1], argv[2]);
    return 0;
  } catch (const pellacor::data::SourceError& e) {
    std::cerr << "pellacor-text: " << e.what() << "\n";
    return 1;
  }
}
