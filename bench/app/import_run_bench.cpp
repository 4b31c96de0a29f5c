// The import dialog's whole work for a 10,000-question UTF-8 file with Chinese explanations:
// reading, conversion to GBK, the format check and the import with repeats skipped, into a
// fresh book. The dialog runs this off its own thread; here it shows how long the learner waits.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "catalogue/import/question_import.h"
#include "shell/library_binding.h"

namespace {

void BM_ImportUtf8File(benchmark::State& state) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("install/alltmpfile"));
  QDir(dir.path()).mkpath(QStringLiteral("learner/userbook_choice"));
  QString text;
  for (int i = 0; i < 10000; ++i) {
    text += QStringLiteral("%1. Question number %1 asks what he ___ yesterday.\n").arg(i + 1);
    text += QStringLiteral("A. went  B. goes  C. %1  D. going\n#%2\n").arg(i).arg(QChar(u'A' + i % 4));
    text += QStringLiteral("过去时：yesterday 表示过去的时间。\n");
  }
  QFile f(dir.filePath(QStringLiteral("q.txt")));
  f.open(QIODevice::WriteOnly);
  f.write(text.toUtf8());
  f.close();
  pellacor::import::ImportRequest request;
  request.textFile = f.fileName();
  request.bookName = QStringLiteral("bench");
  request.mark = QStringLiteral("期中");
  request.answersApart = false;
  request.installDir = dir.filePath(QStringLiteral("install"));
  request.learnerDir = dir.filePath(QStringLiteral("learner"));
  const auto engine = pellacor::import::ImportEngine::bound();
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(pellacor::import::bookPathOf(request.learnerDir, request.bookName));
    state.ResumeTiming();
    auto outcome = pellacor::import::runImport(request, engine);
    if (outcome.count.stored != 10000) state.SkipWithError("not every question was imported");
  }
}
BENCHMARK(BM_ImportUtf8File)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  pellacor::setLibraryDir(QStringLiteral(PELLACOR_BENCH_INSTALL));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
