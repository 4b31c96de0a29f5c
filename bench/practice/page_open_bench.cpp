// Opening a practice page beside its reference. Needs a display (xvfb-run) and the built grammar
// product (its page files, pictures and library are used as installed).
//
// Each repetition opens, in turn:
//   bare   the same document in a plain web view: the blank page the window uses with the
//          questions' markup as its body; no channel, no page script, no marks. Timed from
//          creating the view to the load finished and laid out.
//   window the practice window as the launcher opens it (load, degree marks on, shown), timed
//          from creating it to its page loaded, armed and marked, and laid out. As in the
//          program, the view it takes was prepared at idle beforehand (after the start page or
//          the previous practice window): the bench waits for it before timing.
//   window_own_view  the same window with no view prepared (one opened before the prepared
//          view is ready): it creates its view and loads the blank page itself.
//   empty  the blank page alone in a plain web view: the fixed cost (creating a view, starting
//          its page, one request and one layout) that both figures above contain.
// Reported: the fastest repetition of each and their ratio (the machine is shared).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include "bench_support.h"
#include "fixtures.h"
#include "forms/choice_qt_form.h"
#include "forms/practice_launch.h"
#include "forms/practice_page.h"
#include "program/gbk_text.h"
#include "program/program_state.h"
#include "shell/html_view.h"
#include "shell/library_binding.h"

