// The rules of the page layer on their own: where a view may go, which pages get the web channel,
// which files the scheme serves and with what policy, the policy of exported pages, and the GBK
// conversion of page text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWebChannel>
#include <QWebEngineView>

#include "program/gbk_text.h"
#include "program/program_state.h"
#include "shell/html_view.h"
#include "shell/page_policy.h"
#include "shell/tests/hostile_pages.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

const QByteArray kGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
    "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
    43);

class PageSecurityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramState& s = programState();
    s.InstallDir = install_.dir();
    s.DataDir = install_.dir();
    s.LearnerDir = install_.path("tester.ile");
    s.MediaBase = QStringLiteral("http://media.test/");
    install_.writeText("page.htm", "<html><head><title>ours</title></head><body>中文</body></html>");
    install_.writeText("pic.gif", kGif);
    install_.writeText("tester.ile/notes.gif", kGif);
    install_.writeText("tester.ile/dedevir.dat.cmt", "<html><body>LEARNER-NOTES</body></html>");
    install_.writeText("other.ile/notes.htm", "<html><body>LEARNER-NOTES</body></html>");
    // Outside the installation, reached through symbolic links inside it.
    QFile secret(outside_.filePath("secret.htm"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("<html><head><title>secret</title></head><body>OUTSIDE-TEXT</body></html>");
    secret.close();
    QFile::copy(install_.path("pic.gif"), outside_.filePath("secret.gif"));
    ASSERT_TRUE(QFile::link(outside_.path(), install_.path("outside")));
    ASSERT_TRUE(QFile::link(outside_.filePath("secret.gif"), install_.path("link.gif")));
    ASSERT_TRUE(QFile::link(outside_.filePath("secret.htm"), install_.path("link.htm")));
  }

  HtmlView* openView() {
    auto* view = new HtmlView;
    view->resize(400, 300);
    view->show();
    EXPECT_TRUE(test::loadPage(view, HtmlView::localUrl(QStringLiteral("page.htm"))));
    return view;
  }

  static QString title(HtmlView* view) { return test::evalIn(view, QStringLiteral("document.title")).toString(); }

  // Whether an inline script put into the page now would run.
  static bool inlineScriptRuns(HtmlView* view) {
    return test::evalIn(
               view->page(),
               QStringLiteral(
                   "window.ran = false; var s = document.createElement('script'); s.textContent = 'window.ran = true';"
                   "document.documentElement.appendChild(s); window.ran"),
               0)
        .toBool();
  }

  test::TempInstall install_;
  QTemporaryDir outside_;
  test::TrapServer trap_;
};

TEST_F(PageSecurityTest, ViewGoesOnlyToOurPagesTheProgramAsksFor) {
  std::unique_ptr<HtmlView> view(openView());
  const QUrl ours = view->url();
  const QString web = trap_.base();
  // Loads asked by the program itself, but not of our pages.
  for (const QUrl& url :
       {QUrl(web + "/typed"), QUrl(QStringLiteral("file:///etc/passwd")),
        QUrl(QStringLiteral("data:text/html,<p>data</p>")), QUrl(QStringLiteral("pellacor://app/bridge.js")),
        QUrl(QStringLiteral("pellacor://other/local/page.htm"))}) {
    view->load(url);
    QTest::qWait(300);
    EXPECT_EQ(view->url(), ours) << url.toString().toStdString();
  }
  // What a page's script could try.
  for (const QString& js : {QStringLiteral("location.href = '%1/script'"), QStringLiteral("window.open('%1/open')"),
                            QStringLiteral("location.href = 'pellacor://app/local/pic.gif'"),
                            QStringLiteral("history.back()"), QStringLiteral("location.reload()")}) {
    test::evalIn(view->page(), QString(js).replace(QStringLiteral("%1"), web), 0);
    QTest::qWait(300);
    EXPECT_EQ(view->url(), ours) << js.toStdString();
  }
  EXPECT_EQ(title(view.get()), QStringLiteral("ours"));
  EXPECT_EQ(trap_.connections, 0) << trap_.requests.join(u' ').toStdString();
  // Our own pages still load when the program asks.
  EXPECT_TRUE(test::loadPage(view.get(), HtmlView::localUrl(QStringLiteral("pic.gif"))));
  EXPECT_TRUE(test::loadPage(view.get(), ours));
  EXPECT_EQ(title(view.get()), QStringLiteral("ours"));
}

