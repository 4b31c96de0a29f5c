/*
 * Shared helpers for the shell tests, plus the test main. TempInstall builds a product folder in a
 * temporary directory, with links to the built libraries, and writes the index file, start pages
 * and library into it. startupHooks gives default hooks, and MessageLog captures messages by
 * swapping the message sink and restores it on destruction. showInstalledProduct and enterMainView
 * drive the real main window on the built product folder. pageValue and pressInPage run script in
 * an HtmlView and wait for the result by processing events. main isolates the user folders and
 * installs a printing sink before QApplication and the tests, and clearSettings depends on that
 * isolation.
 */
#include "shell/tests/test_support.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <optional>

#include "catalogue/product_forms.h"
#include "shell/library_binding.h"

#include "marlowic2013.h"
#include "program/gbk_text.h"
#include "program/program_state.h"
#include "shell/html_view.h"

namespace pellacor::test {

// The built libraries are linked rather than copied; a test removes a link to simulate a missing
// library.
TempInstall::TempInstall(int mode) : mode_(mode) {
  // The libraries as built, beside the "program" like in a product folder.
  const QString libs = QStringLiteral(PELLACOR_TEST_LIBDIR);
  for (const char* lib : {"libcorvalis2013.so", "libmarlowic2013.so"}) {
    QFile::link(libs + QLatin1Char('/') + QLatin1String(lib), dir_.filePath(QLatin1String(lib)));
  }
}

// Parent folders are made first; rel may also be an absolute path, which QDir::filePath returns as
// is; Truncate replaces earlier content.
void TempInstall::writeText(const QString& rel, const QByteArray& bytes) const {
  QString file = dir_.filePath(rel);
  QDir().mkpath(QFileInfo(file).path());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// The layout is: title, two filler lines, the app name padded with two spaces on each side (so the
// trim is tested), then four more lines. Lines end in CRLF, the text is encoded as GBK, and the
// file name comes from contentIndexFile(mode_).
void TempInstall::writeIndexFile(const QString& title, const QString& app) const {
  QString text =
      title + QStringLiteral("\r\nline2\r\nline3\r\n  ") + app + QStringLiteral("  \r\n5\r\n6\r\n7\r\n8\r\n");
  writeText(contentIndexFile(mode_), *toGbk(text));
}

void TempInstall::writeStartPages() const {
  // Clearly stand-ins: only what the program needs of a start page.
  const QString blank = QStringLiteral("<html><head><title>blank</title></head><body></body></html>");
  writeText(QStringLiteral("localwebpage/blank.htm"), blank.toUtf8());
  writeText(QStringLiteral("grammarguide/blank.htm"), blank.toUtf8());
  writeText(QStringLiteral("grammarguide/blank2.htm"), blank.toUtf8());
  writeText(QStringLiteral("null.htm"), blank.toUtf8());
  // The element ids here are the ones the main window fills in or reacts to; enterMainView presses
  // lkbStartGrm.
  const QString page = QStringLiteral(
      "<h1>测试用开始页</h1><p>用户：<span id=\"lbUserName\"></span></p><p>文件夹：<span id=\"lbDataDir\"></span></p>"
      "<a id=\"lkbStartGrm\" href=\"#\">进入</a> <a id=\"lkbManageUser\" href=\"#\">用户管理</a> "
      "<a id=\"lkbOther\" href=\"#\">其他</a>");
  QString file = dir_.filePath(mode_ == 6 ? QStringLiteral("localwebpage/beforestart_tolvex.htm")
                                          : QStringLiteral("localwebpage/zerovir_ovrellenew_beforestart.htm"));
  // The start page goes through the engine call with both path and content as GBK, and the call
  // must return 1; the file name depends on the mode.
  ASSERT_EQ(vcInitGrammarIdxEx(toGbk(file)->constData(), toGbk(page)->constData()), 1);
}

// setProductTables runs first, so LibraryFiles[0].dataFile names the library for mode_; for
// example, 2 records write 3064 zero bytes.
void TempInstall::writeLibrary(int records) const {
  setProductTables(programState(), mode_);
  writeText(programState().LibraryFiles.value(0).dataFile, QByteArray(records * 1532, '\0'));
}

void TempInstall::writeProduct(const QString& app) const {
  writeIndexFile(mode_ == 6 ? QStringLiteral("Quenmoor 词汇") : QStringLiteral("Halvery 语法"), app);
  writeStartPages();
  writeLibrary(2);
}

// The defaults pass the version check, answer every page read with nothing (so local pages are
// used) and log in as "anna"; the other dialog hooks are left unset.
StartupHooks startupHooks(const TempInstall& install) {
  StartupHooks hooks;
  hooks.installDir = install.dir();
  hooks.engineVersion = QStringLiteral("6.4.2");
  hooks.lockDir = install.path(QStringLiteral("run"));
  hooks.readPage = [](const QString&, int) { return std::optional<QByteArray>(); };
  hooks.loginDialog = [] { return QStringLiteral("anna"); };
  return hooks;
}

// Every message is appended, and answer is what the sink returns to a caller asking a question.
// The previous sink is kept so nested logs restore in order.
MessageLog::MessageLog(bool answer) {
  previous_ = setMessageSink([this, answer](const QString& text, MessageKind) {
    texts << text;
    return answer;
  });
}

MessageLog::~MessageLog() { setMessageSink(previous_); }

// The product folder is the parent of the library folder plus halvery for mode 5, quenmoor
// otherwise. The state is filled as a start would fill it, with the fixed learner "tester", and
// the library and current folders are set before the engine mode and the main window. It waits up
// to 30 s for the start page.
MainForm* showInstalledProduct(int mode, const QString& learnerRoot, const QString& settingsApp) {
  QString product = mode == 5 ? QStringLiteral("halvery") : QStringLiteral("quenmoor");
  QDir dist(QStringLiteral(PELLACOR_TEST_LIBDIR));
  dist.cdUp();
  ProgramState& s = programState();
  setProductTables(s, mode);
  s.InstallDir = dist.filePath(product);
  s.SkinDir = s.InstallDir + QStringLiteral("/grammarinterface");
  s.SettingsAppName = settingsApp;
  s.StartPageBase = QStringLiteral("file:///") + s.InstallDir + QStringLiteral("/localwebpage/");
  s.LearnerName = QStringLiteral("tester");
  s.DataDir = learnerRoot;
  s.LearnerDir = learnerRoot + QStringLiteral("/tester.ile");
  s.LaunchOrigin = kFromMainWindow;
  QDir().mkpath(s.LearnerDir + QStringLiteral("/userbook_choice"));
  QDir().mkpath(s.LearnerDir + QStringLiteral("/userguide"));
  setLibraryDir(s.InstallDir);
  QDir::setCurrent(s.InstallDir);
  VC_CALL(Corvalis, -1, vcSetProductMode, mode);
  MainForm* form = showMainWindow(mode);
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->startPageShown(); }, 30000));
  return form;
}

