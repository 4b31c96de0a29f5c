// The embedded HTML view: loads local pages through the program's own URL scheme, edits the
// page by element id, and brings page events back as (type, element id, name, value).
// Nothing here waits for the page: what follows a load or a script's answer goes in a callback.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWebEnginePage>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <functional>

class QWebChannel;

namespace pellacor {

// Registers the "pellacor" scheme and has all our pages share one page process; must run
// before the application object exists.
void registerAppScheme();

// Serves the program's own pages and nothing else, every page with the policy of page_policy.h
// as a response header:
//   pellacor://app/bridge.js, pellacor://app/script/<name>  our script files (program resources)
//   pellacor://app/local/<path>  a file whose real path lies inside InstallDir; files of a
//                                learner folder only to our own pages; a file far larger than
//                                any of ours is refused unread
//   pellacor://app/body/<token>  large HTML handed to one of our pages without passing script
//   pellacor://app/blank         an empty page, when an installed blank page is missing
// A page the program loads itself with "?body=<token>" gets that HTML inside its body element.
// A request made by a page of any other origin is refused.
class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  static AppSchemeHandler* instance();   // installed on the default profile at first use
  QString putBody(const QString& html);  // a token for pellacor://app/body/<token>
  // Forgets markup that will not be fetched (its page is gone or replaced).
  void dropBody(const QString& token) { bodies_.remove(token); }
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void serveLocal(QWebEngineUrlRequestJob* job, const QString& rel, bool fromOwnPage);
  QString takeBody(QWebEngineUrlRequestJob* job);  // the "?body=<token>" of a load, once
  QHash<QString, QByteArray> bodies_;
  int next_ = 0;
};

// The world our scripts run in, apart from the page's own: the web channel's transport, the
// bridge and every script the program runs live there, out of reach of any script of a page.
inline constexpr quint32 kProgramWorld = 1;  // QWebEngineScript::ApplicationWorld

// The page of every view: it lets the view go only where the program sends it.
class AppPage : public QWebEnginePage {
  Q_OBJECT
 public:
  AppPage(QWebChannel* channel, QObject* parent);

 protected:
  // Only a main-frame load the program asked for (typed) of one of our own pages; never links,
  // forms, redirects and meta refresh, script navigation, frames, back/forward or other schemes.
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

// The one object a page can reach through the web channel: it only takes events.
class HtmlEventSink : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
 public slots:
  void event(const QString& type, const QString& id, const QString& name, const QString& value);
 signals:
  void received(const QString& type, const QString& id, const QString& name, const QString& value);
};

class HtmlView : public QWebEngineView {
  Q_OBJECT
 public:
  explicit HtmlView(QWidget* parent = nullptr);

  // The address a file under InstallDir is loaded from.
  static QUrl localUrl(const QString& relativePath);
  // An empty page of ours with this title, for when an installed blank page cannot be loaded.
  static QUrl blankUrl(const QString& title);
  // A "file:///<InstallDir>/x" address maps to the local scheme; other addresses stay.
  static QUrl pageUrl(const QString& address);

  // One hidden view kept ahead of need with `url` already loaded, so a window can take it
  // instead of creating a view and waiting for a load. It lives under `owner` until taken.
  // Nothing happens while one is being prepared or waits with this page.
  static void prepareSpare(const QUrl& url, QWidget* owner);
  // Whether a spare with `url` of the current install is loaded and waiting.
  static bool spareReady(const QUrl& url);
  // That spare moved into `parent`, or nullptr when none is ready. Its first loadThen of `url`
  // finishes without loading again.
  static HtmlView* takeSpare(const QUrl& url, QWidget* parent);

  // Navigates; `done` runs once the page has finished loading (false when it failed). Edits and
  // scripts sent meanwhile are held and sent after those `done` sends.
  void loadThen(const QUrl& url, std::function<void(bool)> done);
  // loadThen of one of our installed pages; when it cannot be loaded (missing, or refused as far
  // too large), the built-in empty page with this title instead. `done` follows either.
  // A `body` given is served inside the page's body element: the page arrives whole in one load.
  void loadOrBlankThen(const QUrl& url, const QString& title, std::function<void()> done, const QString& body = {});
  // `done` runs when the next load (started by the caller right after, or the one under way)
  // finishes; edits and scripts sent meanwhile are held as for loadThen.
  void whenLoaded(std::function<void(bool)> done);
  bool documentComplete() const { return complete_; }
  bool loading() const { return loading_; }  // a load has started and not yet finished

  // Edits, sent in order.
  void setBodyHtml(const QString& html);
  // The script statement setBodyHtml sends, for a caller that sends it with more in one script.
  static QString bodyHtmlScript(const QString& html);
  // The statement calling `module.function(args...)` of a page script module, null without it.
  static QString scriptCall(const QString& module, const QString& function, const QVariantList& args);
  void setElementText(const QString& id, const QString& text);
  void armMouseDown(const QString& id);
  // Every element whose id begins with prefix; with `only` given, just those ids, the others hidden.
  void armMouseDownByPrefix(const QString& prefix, const QStringList& only);
  void armDocumentEvents();

  // Runs script after the edits sent before it; the answer is dropped if this view is gone by then.
  void runScript(const QString& script, std::function<void(const QVariant&)> done = {});
  // A statement every script sent by runScript runs first (e.g. bringing the page up to date).
  void setScriptPrelude(const QString& statement) { prelude_ = statement; }

 signals:
  // Arrives after the web channel's call has returned, so a handler may talk to the page.
  void htmlEvent(const QString& type, const QString& id, const QString& name, const QString& value);

 private:
  void call(const QString& function, const QVariantList& args);
  void ensureBridge();
  void sendHeld(const std::function<void(bool)>& done, bool ok);
  QWebChannel* channel_;
  HtmlEventSink* sink_;
  bool complete_ = false;
  bool loading_ = false;
  bool holding_ = false;
  QString prelude_;
  QUrl untouched_;  // a spare's page, loaded and not yet edited
  QList<QPair<QString, std::function<void(const QVariant&)>>> held_;
};

}  // namespace pellacor