namespace {

const QString kDist = QStringLiteral(PRACTICE_BENCH_DIST);
const QString kBlankPage = QStringLiteral("grammarguide/zerovir_grammarqtblank.htm");

// Stems and choices of a usual length, so the page is laid out like a real one.
std::vector<corvalis::testing::Question> questions(int n) {
  std::vector<corvalis::testing::Question> qs;
  for (int i = 0; i < n; ++i) {
    const std::string k = std::to_string(i);
    qs.push_back({"Question " + k + ": The man ______ we met at the station yesterday is an old friend of my father's.",
                  {"who" + k, "whom he", "which", "whose"},
                  i % 4,
                  "Comment " + k,
                  1 + i % 13,
                  1001 + i % 7,
                  1});
  }
  return qs;
}

bool copyFrom(const QString& dist, const QString& to, const QString& rel) {
  QDir().mkpath(QFileInfo(to + "/" + rel).path());
  return QFile::copy(dist + "/" + rel, to + "/" + rel);
}

// A product folder with the installed page files, pictures and stylesheet.
QTemporaryDir* install() {
  static QTemporaryDir* dir = [] {
    auto* d = new QTemporaryDir;
    const QString root = d->path();
    pellacor::ProgramState& s = pellacor::programState();
    pellacor::setProductTables(s, 5);
    s.InstallDir = root;
    s.SkinDir = d->filePath("grammarinterface");
    s.LearnerDir = d->filePath("learner.ile");
    s.SettingsAppName = QStringLiteral("PracticeBench");
    QDir().mkpath(s.LearnerDir);
    QDir().mkpath(d->filePath("lib"));
    bool ok = copyFrom(kDist, root, kBlankPage) && copyFrom(kDist, root, "pellacor.css") &&
              copyFrom(kDist, root, "alltmpfile/blank.htm");
    for (const QString& sub : {QStringLiteral("grammarguide"), QStringLiteral("grammarinterface/ChoiceQtForm")})
      for (const QString& f : QDir(kDist + "/" + sub).entryList({"*.gif", "*.bmp", "*.png", "*.jpg"}, QDir::Files))
        ok = copyFrom(kDist, root, sub + "/" + f) && ok;
    if (!ok) qFatal("the built grammar product is missing in %s", qPrintable(kDist));
    corvalis::testing::writeLibrary(d->filePath("lib/newdedevir.dat").toStdString(), questions(2000), true);
    pellacor::setLibraryDir(kDist);
    return d;
  }();
  return dir;
}

// Runs the event loop until `done` is called.
void waitFor(const std::function<void(std::function<void()>)>& start) {
  QEventLoop loop;
  start([&loop] { loop.quit(); });
  loop.exec();
}

// Forces style and layout of the whole page, then answers.
const QString kLaidOut = QStringLiteral("document.body.scrollHeight");

constexpr QSize kViewSize(1022, 640);

// Stands for the main window the launcher opens practice windows from.
class MainWindow : public QWidget {
  Q_OBJECT
 public:
  Q_INVOKABLE void QtFormUnloaded() {}  // what a closing practice window tells it
};

QWidget* mainWindow() {
  static QWidget* w = new MainWindow;
  return w;
}

// The view the launcher's window takes, prepared at idle as the program does.
void prepareView() {
  const QUrl blank = pellacor::PracticePage::blankPage(pellacor::programState().ProductMode);
  if (!pellacor::HtmlView::spareReady(blank)) pellacor::preparePracticeView(mainWindow());
  while (!pellacor::HtmlView::spareReady(blank)) waitFor([](std::function<void()> done) { QTimer::singleShot(20, done); });
}

qint64 openWindow(int n, QString* referencePage, bool prepared = true) {
  prepareView();
  if (!prepared) delete mainWindow()->findChild<pellacor::HtmlView*>();
  QElapsedTimer t;
  t.start();
  auto* form = new pellacor::ChoiceQtForm;
  form->SetCallingForm(mainWindow());
  if (form->LoadChoiceQuiz("", "lib/newdedevir.dat", "", 0, {}, -1, -1, 2, n, false) != n) qFatal("page not built");
  form->ShowDegree(true);
  form->show();
  waitFor([&](std::function<void()> done) {
    QObject::connect(form, &pellacor::ChoiceQtForm::pageShown, form,
                     [form, done] { form->quizView()->runScript(kLaidOut, [done](const QVariant&) { done(); }); });
  });
  const qint64 ms = t.nsecsElapsed();
  if (referencePage != nullptr) {
    // The document as the window shows it, before any script: the blank page with the
    // questions' markup as its body.
    QFile f(install()->filePath(kBlankPage));
    f.open(QIODevice::ReadOnly);
    QString page = pellacor::decodePageText(f.readAll());
    page.replace(QStringLiteral("</body>"), pellacor::fromGbk(form->session().pageHtml()) + QStringLiteral("</body>"));
    *referencePage = page;
  }
  form->close();
  QCoreApplication::processEvents();
  prepareView();  // the next view, prepared at idle after the page was shown, before anything else is timed
  return ms;
}

qint64 openBare(const QString& relPath) {
  QElapsedTimer t;
  t.start();
  auto* view = new QWebEngineView;
  view->resize(kViewSize);
  view->show();
  waitFor([&](std::function<void()> done) {
    QObject::connect(view, &QWebEngineView::loadFinished, view, [view, done](bool) {
      view->page()->runJavaScript(kLaidOut, [done](const QVariant&) { done(); });
    });
    view->load(pellacor::HtmlView::localUrl(relPath));
  });
  const qint64 ms = t.nsecsElapsed();
  delete view;
  QCoreApplication::processEvents();
  return ms;
}

void BM_OpenPracticePage(benchmark::State& state) {
  install();
  const int n = static_cast<int>(state.range(0));
  const QString relPath = QStringLiteral("grammarguide/bench_page_%1.htm").arg(n);
  QString page;
  openWindow(n, &page);  // warms the engine and gives the reference document
  QFile f(install()->filePath(relPath));
  if (!f.open(QIODevice::WriteOnly) || f.write(page.toUtf8()) < 0) qFatal("cannot write the reference page");
  f.close();
  openBare(relPath);
  std::vector<double> empty, bare, window, ownView;
  for (auto _ : state) {
    empty.push_back(openBare(kBlankPage) / 1e6);
    bare.push_back(openBare(relPath) / 1e6);
    window.push_back(openWindow(n, nullptr) / 1e6);
    ownView.push_back(openWindow(n, nullptr, false) / 1e6);
    state.SetIterationTime(window.back() / 1e3);
  }
  state.counters["empty_ms"] = bench::fastest(empty);
  state.counters["bare_ms"] = bench::fastest(bare);
  state.counters["window_ms"] = bench::fastest(window);
  state.counters["window_own_view_ms"] = bench::fastest(ownView);
  state.counters["ratio"] = bench::fastest(window) / bench::fastest(bare);
}
BENCHMARK(BM_OpenPracticePage)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
  pellacor::registerAppScheme();
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QTemporaryDir home;
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) qputenv(var, home.path().toUtf8());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  delete mainWindow();  // with the view it holds, before the web engine goes
  return 0;
}

#include "page_open_bench.moc"
