/*
 * Keeps the one process-wide gateway pointer in a function-local static; resolveSymbol forwards
 * through it and gives nullptr while none is set.
 */
#include "program/libraries.h"

namespace pellacor {
namespace {

LibraryGateway*& gatewayInEffect() {
  static LibraryGateway* gateway = nullptr;
  return gateway;
}

}  // namespace

void setLibraryGateway(LibraryGateway* gateway) { gatewayInEffect() = gateway; }

LibraryGateway* libraryGateway() { return gatewayInEffect(); }

void* resolveSymbol(Library lib, const char* name) {
  LibraryGateway* gateway = gatewayInEffect();
  return gateway != nullptr ? gateway->resolve(lib, name) : nullptr;
}

}  // namespace pellacor
