#include "shell/library_binding.h"

#include <QHash>
#include <QLibrary>

#include <memory>

#include "program/program_state.h"

namespace pellacor {
namespace {

struct Bound {
  QString dir, file;                  // the folder and library file this binding is for
  std::unique_ptr<QLibrary> library;  // loaded (or tried) from `file`
  QHash<QByteArray, void*> symbols;
};

QString& libraryDir() {
  static QString dir;
  return dir;
}

// The binding for the folder in effect now: a new folder (another installation, as each test
// has its own) starts a new binding. The old library stays loaded (QLibrary does not unload on
// destruction), so handles a session holds keep working.
Bound& bound(Library lib) {
  static Bound corvalis, marlowic;
  Bound& b = lib == Library::Corvalis ? corvalis : marlowic;
  const QString& dir = libraryDir().isNull() ? programState().InstallDir : libraryDir();
  if (b.dir != dir || b.file.isEmpty()) {
    b.dir = dir;
    // A full path, so the libraries beside the program are used and never others on the system.
    b.file = joinPath(dir, libraryFileName(lib));
    b.library.reset();
    b.symbols.clear();
  }
  return b;
}

// Binds by name from the folder in effect.
class BoundLibraries : public LibraryGateway {
 public:
  void* resolve(Library lib, const char* name) override;
};

// Makes the binding the gateway in effect.
void useBinding() {
  static BoundLibraries b;
  setLibraryGateway(&b);
}

// The program (and every window test) reaches the libraries beside it from its first call on,
// before any folder is set: the binding is in effect from the start.
[[maybe_unused]] const bool kBoundFromTheStart = (useBinding(), true);

}  // namespace

QString libraryFileName(Library lib) {
  return lib == Library::Corvalis ? QStringLiteral("libcorvalis2013.so") : QStringLiteral("libmarlowic2013.so");
}

void setLibraryDir(const QString& dir) {
  libraryDir() = dir;
  useBinding();
}

bool loadLibrary(Library lib, QString* error) {
  useBinding();
  Bound& b = bound(lib);
  if (!b.library) {  // tried once per folder
    b.library = std::make_unique<QLibrary>(b.file);
    b.library->load();
  }
  if (!b.library->isLoaded() && error != nullptr) *error = b.library->errorString();
  return b.library->isLoaded();
}

void* BoundLibraries::resolve(Library lib, const char* name) {
  Bound& b = bound(lib);
  auto it = b.symbols.constFind(name);
  if (it != b.symbols.constEnd()) return it.value();
  if (!loadLibrary(lib)) return nullptr;
  void* address = reinterpret_cast<void*>(b.library->resolve(name));
  if (address != nullptr) b.symbols.insert(name, address);
  return address;
}

}  // namespace pellacor
