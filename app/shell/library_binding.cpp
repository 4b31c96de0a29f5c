#include "shell/library_binding.h"

#include <QHash>
#include <QLibrary>

#include "shell/program_state.h"

namespace pellacor {
namespace {

struct Bound {
  QLibrary library;
  QHash<QByteArray, void*> symbols;
  bool tried = false;
};

QString& libraryDir() {
  static QString dir;
  return dir;
}

Bound& bound(Library lib) {
  static Bound corvalis, marlowic;
  return lib == Library::Corvalis ? corvalis : marlowic;
}

}  // namespace

QString libraryFileName(Library lib) {
  return lib == Library::Corvalis ? QStringLiteral("libcorvalis2013.so") : QStringLiteral("libmarlowic2013.so");
}

void setLibraryDir(const QString& dir) { libraryDir() = dir; }

bool loadLibrary(Library lib, QString* error) {
  Bound& b = bound(lib);
  if (b.library.isLoaded()) return true;
  if (!b.tried) {
    b.tried = true;
    QString dir = libraryDir().isNull() ? programState().InstallDir : libraryDir();
    // A full path, so the libraries beside the program are used and never others on the system.
    b.library.setFileName(joinPath(dir, libraryFileName(lib)));
    b.library.load();
  }
  if (!b.library.isLoaded() && error != nullptr) *error = b.library.errorString();
  return b.library.isLoaded();
}

void* resolveSymbol(Library lib, const char* name) {
  Bound& b = bound(lib);
  auto it = b.symbols.constFind(name);
  if (it != b.symbols.constEnd()) return it.value();
  if (!loadLibrary(lib)) return nullptr;
  void* address = reinterpret_cast<void*>(b.library.resolve(name));
  if (address != nullptr) b.symbols.insert(name, address);
  return address;
}

}  // namespace pellacor
