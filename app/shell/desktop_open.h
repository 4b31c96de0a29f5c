// Handing a file to the desktop's own program for it: the browser for a page, a word processor
// or a spreadsheet program for an export. Tests put a stand-in desktop here.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace pellacor {

// True when the desktop took the file; false when it has no program to open it with.
using FileOpener = std::function<bool(const QString& path)>;
// Replaces the desktop (tests); an empty opener restores it. Returns the previous opener.
FileOpener setFileOpener(FileOpener opener);

bool openWithDesktop(const QString& path);

}  // namespace pellacor
