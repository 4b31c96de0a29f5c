#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "catalogue/main_commands.h"
#include "catalogue/product_forms.h"
#include "practice/books.h"
#include "program/gbk_text.h"
#include "program/program_state.h"
#include "shell/messages.h"
#include "shell/startup.h"
#include "shell/tests/hostile_pages.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

using test::MessageLog;
using test::TempInstall;

TEST(MainCommands, MenuIdsCallTheirOperations) {
  EXPECT_EQ(menuCommandOperation(23044), QStringLiteral("SearchWordInRevArov"));
  EXPECT_EQ(menuCommandOperation(23045), QStringLiteral("SearchWordInSenthra"));
  EXPECT_EQ(menuCommandOperation(23046), QStringLiteral("SearchWordInMarel"));
  EXPECT_EQ(menuCommandOperation(23050), QStringLiteral("btChapterPractice_click"));
  EXPECT_EQ(menuCommandOperation(23051), QStringLiteral("btChapterTest_click"));
  EXPECT_EQ(menuCommandOperation(23052), QStringLiteral("btDeleteBook_Click"));
  EXPECT_EQ(menuCommandOperation(23053), QStringLiteral("btDeleteRecord_click"));
  EXPECT_TRUE(menuCommandOperation(23047).isEmpty());
  EXPECT_EQ(treeMenuItems(5, false).size(), 3);
  EXPECT_EQ(treeMenuItems(6, true).last().text, QStringLiteral("删除题库"));
  EXPECT_EQ(treeMenuItems(6, false)[0].text, QStringLiteral("练习"));
  EXPECT_EQ(versionLabel(QStringLiteral("110")), QStringLiteral("Version: 1.10"));
  EXPECT_EQ(versionLabel(QStringLiteral("101")), QStringLiteral("Version: 1.01"));
  EXPECT_FALSE(useSmallScreenLayout(700));
  EXPECT_TRUE(useSmallScreenLayout(699));
}

// The main window an operation is called on, recording what reaches it.
class Recorder : public QWidget {
  Q_OBJECT
 public:
  QStringList calls;
  Q_INVOKABLE void btChapterPractice_click() { calls << QStringLiteral("practice"); }
  Q_INVOKABLE void btDeleteBook_Click() { calls << QStringLiteral("deleteBook"); }
};

// Starts a product from a temporary installation as the program does, with the learner
// answered and stand-in start pages.
class ProductStart : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) GTEST_SKIP() << "needs a display (xvfb-run)";
    test::clearSettings();
    install_.writeProduct(QStringLiteral("ProductTest"));
    hooks_ = test::startupHooks(install_);
    hooks_.showMainWindow = [](ProgramState& s) { showMainWindow(s.ProductMode); };
  }
  void TearDown() override { MainForm::setScreenHeightForLayout(0); }
  int mode() const { return GetParam(); }

  MainForm* start() {
    programState().ProductMode = mode();
    if (startup_.run(programState(), hooks_) != StartupEnd::MainWindowShown) return nullptr;
    auto* form = qobject_cast<MainForm*>(programState().MainWindow.data());
    if (form == nullptr || !QTest::qWaitFor([form] { return form->startPageShown(); }, 30000)) return nullptr;
    return form;
  }

  QString pageText(MainForm* form, const QString& id) {
    return test::pageValue(form->contentView(), QStringLiteral("document.getElementById('%1').textContent").arg(id))
        .toString();
  }

  TempInstall install_{GetParam()};
  StartupHooks hooks_;
  Startup startup_;
};

TEST_P(ProductStart, ShowsTheStartPageAndEntersTheMainView) {
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->size(), QSize(1024, 768));
  EXPECT_EQ(form->objectName(), mode() == 6 ? QStringLiteral("TolvexMainForm") : QStringLiteral("GrammarGuideForm"));
  EXPECT_EQ(pageText(form, QStringLiteral("lbUserName")), QStringLiteral("anna"));
  EXPECT_EQ(pageText(form, QStringLiteral("lbDataDir")), install_.dir());
  QString otherVisibility =
      test::pageValue(form->contentView(), QStringLiteral("document.getElementById('lkbOther').style.visibility"))
          .toString();
  EXPECT_EQ(otherVisibility, mode() == 6 ? QStringLiteral("hidden") : QString());
  // The title bar takes no keys: a first Return or space never opens help or ends the program.
  for (const char* tag : {"btHelp", "btMinimize", "btClose"}) {
    QWidget* button = form->findChild<QWidget*>(QLatin1String(tag));
    ASSERT_NE(button, nullptr) << tag;
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << tag;
  }
  // Page script from a file never runs: the policy sent with the page allows only our own script.
  EXPECT_FALSE(
      test::evalIn(form->contentView()->page(),
                   QStringLiteral("window.ran = false; var s = document.createElement('script');"
                                  "s.textContent = 'window.ran = true'; document.body.appendChild(s); window.ran"),
                   0)
          .toBool());

  // A press on "lkbStartGrm" travels through the page bridge to EHtmlEventHandler.
  form->contentView()->runScript(QStringLiteral(
      "document.getElementById('lkbStartGrm').dispatchEvent(new MouseEvent('mousedown', {bubbles: true, button: 0}))"));
  // Usable at once: a page-event handler that waited for the page would only end by a timeout.
  ASSERT_TRUE(QTest::qWaitFor([form] { return form->mainViewReady(); }, 2000));
  if (mode() == 5) {
    auto* grammar = qobject_cast<GrammarGuideForm*>(form);
    EXPECT_EQ(grammar->currentView(), 1);
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("piDir"))->isVisible());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("piDirHead"))->isVisible());
    grammar->selectFunction(QStringLiteral("rbProblems"));
    EXPECT_EQ(grammar->currentView(), 2);
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("piChoiceQt"))->isVisible());
  } else {
    EXPECT_FALSE(form->contentView()->isVisible());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("piChoiceQt"))->isVisible());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("piQuestion"))->isVisible());
  }
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lbVersion"))->text(),
            mode() == 6 ? QStringLiteral("Version: 1.01") : QStringLiteral("Version: 1.10"));
}

