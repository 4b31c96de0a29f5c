#include "shell/html_view.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "practice/int_array_file.h"
#include "program/gbk_text.h"
#include "program/program_state.h"
#include "shell/page_policy.h"

// Resources of a static library are registered by hand.
static void initResources() { Q_INIT_RESOURCE(shell); }

namespace pellacor {
namespace {

const QByteArray kScheme = kAppScheme;

QByteArray resource(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray bridgeScript() {
  // Our own page scripts: the bridge, and the grammar guide's marks and find.
  static QByteArray script = resource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + "\n" +
                             resource(QStringLiteral(":/pellacor/bridge.js")) + "\n" +
                             resource(QStringLiteral(":/pellacor/grammar_page.js"));
  return script;
}

// The page's text with `body` right after its body element's start tag (at the end when it has
// none: the parser puts it into the body all the same).
QString withBody(const QString& page, const QString& body) {
  if (body.isEmpty()) return page;
  static const QRegularExpression bodyTag(QStringLiteral("<body(\\s[^>]*)?>"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = bodyTag.match(page);
  return m.hasMatch() ? QString(page).insert(m.capturedEnd(), body) : page + body;
}

void reply(QWebEngineUrlRequestJob* job, const QByteArray& mime, const QByteArray& data) {
  auto* buffer = new QBuffer(job);
  buffer->setData(data);
  buffer->open(QIODevice::ReadOnly);
  job->reply(mime, buffer);
}

// A page as the browser gets it: UTF-8 text after a byte-order mark (which outranks any charset
// the page names) and the policy as a response header. The page's own bytes are not edited.
void replyPage(QWebEngineUrlRequestJob* job, const QString& text) {
  QByteArray type = "text/html;charset=utf-8";
  const QByteArray policy = pagePolicy(programState().MediaBase);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  job->setAdditionalResponseHeaders({{"Content-Security-Policy", policy}});
#else
  // No call for response headers before Qt 6.6; the content type is written into the header
  // block as given, so the policy goes on a line of its own after it.
  type += "\nContent-Security-Policy: " + policy;
#endif
  reply(job, type, "\xEF\xBB\xBF" + text.toUtf8());
}

// The real path of rel inside dir, or empty when it is missing or lies outside (through "..",
// an absolute path or a symbolic link).
QString realPathInside(const QString& dir, const QString& rel) {
  const QString base = QFileInfo(dir).canonicalFilePath();
  const QString real = QFileInfo(joinPath(dir, rel)).canonicalFilePath();
  if (base.isEmpty() || real.isEmpty()) return {};
  return real.startsWith(base + QLatin1Char('/')) ? real : QString();
}

// Learner folders ("<name>.ile") hold the learner's records and notes.
bool inLearnerFolder(const QString& real) {
  for (const QString& dir :
       {programState().LearnerDir, programState().DataDir, recordsDir(programState()), programState().InstallDir}) {
    const QString base = QFileInfo(dir).canonicalFilePath();
    if (base.isEmpty() || !real.startsWith(base + QLatin1Char('/'))) continue;
    if (dir == programState().LearnerDir) return true;
    if (real.mid(base.size() + 1).section(QLatin1Char('/'), 0, 0).endsWith(QLatin1String(".ile"), Qt::CaseInsensitive))
      return true;
  }
  return false;
}

}  // namespace

void registerAppScheme() {
  initResources();
  // All our pages are one site: they share one page process instead of starting one each, so a
  // second view (the guide's page beside the start page) loads in a fraction of the time.
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!flags.contains("--process-per-site"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --process-per-site").trimmed());
  QWebEngineUrlScheme scheme(kScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                  QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

AppSchemeHandler* AppSchemeHandler::instance() {
  static AppSchemeHandler* handler = [] {
    auto* h = new AppSchemeHandler(QWebEngineProfile::defaultProfile());
    QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(kScheme, h);
    return h;
  }();
  return handler;
}

QString AppSchemeHandler::putBody(const QString& html) {
  QString token = QString::number(++next_);
  bodies_.insert(token, html.toUtf8());
  return token;
}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  const QString path = url.path();
  // Our pages ask as pellacor://app; a load the program makes itself has no initiator.
  const QUrl from = job->initiator();
  const bool fromOwnPage = isOwnOrigin(from);
  if (!isOwnOrigin(url) || !(fromOwnPage || from.isEmpty())) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
  } else if (path == QLatin1String("/bridge.js")) {
    reply(job, "text/javascript", bridgeScript());
  } else if (path.startsWith(QLatin1String("/script/"))) {
    const QByteArray script = resource(QStringLiteral(":/pellacor/script/") + QFileInfo(path).fileName());
    if (script.isEmpty())
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    else
      reply(job, "text/javascript", script);
  } else if (path.startsWith(QLatin1String("/body/")) && fromOwnPage) {
    // Each body is fetched once, right after it was handed over.
    reply(job, "text/html;charset=utf-8", bodies_.take(path.mid(6)));
  } else if (path == QLatin1String("/blank")) {
    const QString title = QUrlQuery(url).queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded);
    replyPage(
        job,
        withBody(QStringLiteral("<html><head><title>%1</title></head><body></body></html>").arg(title.toHtmlEscaped()),
                 takeBody(job)));
  } else if (path.startsWith(QLatin1String("/local/"))) {
    serveLocal(job, path.mid(7), fromOwnPage);
  } else {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  }
}

QString AppSchemeHandler::takeBody(QWebEngineUrlRequestJob* job) {
  // Only the program's own loads; every such load takes its body, served or not.
  const QString token = QUrlQuery(job->requestUrl()).queryItemValue(QStringLiteral("body"));
  if (token.isEmpty() || !job->initiator().isEmpty()) return {};
  return QString::fromUtf8(bodies_.take(token));
}

void AppSchemeHandler::serveLocal(QWebEngineUrlRequestJob* job, const QString& rel, bool fromOwnPage) {
  const QString body = takeBody(job);
  // Scratch pages live in the records folder, which is InstallDir unless that is read-only.
  const QString scratch = QStringLiteral("alltmpfile/");
  const QString file = rel.startsWith(scratch) ? realPathInside(tempFolder(programState()), rel.mid(scratch.size()))
                                               : realPathInside(programState().InstallDir, rel);
  if (file.isEmpty()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  if (inLearnerFolder(file) && !fromOwnPage) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  // Installed pages and pictures are small; the scratch pages we write hold at most a practice
  // page (40 MB of GBK, half as much again as UTF-8). Anything far larger is damaged or foreign,
  // and is not read on the window's thread.
  constexpr qint64 kMaxInstalledFileBytes = 8 << 20;
  constexpr qint64 kMaxScratchFileBytes = 128 << 20;
  if (practice::refuseIfLarger(file, rel.startsWith(scratch) ? kMaxScratchFileBytes : kMaxInstalledFileBytes)) {
    job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  const QByteArray data = f.readAll();
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
    replyPage(job, withBody(decodePageText(data), body));
  else
    reply(job, QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toLatin1(), data);
}

AppPage::AppPage(QWebChannel* channel, QObject* parent) : QWebEnginePage(parent) {
  AppSchemeHandler::instance();
  setWebChannel(channel, kProgramWorld);
}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  return isMainFrame && type == NavigationTypeTyped && isOwnPage(url);
}

void HtmlEventSink::event(const QString& type, const QString& id, const QString& name, const QString& value) {
  emit received(type, id, name, value);
}

HtmlView::HtmlView(QWidget* parent) : QWebEngineView(parent) {
  channel_ = new QWebChannel(this);
  sink_ = new HtmlEventSink(this);
  channel_->registerObject(QStringLiteral("sink"), sink_);
  setPage(new AppPage(channel_, this));
  // Queued: the page cannot answer anything while the channel's call is still on the stack.
  connect(sink_, &HtmlEventSink::received, this, &HtmlView::htmlEvent, Qt::QueuedConnection);
  connect(this, &QWebEngineView::loadStarted, this, [this] {
    loading_ = true;
    complete_ = false;
  });
  connect(this, &QWebEngineView::loadFinished, this, [this] {
    ensureBridge();
    loading_ = false;
    complete_ = true;
  });
  setContextMenuPolicy(Qt::NoContextMenu);
}

QUrl HtmlView::localUrl(const QString& relativePath) {
  QUrl url;
  url.setScheme(QString::fromLatin1(kScheme));
  url.setHost(QStringLiteral("app"));
  url.setPath(QStringLiteral("/local/") + relativePath);
  return url;
}

QUrl HtmlView::blankUrl(const QString& title) {
  QUrl url;
  url.setScheme(QString::fromLatin1(kScheme));
  url.setHost(QStringLiteral("app"));
  url.setPath(QStringLiteral("/blank"));
  url.setQuery(QUrlQuery{{QStringLiteral("title"), title}});
  return url;
}

QUrl HtmlView::pageUrl(const QString& address) {
  QUrl url(address);
  if (url.isLocalFile()) {
    QString file = QDir::cleanPath(url.toLocalFile());
    QString base = programState().InstallDir + QLatin1Char('/');
    if (file.startsWith(base)) return localUrl(file.mid(base.size()));
  }
  return url;
}

namespace {
struct Spare {
  QPointer<HtmlView> view;
  QUrl url;
  QString installDir;  // pages are served from it
  bool ready = false;
};
Spare& spare() {
  static Spare s;
  return s;
}
}  // namespace

void HtmlView::prepareSpare(const QUrl& url, QWidget* owner) {
  Spare& s = spare();
  if (owner == nullptr || (s.view && (!s.ready || spareReady(url)))) return;
  delete s.view.data();  // ready with another page or install: of no use any more
  auto* view = new HtmlView(owner);
  view->hide();
  s = {view, url, programState().InstallDir, false};
  view->loadThen(url, [view](bool ok) {
    if (spare().view != view) return;
    if (ok) {
      spare().ready = true;
    } else {
      spare().view = nullptr;
      view->deleteLater();
    }
  });
}

bool HtmlView::spareReady(const QUrl& url) {
  const Spare& s = spare();
  return s.view && s.ready && s.url == url && s.installDir == programState().InstallDir;
}

HtmlView* HtmlView::takeSpare(const QUrl& url, QWidget* parent) {
  if (!spareReady(url)) return nullptr;
  HtmlView* view = std::exchange(spare(), {}).view;
  view->setParent(parent);
  view->show();
  view->untouched_ = url;
  return view;
}

void HtmlView::sendHeld(const std::function<void(bool)>& done, bool ok) {
  holding_ = false;
  if (done) done(ok);
  // Scripts sent while the page was loading were meant for it: after its own first edits.
  while (!holding_ && !held_.isEmpty()) {
    auto [script, answer] = held_.takeFirst();
    runScript(script, answer);
  }
}

void HtmlView::whenLoaded(std::function<void(bool)> done) {
  holding_ = true;
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = connect(this, &QWebEngineView::loadFinished, this, [this, once, done](bool ok) {
    disconnect(*once);
    sendHeld(done, ok);
  });
}

void HtmlView::loadThen(const QUrl& url, std::function<void(bool)> done) {
  if (std::exchange(untouched_, {}) == url && !url.isEmpty()) {
    // A spare already shows it: finish as a load would, after what the caller sends next.
    holding_ = true;
    QMetaObject::invokeMethod(this, [this, done] { sendHeld(done, true); }, Qt::QueuedConnection);
    return;
  }
  whenLoaded(std::move(done));
  complete_ = false;
  load(url);
}

void HtmlView::loadOrBlankThen(const QUrl& url, const QString& title, std::function<void()> done, const QString& body) {
  auto withBodyToken = [body](QUrl page) {
    if (body.isEmpty()) return page;
    QUrlQuery query(page);
    query.addQueryItem(QStringLiteral("body"), AppSchemeHandler::instance()->putBody(body));
    page.setQuery(query);
    return page;
  };
  loadThen(withBodyToken(url), [this, title, done, withBodyToken](bool ok) {
    if (ok) {
      done();
      return;
    }
    loadThen(withBodyToken(blankUrl(title)), [done](bool) { done(); });
  });
}

void HtmlView::ensureBridge() {
  // Only our own pages get the bridge, in our own world. Script run by the view is not subject
  // to the page's policy; the bridge does nothing where it is already present.
  if (isOwnOrigin(page()->url())) page()->runJavaScript(QString::fromUtf8(bridgeScript()), kProgramWorld);
}

QString HtmlView::scriptCall(const QString& module, const QString& function, const QVariantList& args) {
  const QString json =
      QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact));
  return QStringLiteral("window.%1 ? %1.%2.apply(null, %3) : null").arg(module, function, json);
}

void HtmlView::call(const QString& function, const QVariantList& args) {
  runScript(scriptCall(QStringLiteral("pellacor"), function, args));
}

QString HtmlView::bodyHtmlScript(const QString& html) {
  return scriptCall(QStringLiteral("pellacor"), QStringLiteral("loadBody"), {AppSchemeHandler::instance()->putBody(html)});
}

void HtmlView::setBodyHtml(const QString& html) { runScript(bodyHtmlScript(html)); }
void HtmlView::setElementText(const QString& id, const QString& text) { call(QStringLiteral("setText"), {id, text}); }
void HtmlView::armMouseDown(const QString& id) { call(QStringLiteral("arm"), {id}); }
void HtmlView::armMouseDownByPrefix(const QString& prefix, const QStringList& only) {
  call(QStringLiteral("armPrefix"), {prefix, only.isEmpty() ? QVariant() : QVariant(only)});
}
void HtmlView::armDocumentEvents() { call(QStringLiteral("armDocument"), {}); }

void HtmlView::runScript(const QString& script, std::function<void(const QVariant&)> done) {
  untouched_.clear();
  if (holding_) {
    held_.append({script, std::move(done)});
    return;
  }
  QPointer<HtmlView> self(this);
  page()->runJavaScript(prelude_.isEmpty() ? script : prelude_ + u'\n' + script, kProgramWorld,
                        [self, done](const QVariant& v) {
                          if (self && done) done(v);
                        });
}

}  // namespace pellacor