void enterMainView(MainForm* form) {
  // The learner's click, through the page: the main view must be usable at once.
  EXPECT_TRUE(pressInPage(form->contentView(), QStringLiteral("lkbStartGrm")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->mainViewReady(); }, 2000));
}

namespace {

// Empty until isolateUserFolders runs; clearSettings checks it to stay inside the isolated folder.
QString& isolatedHome() {
  static QString home;
  return home;
}

// Everything a test could write to the user's folders goes into one temporary folder.
void isolateUserFolders() {
  // The static directory lives until the process ends. The runtime folder is owner-only, as
  // XDG_RUNTIME_DIR requires, and the variables are set before QApplication so QStandardPaths
  // picks them up.
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pellacor-app-test-XXXXXX"));
  isolatedHome() = dir.path();
  for (const char* sub : {"config", "runtime", "cache", "data"}) QDir().mkpath(dir.filePath(QLatin1String(sub)));
  QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("HOME", dir.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
  qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("runtime")).toUtf8());
  qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
  qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Messages nobody asked to see are printed, never shown in a box that would wait for a click.
bool printMessage(const QString& text, MessageKind) {
  // Returning true answers yes to any question.
  fprintf(stderr, "message: %s\n", qPrintable(text));
  return true;
}

}  // namespace

// The answer lives in a shared_ptr, so a callback that comes after the deadline writes to live
// storage. Events are processed in 20 ms slices until the answer arrives or timeoutMs passes, and
// a timeout gives an invalid QVariant.
QVariant pageValue(HtmlView* view, const QString& script, int timeoutMs) {
  auto answer = std::make_shared<std::optional<QVariant>>();
  view->runScript(script, [answer](const QVariant& v) { *answer = v; });
  QDeadlineTimer deadline(timeoutMs);
  while (!answer->has_value() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return answer->value_or(QVariant());
}

// The spy exists before the script runs, so an event raised during pageValue is counted. The id is
// JSON-encoded inside an array so any quotes are escaped. The result depends only on htmlEvent
// being seen, now or within 2 s, not on whether the element was found.
bool pressInPage(HtmlView* view, const QString& id) {
  QSignalSpy handled(view, &HtmlView::htmlEvent);
  QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact));
  pageValue(view, QStringLiteral("(function(ids){var e=document.getElementById(ids[0]); if(!e) return 0;"
                                 "e.dispatchEvent(new MouseEvent('mousedown',{bubbles:true,button:0}));"
                                 "if (e.type==='radio') e.checked=true; return 1;})(%1)")
                      .arg(quoted));
  return !handled.isEmpty() || handled.wait(2000);
}

// Refuses unless the config location lies inside the isolated home, then points IniFormat user
// settings back there before removing the pellacor folder.
void clearSettings() {
  QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  ASSERT_FALSE(isolatedHome().isEmpty());
  ASSERT_TRUE(config.startsWith(isolatedHome())) << "refusing to clear " << config.toStdString();
  // Tests that keep their settings in a folder of their own point the whole process there;
  // back to the isolated folder first, so no test reads what an earlier one stored.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
  QDir(config + QStringLiteral("/pellacor")).removeRecursively();
}

}  // namespace pellacor::test

// Order matters: folders are isolated and the sink installed before QApplication and any test;
// without DISPLAY the offscreen platform is used; registerAppScheme runs before QApplication is
// built.
int main(int argc, char** argv) {
  pellacor::test::isolateUserFolders();
  pellacor::setMessageSink(pellacor::test::printMessage);
  // Plain widget tests run anywhere; views of pages need the display that xvfb-run gives.
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pellacor::registerAppScheme();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