TEST_P(ProductStart, ARealMousePressOnTheStartLinkEntersTheMainView) {
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  HtmlView* view = form->contentView();
  QVariantList box =
      test::pageValue(view,
                      QStringLiteral("(function(){var r=document.getElementById('lkbStartGrm').getBoundingClientRect();"
                                     "return [r.left + r.width / 2, r.top + r.height / 2];})()"))
          .toList();
  ASSERT_EQ(box.size(), 2);
  QPoint at(box[0].toInt(), box[1].toInt());
  QWidget* target = view->focusProxy() != nullptr ? view->focusProxy() : view;
  QTest::mousePress(target, Qt::LeftButton, {}, at);
  QTest::mouseRelease(target, Qt::LeftButton, {}, at);
  EXPECT_TRUE(QTest::qWaitFor([form] { return form->mainViewReady(); }, 2000));
}

TEST_P(ProductStart, MenuCommandsReachTheMainWindowByName) {
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  Recorder recorder;
  programState().MainWindow = &recorder;
  EXPECT_EQ(form->WindowProc(23050), 1);
  EXPECT_EQ(form->WindowProc(23052), 1);
  EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("practice"), QStringLiteral("deleteBook")}));
  MessageLog log;
  EXPECT_EQ(form->WindowProc(23053), 1);  // not built yet: said so plainly
  EXPECT_EQ(log.texts.size(), 1);
  EXPECT_EQ(form->WindowProc(1), 0);
  programState().MainWindow = form;
}

TEST_P(ProductStart, ClosingIsRefusedWhilePractising) {
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  QPointer<MainForm> alive(form);
  programState().PracticeOpen = true;
  {
    MessageLog log;
    form->btClose_click();
    EXPECT_EQ(log.texts,
              QStringList{QStringLiteral("您还有正在做的练习没有完成，此时不能退出系统。请先切换到练习窗口,完成练习")});
    form->close();
  }
  QApplication::processEvents();
  ASSERT_TRUE(alive);
  EXPECT_TRUE(form->isVisible());
  programState().PracticeOpen = false;
  form->btClose_click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000));
  EXPECT_TRUE(alive.isNull());
}

TEST_P(ProductStart, SmallScreensGetTheShortLayout) {
  MainForm::setScreenHeightForLayout(650);
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->smallScreen());
  EXPECT_EQ(form->height(), 600);
  // Nothing reaches below the window.
  for (QWidget* w : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    EXPECT_LE(w->geometry().bottom(), 600) << w->objectName().toStdString();
  }
  auto* tree = form->findChild<QWidget*>(QStringLiteral("treeQuestion"));
  auto* panel = form->findChild<QWidget*>(QStringLiteral("piChoiceQt"));
  EXPECT_LE(tree->geometry().bottom(), panel->height());
  for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    EXPECT_LE(w->geometry().bottom(), panel->height()) << w->objectName().toStdString();
  }
}

