// Binds the exported functions of libcorvalis2013.so and libmarlowic2013.so by name at their
// first call, from InstallDir. Windows call the libraries only through here.
#pragma once

#include <QString>

#include "corvalis2013.h"
#include "marlowic2013.h"

namespace pellacor {

enum class Library { Corvalis, Marlowic };

// The file name of a library inside InstallDir.
QString libraryFileName(Library lib);

// Sets the folder the libraries are loaded from (default: InstallDir). A binding belongs to its
// folder: when the folder in effect changes, the next call binds the libraries found there.
void setLibraryDir(const QString& dir);

// Loads the library now; false with a reason when it cannot be loaded.
bool loadLibrary(Library lib, QString* error = nullptr);

// The address of an exported function, or nullptr when the library or the name is missing.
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
#define VC_CALL(lib, missing, name, ...)                                                       \
  ([&]() {                                                                                    \
    auto* f_ = ::pellacor::bindFunction<decltype(::name)>(::pellacor::Library::lib, #name);  \
    return f_ != nullptr ? f_(__VA_ARGS__) : (missing);                                       \
  }())
