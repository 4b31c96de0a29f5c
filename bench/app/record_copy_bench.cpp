// Backing up and restoring a well-used learner folder: a 2 MB comment file, three progress
// files, the records page, 30 books and the marks of 100 grammar points (235 files). Each file
// is flushed to the disk, so the figure depends on the disk more than on the processor.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "program/record_copy.h"

namespace {

void write(const QString& path, qsizetype bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(bytes, 'x'));
}

void fillLearnerFolder(const QString& dir) {
  write(dir + QStringLiteral("/dedevir.dat.cmt"), 4000 * 512);
  for (const char* lib : {"newdedevir.dat", "wordsqt1.dat", "wordsqt2.dat"})
    write(dir + QLatin1Char('/') + QLatin1String(lib) + QStringLiteral(".qtag"), 4000 * 4);
  write(dir + QStringLiteral("/records.htm"), 60000);
  for (int i = 0; i < 30; ++i) write(dir + QStringLiteral("/userbook_choice/lib-book%1.usd").arg(i), 400);
  for (int i = 0; i < 100; ++i) {
    write(dir + QStringLiteral("/userguide/03-%1.bmk").arg(i, 3, 10, QLatin1Char('0')), 800);
    write(dir + QStringLiteral("/userguide/tmp03-%1.bmk").arg(i, 3, 10, QLatin1Char('0')), 800);
  }
}

void BM_BackupLearnerFolder(benchmark::State& state) {
  QTemporaryDir root;
  const QString learner = root.filePath(QStringLiteral("data/anna.ile"));
  fillLearnerFolder(learner);
  QDir().mkpath(root.filePath(QStringLiteral("usb")));
  for (auto _ : state) {
    auto r = pellacor::backupLearnerFolder(learner, root.filePath(QStringLiteral("usb")), QStringLiteral("anna"));
    if (r.kind != pellacor::RecordCopyResult::Done) state.SkipWithError("backup failed");
  }
}
BENCHMARK(BM_BackupLearnerFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RestoreLearnerFolder(benchmark::State& state) {
  QTemporaryDir root;
  const QString learner = root.filePath(QStringLiteral("data/anna.ile"));
  fillLearnerFolder(learner);
  fillLearnerFolder(root.filePath(QStringLiteral("usb/anna.ile")));
  for (auto _ : state) {
    auto r = pellacor::restoreLearnerFolder(root.filePath(QStringLiteral("usb")), QStringLiteral("anna"), learner);
    if (r.kind != pellacor::RecordCopyResult::Done) state.SkipWithError("restore failed");
  }
}
BENCHMARK(BM_RestoreLearnerFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
