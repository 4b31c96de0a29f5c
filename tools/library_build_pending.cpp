// Stand-in while the library's text import is still being built (see tools/CMakeLists.txt).
#include "library.h"
#include "source_text.h"

namespace pellacor::data {

int buildLibrary(const std::string& sourcePath, const std::string&, const std::string&) {
  throw SourceError(sourcePath, 0, "this build of the library has no text import yet");
}

}  // namespace pellacor::data
