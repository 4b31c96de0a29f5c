// Opening a practice page: load the blank page, render the questions, put them into the view
// and hook their events. Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fixtures.h"
#include "forms/choice_qt_form.h"
#include "shell/html_view.h"
#include "shell/library_binding.h"
#include "program/program_state.h"

namespace {

QTemporaryDir* install() {
  static QTemporaryDir* dir = [] {
    auto* d = new QTemporaryDir;
    pellacor::ProgramState& s = pellacor::programState();
    pellacor::setProductTables(s, 5);
    s.InstallDir = d->path();
    s.SkinDir = d->filePath("grammarinterface");
    s.LearnerDir = d->filePath("learner.ile");
    s.SettingsAppName = QStringLiteral("PracticeBench");
    QDir().mkpath(s.LearnerDir);
    QDir().mkpath(d->filePath("grammarguide"));
    QDir().mkpath(d->filePath("alltmpfile"));
    QDir().mkpath(d->filePath("lib"));
    for (const char* page : {"grammarguide/zerovir_grammarqtblank.htm", "alltmpfile/blank.htm"}) {
      QFile f(d->filePath(page));
      f.open(QIODevice::WriteOnly);
      f.write("<html><head><title>bench</title></head><body></body></html>");
    }
    corvalis::testing::writeLibrary(d->filePath("lib/newdedevir.dat").toStdString(),
                                    corvalis::testing::sampleQuestions(2000), true);
    pellacor::setLibraryDir(QStringLiteral(PRACTICE_BENCH_LIBDIR));
    return d;
  }();
  return dir;
}

void BM_OpenPracticePage(benchmark::State& state) {
  install();
  const int questions = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto* form = new pellacor::ChoiceQtForm;
    const int n = form->LoadChoiceQuiz("", "lib/newdedevir.dat", "", 0, {}, -1, -1, 2, questions, false);
    if (n != questions) state.SkipWithError("page not built");
    state.PauseTiming();
    delete form;
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenPracticePage)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  pellacor::registerAppScheme();
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
