/*
 * Sends a path to the replacement opener when one is set, otherwise to QDesktopServices as a local
 * file URL.
 */
#include "shell/desktop_open.h"

#include <QDesktopServices>
#include <QUrl>

#include "program/replaceable.h"

namespace pellacor {
namespace {

Replaceable<FileOpener> opener;

}  // namespace

FileOpener setFileOpener(FileOpener o) { return opener.replace(std::move(o)); }

bool openWithDesktop(const QString& path) {
  if (opener) return opener(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace pellacor