// A page that lets the view go anywhere, standing in for a page of another origin that got in.
class OpenPage : public AppPage {
 public:
  using AppPage::AppPage;

 protected:
  bool acceptNavigationRequest(const QUrl&, NavigationType, bool) override { return true; }
};

// The transport lives in the program's own world: no script of any page, ours or another
// origin's, can reach it; the bridge is given to our pages only.
TEST_F(PageSecurityTest, NoPageScriptReachesTheChannel) {
  QWebChannel channel;
  QWebEngineView view;
  view.setPage(new OpenPage(&channel, &view));
  const QString seen = QStringLiteral("typeof qt !== 'undefined' && !!qt.webChannelTransport");
  for (const QUrl& url : {HtmlView::localUrl(QStringLiteral("page.htm")), QUrl(trap_.base() + "/foreign")}) {
    ASSERT_TRUE(test::loadPage(&view, url)) << url.toString().toStdString();
    EXPECT_FALSE(test::evalIn(view.page(), seen, 0).toBool()) << url.toString().toStdString();
  }
  EXPECT_TRUE(trap_.requests.contains(QStringLiteral("GET /foreign HTTP/1.1")))
      << trap_.requests.join(u' ').toStdString();

  std::unique_ptr<HtmlView> ours(openView());
  EXPECT_TRUE(test::evalIn(ours.get(), seen).toBool());
  EXPECT_TRUE(test::evalIn(ours.get(), QStringLiteral("!!window.pellacor")).toBool());
  EXPECT_FALSE(
      test::evalIn(ours->page(), QStringLiteral("!!window.pellacor || typeof qt !== 'undefined'"), 0).toBool());
}

TEST_F(PageSecurityTest, SchemeServesFilesOnlyInsideTheirFolder) {
  std::unique_ptr<HtmlView> view(openView());
  // Pictures asked by our own page: the learner's own included, nothing through a link out.
  const std::pair<QString, bool> pictures[] = {
      {QStringLiteral("pic.gif"), true},
      {QStringLiteral("tester.ile/notes.gif"), true},
      {QStringLiteral("link.gif"), false},
      {QStringLiteral("outside/secret.gif"), false},
      {QStringLiteral("..%2F") + QFileInfo(outside_.path()).fileName() + QStringLiteral("%2Fsecret.gif"), false},
      {QStringLiteral("%2Fetc%2Fpasswd"), false},
      {QStringLiteral("missing.gif"), false},
  };
  for (const auto& [rel, served] : pictures) {
    test::evalIn(view.get(), QStringLiteral("var i = new Image(); i.id = 'probe'; i.src = 'pellacor://app/local/%1';"
                                            "document.body.appendChild(i); 1")
                                 .arg(rel));
    const QString state = QStringLiteral(
        "(function(){var i=document.getElementById('probe');"
        "return i.complete ? String(i.naturalWidth) : '';})()");
    QString width;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(width = test::evalIn(view.get(), state).toString()).isEmpty(); }, 5000))
        << rel.toStdString();
    EXPECT_EQ(width != QLatin1String("0"), served) << rel.toStdString();
    test::evalIn(view.get(), QStringLiteral("document.getElementById('probe').remove(); 1"));
  }
  // Pages the program itself loads: nothing out of the folder, no learner file.
  for (const QString& rel : {QStringLiteral("link.htm"), QStringLiteral("outside/secret.htm"),
                             QStringLiteral("tester.ile/dedevir.dat.cmt"), QStringLiteral("other.ile/notes.htm")}) {
    test::loadPage(view.get(), HtmlView::localUrl(rel));
    const QString text =
        test::evalIn(view->page(), QStringLiteral("document.body ? document.body.innerText : ''"), 0).toString();
    EXPECT_FALSE(text.contains(QStringLiteral("OUTSIDE-TEXT")) || text.contains(QStringLiteral("LEARNER-NOTES")))
        << rel.toStdString();
  }
}

