#include "shell/html_view.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "shell/gbk_text.h"
#include "shell/program_state.h"

// Resources of a static library are registered by hand.
static void initResources() { Q_INIT_RESOURCE(shell); }

namespace pellacor {
namespace {

const QByteArray kScheme = "pellacor";

// Page files may be GBK (the installed pages) or UTF-8.
QString decodePage(const QByteArray& bytes) {
  QString utf8 = QString::fromUtf8(bytes);
  if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
  return fromGbk(bytes.constData(), bytes.size());
}

// Our pages may run our own script and nothing else: no inline script, no handlers in
// attributes, no script from files or the web.
const QString kPolicy = QStringLiteral(
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self' pellacor: data:; "
    "script-src pellacor://app/bridge.js; object-src 'none'; style-src 'self' pellacor: 'unsafe-inline'; "
    "img-src 'self' pellacor: data: http: https:; media-src 'self' pellacor: http: https:\">");

QByteArray withPolicy(const QByteArray& bytes) {
  QString page = decodePage(bytes);
  static const QRegularExpression charsetMeta(QStringLiteral("<meta[^>]*charset[^>]*>"),
                                              QRegularExpression::CaseInsensitiveOption);
  page.remove(charsetMeta);  // it is served as UTF-8 now
  QString head = QStringLiteral("<meta charset=\"utf-8\">") + kPolicy +
                 QStringLiteral("<script src=\"pellacor://app/bridge.js\"></script>");
  static const QRegularExpression headTag(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  auto m = headTag.match(page);
  if (m.hasMatch()) page.insert(m.capturedEnd(), head);
  else page.prepend(QStringLiteral("<head>") + head + QStringLiteral("</head>"));
  return page.toUtf8();
}

QByteArray bridgeScript() {
  static QByteArray script = [] {
    QByteArray out;
    QFile channel(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (channel.open(QIODevice::ReadOnly)) out += channel.readAll() + "\n";
    QFile ours(QStringLiteral(":/pellacor/bridge.js"));
    if (ours.open(QIODevice::ReadOnly)) out += ours.readAll();
    return out;
  }();
  return script;
}

void reply(QWebEngineUrlRequestJob* job, const QByteArray& mime, const QByteArray& data) {
  auto* buffer = new QBuffer(job);
  buffer->setData(data);
  buffer->open(QIODevice::ReadOnly);
  job->reply(mime, buffer);
}

}  // namespace

void registerAppScheme() {
  initResources();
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
  if (url.host() != QLatin1String("app")) {
    job->fail(QWebEngineUrlRequestJob::UrlInvalid);
  } else if (path == QLatin1String("/bridge.js")) {
    reply(job, "text/javascript", bridgeScript());
  } else if (path.startsWith(QLatin1String("/body/"))) {
    // Each body is fetched once, right after it was handed over.
    QByteArray body = bodies_.take(path.mid(6));
    reply(job, "text/html;charset=utf-8", body);
  } else if (path.startsWith(QLatin1String("/local/"))) {
    // Only files inside InstallDir; ".." cannot climb out of it.
    QString rel = QDir::cleanPath(path.mid(7));
    QString file = QDir::cleanPath(joinPath(programState().InstallDir, rel));
    QFile f(file);
    if (rel.startsWith(QLatin1String("..")) || rel.startsWith(QLatin1Char('/')) || !f.open(QIODevice::ReadOnly)) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    QByteArray data = f.readAll();
    QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) {
      reply(job, "text/html;charset=utf-8", withPolicy(data));
    } else {
      reply(job, QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toLatin1(), data);
    }
  } else {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  }
}

void HtmlEventSink::event(const QString& type, const QString& id, const QString& name, const QString& value) {
  emit received(type, id, name, value);
}

HtmlView::HtmlView(QWidget* parent) : QWebEngineView(parent) {
  AppSchemeHandler::instance();
  channel_ = new QWebChannel(this);
  sink_ = new HtmlEventSink(this);
  channel_->registerObject(QStringLiteral("sink"), sink_);
  page()->setWebChannel(channel_);
  // Queued: the page cannot answer anything while the channel's call is still on the stack.
  connect(sink_, &HtmlEventSink::received, this, &HtmlView::htmlEvent, Qt::QueuedConnection);
  connect(this, &QWebEngineView::loadStarted, this, [this] { complete_ = false; });
  connect(this, &QWebEngineView::loadFinished, this, [this] {
    ensureBridge();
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

QUrl HtmlView::pageUrl(const QString& address) {
  QUrl url(address);
  if (url.isLocalFile()) {
    QString file = QDir::cleanPath(url.toLocalFile());
    QString base = programState().InstallDir + QLatin1Char('/');
    if (file.startsWith(base)) return localUrl(file.mid(base.size()));
  }
  return url;
}

void HtmlView::whenLoaded(std::function<void(bool)> done) {
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = connect(this, &QWebEngineView::loadFinished, this, [this, once, done](bool ok) {
    disconnect(*once);
    holding_ = false;
    if (done) done(ok);
    // Scripts sent while the page was loading were meant for it: after its own first edits.
    while (!holding_ && !held_.isEmpty()) {
      auto [script, answer] = held_.takeFirst();
      runScript(script, answer);
    }
  });
}

void HtmlView::loadThen(const QUrl& url, std::function<void(bool)> done) {
  whenLoaded(std::move(done));
  holding_ = true;
  complete_ = false;
  load(url);
}

void HtmlView::ensureBridge() {
  // Pages from the web do not carry our script tag; the bridge is given to them directly (it
  // does nothing where it is already present). Script run by the view is not subject to the
  // page's policy.
  page()->runJavaScript(QString::fromUtf8(bridgeScript()));
}

void HtmlView::call(const QString& function, const QVariantList& args) {
  QString json = QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact));
  runScript(QStringLiteral("window.pellacor && pellacor.%1.apply(null, %2)").arg(function, json));
}

void HtmlView::setBodyHtml(const QString& html) {
  call(QStringLiteral("loadBody"), {AppSchemeHandler::instance()->putBody(html)});
}
void HtmlView::setElementText(const QString& id, const QString& text) { call(QStringLiteral("setText"), {id, text}); }
void HtmlView::setElementStyle(const QString& id, const QString& property, const QString& value) {
  call(QStringLiteral("setStyle"), {id, property, value});
}
void HtmlView::armMouseDown(const QString& id) { call(QStringLiteral("arm"), {id}); }
void HtmlView::armDocumentEvents() { call(QStringLiteral("armDocument"), {}); }

void HtmlView::runScript(const QString& script, std::function<void(const QVariant&)> done) {
  if (holding_) {
    held_.append({script, std::move(done)});
    return;
  }
  QPointer<HtmlView> self(this);
  page()->runJavaScript(script, [self, done](const QVariant& v) {
    if (self && done) done(v);
  });
}

void HtmlView::elementIds(const QString& prefix, std::function<void(const QStringList&)> done) {
  QString json = QString::fromUtf8(QJsonDocument(QJsonArray{prefix}).toJson(QJsonDocument::Compact));
  runScript(QStringLiteral("window.pellacor ? pellacor.ids.apply(null, %1) : []").arg(json),
            [done](const QVariant& v) { done(v.toStringList()); });
}

}  // namespace pellacor
