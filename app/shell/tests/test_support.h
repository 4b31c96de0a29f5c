// Helpers of the program's tests: a temporary installation folder with the libraries and the
// files start-up reads, and a message sink that records what the learner would have been told.
#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "shell/messages.h"

namespace pellacor {
class HtmlView;
}

namespace pellacor::test {

// An installation folder: both libraries (linked from the build), the content index file of
// the mode and, on request, the local start pages and a small question library.
class TempInstall {
 public:
  explicit TempInstall(int mode = 5);
  QString dir() const { return dir_.path(); }
  QString path(const QString& rel) const { return dir_.filePath(rel); }
  void writeText(const QString& rel, const QByteArray& bytes) const;
  void writeIndexFile(const QString& title = QStringLiteral("Halvery 语法"), const QString& app = QStringLiteral("HalveryTest")) const;
  // Stand-in start pages and blank pages, scrambled as installed pages are.
  void writeStartPages() const;
  // A question library of n blank records at the mode's first library path.
  void writeLibrary(int records) const;

 private:
  int mode_;
  QTemporaryDir dir_;
};

// Records messages instead of showing boxes; questions get `answer`.
class MessageLog {
 public:
  explicit MessageLog(bool answer = true);
  ~MessageLog();
  QStringList texts;

 private:
  MessageSink previous_;
};

// The answer of a script run in the view, waited for here in the test (null after timeoutMs).
QVariant pageValue(HtmlView* view, const QString& script, int timeoutMs = 5000);

// A real left mouse-down on the page element `id`, through the page's own event hooks (a radio
// button is checked too). True once the view has handed the event to the window, within 2 s.
bool pressInPage(HtmlView* view, const QString& id);

// Clears the settings folder the tests use (never the user's own: see the test environment).
void clearSettings();

}  // namespace pellacor::test
