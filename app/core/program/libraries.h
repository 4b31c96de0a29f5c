// The engine libraries as the rules see them. Every call goes through one gateway: the program
// binds it to libcorvalis2013.so and libmarlowic2013.so (shell/library_binding.h); a test may put
// in its own. Until a gateway is set every call reads as a missing function.
#pragma once

#include "corvalis2013.h"
#include "marlowic2013.h"

namespace pellacor {

enum class Library { Corvalis, Marlowic };

class LibraryGateway {
 public:
  virtual ~LibraryGateway() = default;
  // The address of an exported function, or nullptr when the library or the name is missing.
  virtual void* resolve(Library lib, const char* name) = 0;
};

// The gateway every call goes through; nullptr clears it. The caller keeps it alive.
void setLibraryGateway(LibraryGateway* gateway);
LibraryGateway* libraryGateway();

// The address of an exported function through the gateway, nullptr when there is none.
void* resolveSymbol(Library lib, const char* name);

template <typename Fn>
Fn* bindFunction(Library lib, const char* name) {
  return reinterpret_cast<Fn*>(resolveSymbol(lib, name));
}

}  // namespace pellacor

// The typed address of an exported function, nullptr when it is missing:
//   if (auto f = VC_CORVALIS(vcSetProductMode)) f(5);
#define VC_CORVALIS(name) ::pellacor::bindFunction<decltype(::name)>(::pellacor::Library::Corvalis, #name)
#define VC_MARLOWIC(name) ::pellacor::bindFunction<decltype(::name)>(::pellacor::Library::Marlowic, #name)

// Calls an exported function, or gives `missing` when it cannot be bound.
#define VC_CALL(lib, missing, name, ...)                                                    \
  ([&]() {                                                                                  \
    auto* f_ = ::pellacor::bindFunction<decltype(::name)>(::pellacor::Library::lib, #name); \
    return f_ != nullptr ? f_(__VA_ARGS__) : (missing);                                     \
  }())
