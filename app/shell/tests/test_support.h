// Helpers of the program's tests: a temporary installation folder with the libraries and the
// files start-up reads, and a message sink that records what the learner would have been told.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "shell/messages.h"
#include "shell/startup.h"

namespace pellacor {
class HtmlView;
class MainForm;
}  // namespace pellacor

namespace pellacor::test {

// An installation folder: both libraries (linked from the build), the content index file of
// the mode and, on request, the local start pages and a small question library.
class TempInstall {
 public:
  explicit TempInstall(int mode = 5);
  QString dir() const { return dir_.path(); }
  QString path(const QString& rel) const { return dir_.filePath(rel); }
  void writeText(const QString& rel, const QByteArray& bytes) const;
  void writeIndexFile(const QString& title = QStringLiteral("Halvery 语法"),
                      const QString& app = QStringLiteral("HalveryTest")) const;
  // Stand-in start pages and blank pages, scrambled as installed pages are.
  void writeStartPages() const;
  // A question library of n blank records at the mode's first library path.
  void writeLibrary(int records) const;
  // What a product needs to start: index file (settings under `app`), start pages, a library.
  void writeProduct(const QString& app) const;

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

// Start-up hooks for a product in `install`: no web server, the learner "anna" logs in. The
// caller sets showMainWindow.
StartupHooks startupHooks(const TempInstall& install);

// Acts on the next modal dialog of type Dialog once it is up, as a learner would.
template <typename Dialog>
void whenDialog(std::function<void(Dialog*)> act) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      act(d);
    }
  });
  timer->start(20);
}

// Clears the settings folder the tests use (never the user's own: see the test environment).
void clearSettings();

// The product of a mode on its installed data (the build's product folder), for the learner
// "tester" in learnerRoot, its settings under settingsApp: shown with its start page.
MainForm* showInstalledProduct(int mode, const QString& learnerRoot, const QString& settingsApp);
// "开始学习" on the start page.
void enterMainView(MainForm* form);

}  // namespace pellacor::test
