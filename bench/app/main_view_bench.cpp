// The learner's click on the start page's "开始学习" link until the main view is usable (its
// panels in place and, in the grammar product, the guide's page loaded with the remembered point),
// in both products on their installed data. The click goes through the page like a real one.
// Target: under 300 ms. Needs a display: xvfb-run -a build/app/catalogue/main_view_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "catalogue/product_forms.h"
#include "program/program_state.h"
#include "shell/html_view.h"
#include "shell/library_binding.h"

namespace {

QTemporaryDir* home = nullptr;

pellacor::MainForm* openStartPage(int mode) {
  using namespace pellacor;
  const QString product = mode == 5 ? QStringLiteral("halvery") : QStringLiteral("quenmoor");
  ProgramState& s = programState();
  s.ProductMode = mode;
  setProductTables(s, mode);
  s.InstallDir = QStringLiteral(PELLACOR_BENCH_DIST) + u'/' + product;
  s.SkinDir = s.InstallDir + QStringLiteral("/grammarinterface");
  s.SettingsAppName = QStringLiteral("MainViewBench");
  s.StartPageBase = QStringLiteral("file:///") + s.InstallDir + QStringLiteral("/localwebpage/");
  s.LearnerName = QStringLiteral("bench");
  s.DataDir = home->path();
  s.LearnerDir = home->path() + QStringLiteral("/bench.ile");
  QDir().mkpath(s.LearnerDir + QStringLiteral("/userbook_choice"));
  QDir().mkpath(s.LearnerDir + QStringLiteral("/userguide"));
  setLibraryDir(s.InstallDir);
  QDir::setCurrent(s.InstallDir);
  MainForm* form = showMainWindow(mode);
  // The program's own event loop until the start page is up: polling with pauses in between
  // (QTest::qWaitFor) would hold back the pages loading meanwhile.
  QEventLoop loop;
  QObject::connect(form, &MainForm::startPageLoaded, &loop, &QEventLoop::quit);
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  if (!form->startPageShown()) loop.exec();
  return form->startPageShown() ? form : nullptr;
}

void BM_MainViewAfterStartClick(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    pellacor::MainForm* form = openStartPage(mode);
    if (form == nullptr) {
      state.SkipWithError("the start page did not show");
      return;
    }
    QElapsedTimer clock;
    clock.start();
    form->contentView()->runScript(
        QStringLiteral("document.getElementById('lkbStartGrm').dispatchEvent(new MouseEvent('mousedown', {bubbles: "
                       "true, button: 0}))"));
    while (!form->mainViewReady() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    if (!form->mainViewReady()) state.SkipWithError("the main view did not become usable");
    form->close();
    delete form;
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_MainViewAfterStartClick)
    ->Arg(5)
    ->Arg(6)
    ->ArgName("mode")
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  home = &dir;
  // The bench's own settings and caches, never the user's.
  qputenv("HOME", dir.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
  qputenv("XDG_CACHE_HOME", (dir.path() + QStringLiteral("/cache")).toUtf8());
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  pellacor::registerAppScheme();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