TEST_F(PageSecurityTest, EveryPageCarriesThePolicy) {
  const QString web = trap_.base();
  // A page whose head hides behind a comment and that names a looser policy of its own.
  install_.writeText("tricky.htm",
                     QStringLiteral("<!-- <head> --><html><head><meta http-equiv=\"Content-Security-Policy\" "
                                    "content=\"script-src 'unsafe-inline' *; img-src *\"><title>tricky</title>"
                                    "</head><body><script>document.title='ran'; new Image().src='%1/inline'</script>"
                                    "<img src=\"%1/img\"></body></html>")
                         .arg(web)
                         .toUtf8());
  std::unique_ptr<HtmlView> view(openView());
  for (const QUrl& url :
       {HtmlView::localUrl(QStringLiteral("page.htm")), HtmlView::localUrl(QStringLiteral("tricky.htm")),
        HtmlView::blankUrl(QStringLiteral("开始页"))}) {
    ASSERT_TRUE(test::loadPage(view.get(), url)) << url.toString().toStdString();
    EXPECT_NE(title(view.get()), QStringLiteral("ran"));
    EXPECT_FALSE(inlineScriptRuns(view.get())) << url.toString().toStdString();
    // The program's own edits and the bridge still work.
    view->setElementText(QStringLiteral("x"), QStringLiteral("none"));
    EXPECT_TRUE(test::evalIn(view.get(), QStringLiteral("!!window.pellacor")).toBool());
  }
  EXPECT_EQ(title(view.get()), QStringLiteral("开始页"));
  QTest::qWait(500);
  EXPECT_EQ(trap_.connections, 0) << trap_.requests.join(u' ').toStdString();
  // The page text is read as UTF-8 whatever charset the page names.
  ASSERT_TRUE(test::loadPage(view.get(), HtmlView::localUrl(QStringLiteral("page.htm"))));
  EXPECT_EQ(test::evalIn(view.get(), QStringLiteral("document.body.innerText")).toString(), QStringLiteral("中文"));
}

TEST(PagePolicy, MediaHostOnlyForPicturesAndSound) {
  const QByteArray policy = pagePolicy(QStringLiteral("http://user@media.test:8080/sounds/"));
  EXPECT_TRUE(policy.contains("img-src pellacor: data: http://media.test:8080;")) << policy.constData();
  EXPECT_TRUE(policy.contains("media-src pellacor: data: http://media.test:8080;")) << policy.constData();
  EXPECT_EQ(policy.count("media.test"), 2);
  for (const QString& none : {QString(), QStringLiteral("mms://media.test/"), QStringLiteral("not a url")})
    EXPECT_FALSE(pagePolicy(none).contains("media.test")) << none.toStdString();
  EXPECT_FALSE(pagePolicy({}).contains("http"));
}

TEST(PagePolicy, ExportedPageGetsThePolicyBeforeAnythingOfItsOwn) {
  const QByteArray meta = withScriptForbidden("").trimmed();
  ASSERT_TRUE(meta.startsWith("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none';"));
  const std::pair<QByteArray, QByteArray> cases[] = {
      {"<html>\r\n<head>\r\n<title>x</title>", "<html>\r\n<head>" + meta + "\r\n<title>x</title>"},
      {"  <HTML><HEAD><title>", "  <HTML><HEAD>" + meta + "<title>"},
      {"<!-- <html><head> --><html><head>", meta + "<!-- <html><head> --><html><head>"},
      {"<p>no head</p>", meta + "<p>no head</p>"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(withScriptForbidden(in), out) << in.constData();
}

TEST(GbkText, DamagedPairBecomesOneReplacementAndKeepsMarkup) {
  const std::pair<QByteArray, QString> cases[] = {
      {"\xD6\xD0\xCE\xC4<b>", QStringLiteral("中文<b>")},
      {"\x81\x40", QStringLiteral("丂")},  // a trail byte in the ASCII range is still a trail byte
      {"x\xD3</a>", QStringLiteral("x\uFFFD</a>")},
      {"x\xD3\"y", QStringLiteral("x\uFFFD\"y")},
      {"\xD3\x7F<", QStringLiteral("\uFFFD\x7F<")},
      {"end\xD3", QStringLiteral("end\uFFFD")},
      {"\xFF<p>", QStringLiteral("\uFFFD<p>")},
  };
  for (const auto& [gbk, text] : cases) EXPECT_EQ(fromGbk(gbk), text) << gbk.toHex().constData();
}

}  // namespace
}  // namespace pellacor
