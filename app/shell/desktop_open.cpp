#include "shell/desktop_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace pellacor {
namespace {

FileOpener& opener() {
  static FileOpener o;
  return o;
}

}  // namespace

FileOpener setFileOpener(FileOpener o) {
  FileOpener previous = std::move(opener());
  opener() = std::move(o);
  return previous;
}

bool openWithDesktop(const QString& path) {
  if (opener()) return opener()(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace pellacor
