// The program's gateway to the engine libraries: binds the exported functions of
// libcorvalis2013.so and libmarlowic2013.so by name at their first call, from InstallDir.
#pragma once

#include <QString>

#include "program/libraries.h"

namespace pellacor {

// The file name of a library inside InstallDir.
QString libraryFileName(Library lib);

// Sets the folder the libraries are loaded from (default: InstallDir) and makes the binding the
// gateway in effect. A binding belongs to its folder: when the folder in effect changes, the
// next call binds the libraries found there.
void setLibraryDir(const QString& dir);

// Loads the library now (making the binding the gateway in effect); false with a reason when it
// cannot be loaded.
bool loadLibrary(Library lib, QString* error = nullptr);

}  // namespace pellacor
