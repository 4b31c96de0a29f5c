// The engines linked into a test program, reached by name through the gateway as the program
// reaches the shared libraries. The rules' tests run on this one copy of the engines: no library
// is loaded beside it, and the fixtures write files with the same engine the rules read them with.
#pragma once

#include <dlfcn.h>

#include "program/libraries.h"

namespace pellacor::testing {

class LinkedEngines : public LibraryGateway {
 public:
  void* resolve(Library, const char* name) override { return dlsym(RTLD_DEFAULT, name); }
};

inline void useLinkedEngines() {
  static LinkedEngines engines;
  setLibraryGateway(&engines);
}

}  // namespace pellacor::testing
