// Hostile page content for the tests of the page layer: what a shared question file, grammar
// document or import could carry to leave the page, and a loopback web server of the test's own
// that counts whatever reaches it.
#pragma once

#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "shell/html_view.h"

namespace pellacor::test {

// Answers every request with a small page that would call the program's event sink, and
// records the request lines it got.
class TrapServer : public QTcpServer {
 public:
  TrapServer() {
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        ++connections;
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          const QByteArray head = s->readAll();
          requests << QString::fromLatin1(head.left(head.indexOf('\r')));
          s->write(
              "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
              "<script>qt.webChannelTransport && new QWebChannel(qt.webChannelTransport, "
              "function(c){c.objects.sink.event('mousedown','Delete0','0','')})</script>");
          s->disconnectFromHost();
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
    listen(QHostAddress::LocalHost);
  }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

  int connections = 0;
  QStringList requests;
};

// One piece of markup for each way out of a page: navigation without a click, links of every
// scheme, forms, base, pictures and style from another host, frames, objects, scripts and
// event attributes. Each stays below the 510 bytes of a question stem.
inline QStringList hostileMarkup(const QString& web) {
  return {
      QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=%1/refresh\">refresh").arg(web),
      QStringLiteral("<a class=\"trap\" href=\"%1/link\">web</a> <a class=\"trap\" href=\"//%2/relative\">rel</a> "
                     "<a class=\"trap\" target=\"_blank\" href=\"%1/blank\">new</a>")
          .arg(web, web.mid(7)),
      QStringLiteral("<a class=\"trap\" href=\"file:///etc/passwd\">file</a> <a class=\"trap\" "
                     "href=\"javascript:location='%1/js'\">js</a> <a class=\"trap\" "
                     "href=\"data:text/html,<script>location='%1/data'</script>\">data</a>")
          .arg(web),
      QStringLiteral("<a class=\"trap\" href=\"pellacor://app/local/alltmpfile/blank.htm\">own, not asked</a> "
                     "<a class=\"trap\" href=\"ftp://%1/ftp\">ftp</a>")
          .arg(web.mid(7)),
      QStringLiteral(
          "<form class=\"trap\" action=\"%1/get\"><input name=q value=1><button class=\"trap\">go</button></form>"
          "<form class=\"trap\" method=\"post\" action=\"%1/post\"><input type=\"submit\" class=\"trap\"></form>")
          .arg(web),
      QStringLiteral("<base href=\"%1/base/\"><img src=\"showanswer.gif\">base").arg(web),
      QStringLiteral("<img src=\"%1/img\"><img srcset=\"%1/srcset 1x\"><input type=\"image\" src=\"%1/input\">"
                     "<svg><image href=\"%1/svg\"/></svg><video src=\"%1/video\"></video><audio src=\"%1/audio\" "
                     "autoplay></audio>")
          .arg(web),
      QStringLiteral("<span style=\"background:url(%1/cssattr)\">css</span><style>@import url(%1/import); "
                     "p{background:url(%1/cssrule)}</style><p>p</p><link rel=\"stylesheet\" href=\"%1/sheet\">"
                     "<link rel=\"prefetch\" href=\"%1/prefetch\">")
          .arg(web),
      QStringLiteral("<iframe src=\"%1/frame\"></iframe><iframe srcdoc=\"<img src=%1/srcdoc>\"></iframe>"
                     "<object data=\"%1/object\"></object><embed src=\"%1/embed\">")
          .arg(web),
      QStringLiteral(
          "<script src=\"%1/script\"></script><script>new Image().src='%1/inline'</script>"
          "<img src=\"x\" onerror=\"new Image().src='%1/onerror'\"><svg onload=\"new Image().src='%1/onload'\"></svg>")
          .arg(web),
  };
}

// Runs start, then events until done() holds or ms pass (a test may wait; the program never does).
inline bool waitUntil(const std::function<void(QEventLoop&)>& start, const std::function<bool()>& done, int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  start(loop);
  if (!done()) loop.exec();
  return done();
}

// Loads a page and waits for it; false when it failed.
inline bool loadPage(QWebEngineView* view, const QUrl& url) {
  auto result = std::make_shared<int>(-1);
  QMetaObject::Connection c;
  waitUntil(
      [&](QEventLoop& loop) {
        c = QObject::connect(view, &QWebEngineView::loadFinished, &loop, [result, &loop](bool ok) {
          *result = ok;
          loop.quit();
        });
        view->load(url);
      },
      [&] { return *result >= 0; }, 10000);
  QObject::disconnect(c);
  return *result == 1;
}

// The answer of a script run in one world of the page: the page's own (0) or the program's.
inline QVariant evalIn(QWebEnginePage* page, const QString& script, quint32 world) {
  auto answer = std::make_shared<std::pair<bool, QVariant>>();
  auto loop = std::make_shared<QPointer<QEventLoop>>();
  waitUntil(
      [&](QEventLoop& l) {
        *loop = &l;
        page->runJavaScript(script, world, [answer, loop](const QVariant& v) {
          *answer = {true, v};
          if (*loop) (*loop)->quit();
        });
      },
      [&] { return answer->first; }, 5000);
  return answer->second;
}
inline QVariant evalIn(HtmlView* view, const QString& script) { return evalIn(view->page(), script, kProgramWorld); }

// Clicks every link and button the hostile markup holds and submits its forms, as a learner
// who clicks everything would; then gives any request time to arrive.
inline void clickEverything(HtmlView* view) {
  evalIn(view, QStringLiteral(
                   "document.querySelectorAll('.trap').forEach(function(e){"
                   "  try { if (e.tagName === 'FORM') e.requestSubmit(); else e.click(); } catch (x) {} });"
                   "document.querySelectorAll('form').forEach(function(f){ try { f.submit(); } catch (x) {} }); 1"));
  QTest::qWait(1500);
}

}  // namespace pellacor::test