// A huge start page is refused at once; the built-in page still leads in and names the file.
TEST_P(ProductStart, ADamagedStartPageFallsBackToTheBuiltInOne) {
  const QString file = install_.path(mode() == 6 ? QStringLiteral("localwebpage/beforestart_tolvex.htm")
                                                 : QStringLiteral("localwebpage/zerovir_ovrellenew_beforestart.htm"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_TRUE(f.resize(qint64(2) << 30));  // sparse
  f.close();
  // The window is made and its start page requested without waiting: the file is refused unread
  // (never a 2 GB read) and the built-in page goes in its place. The refusal itself is timed by
  // the file readers' own tests.
  qint64 makingMs = -1;
  hooks_.showMainWindow = [&makingMs](ProgramState& s) {
    QElapsedTimer clock;
    clock.start();
    showMainWindow(s.ProductMode);
    makingMs = clock.elapsed();
  };
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  ASSERT_GE(makingMs, 0);
  EXPECT_LT(makingMs, 5000);
  EXPECT_TRUE(form->startPageProblem().contains(QDir::toNativeSeparators(file)))
      << form->startPageProblem().toStdString();
  EXPECT_EQ(pageText(form, QStringLiteral("lbUserName")), QStringLiteral("anna"));
  form->contentView()->runScript(QStringLiteral(
      "document.getElementById('lkbStartGrm').dispatchEvent(new MouseEvent('mousedown', {bubbles: true, button: 0}))"));
  EXPECT_TRUE(QTest::qWaitFor([form] { return form->mainViewEntered(); }, 10000));
}

// Without the installed blank page the start page comes in the built-in one, whole and armed.
TEST_P(ProductStart, WithoutItsBlankPageTheStartPageStillShows) {
  ASSERT_TRUE(QFile::remove(install_.path(QStringLiteral("localwebpage/blank.htm"))));
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->startPageProblem().isEmpty());
  EXPECT_EQ(form->contentView()->url().path(), QStringLiteral("/blank"));
  EXPECT_EQ(pageText(form, QStringLiteral("lbUserName")), QStringLiteral("anna"));
  form->contentView()->runScript(QStringLiteral(
      "document.getElementById('lkbStartGrm').dispatchEvent(new MouseEvent('mousedown', {bubbles: true, button: 0}))"));
  EXPECT_TRUE(QTest::qWaitFor([form] { return form->mainViewEntered(); }, 10000));
}

// A huge book (and, in the grammar product, a huge question index) is refused unread when the
// catalogue is filled; the learner is told which file it was, once, and the main view works.
TEST_P(ProductStart, HugeLearnerAndIndexFilesAreNamedToTheLearner) {
  // A guide with one point, so that the grammar product lists the learner's books.
  install_.writeText(QStringLiteral("grammarguide.txt"),
                     *toGbk(QStringLiteral("CLAS0001第一部分 词法\r\nFILE0003名词|01-001\r\n")));
  MessageLog log;
  MainForm* form = start();
  ASSERT_NE(form, nullptr);
  const ProgramState& state = programState();
  QStringList huge = {state.LearnerDir + QStringLiteral("/userbook_choice/") +
                      practice::bookHead(state.LibraryFiles.value(0).dataFile) + QStringLiteral("错题本.usd")};
  if (mode() == 5) huge << install_.path(QStringLiteral("lib/dedevir.idx"));
  for (const QString& path : huge) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(qint64(2) << 30));  // sparse
  }
  test::enterMainView(form);  // within its usual time
  for (const QString& path : huge) {
    const QString told = refusedFileText(path);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.texts.contains(told); }, 1000)) << log.texts.join(u'|').toStdString();
    EXPECT_EQ(log.texts.count(told), 1);
  }
  form->close();
}

TEST(StartPage, OnlyASoundPageIsShownAsItIs) {
  const QString good = QStringLiteral("<p>欢迎</p><a id=\"lkbStartGrm\">进入</a>");
  const QByteArray gbkGood = *toGbk(good);
  struct Case {
    QByteArray bytes;
    bool sound;
  } cases[] = {
      {good.toUtf8(), true},
      {gbkGood, true},
      {gbkGood + QByteArray("\0trailing", 9), true},                     // read up to the first zero
      {QByteArray("<p>no way in</p>"), false},                           // no start link
      {QByteArray("\xff\xfe\x81\x30 lkbStartGrm \x80\xff", 17), false},  // neither UTF-8 nor GBK
      {QByteArray(), false},
  };
  for (const Case& c : cases) {
    StartPageBody body = startPageBody(&c.bytes, QStringLiteral("/x/start.htm"));
    EXPECT_EQ(body.problem.isEmpty(), c.sound) << c.bytes.toHex().toStdString();
    EXPECT_TRUE(body.html.contains(QLatin1String("lkbStartGrm")));
  }
  StartPageBody missing = startPageBody(nullptr, QStringLiteral("/x/<start>.htm"));
  EXPECT_TRUE(missing.problem.contains(QLatin1String("/x/<start>.htm")));
  EXPECT_TRUE(missing.html.contains(QLatin1String("&lt;start&gt;")));  // the name is text, not markup
  for (const char* id : {"lbUserName", "lbDataDir", "lkbManageUser", "lkbChangeDataDir"})
    EXPECT_TRUE(missing.html.contains(QLatin1String(id))) << id;
}

INSTANTIATE_TEST_SUITE_P(Products, ProductStart, ::testing::Values(5, 6),
                         [](const auto& info) { return info.param == 5 ? "Halvery" : "Quenmoor"; });

}  // namespace
}  // namespace pellacor

#include "main_window_test.moc"
