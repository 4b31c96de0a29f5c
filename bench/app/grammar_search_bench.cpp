// Content search of the grammar guide in C++: every document unscrambled, its visible text taken
// and every occurrence of a word found. Targets: the whole shipped guide under 30 ms; a
// generated guide of 250 documents of 20 KB each under 150 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "catalogue/model/catalogue_io.h"
#include "grammar/grammar_search.h"
#include "shell/library_binding.h"

namespace {

const QString kInstall = QStringLiteral(PELLACOR_BENCH_INSTALL);

void BM_SearchShippedGuide(benchmark::State& state) {
  auto docs = pellacor::guideDocuments(kInstall, QStringLiteral("/nonexistent-learner"));
  if (docs.empty()) {
    state.SkipWithError("no shipped documents");
    return;
  }
  size_t hits = 0;
  for (auto _ : state) hits = pellacor::searchContent(docs, QStringLiteral("the")).size();
  state.counters["documents"] = static_cast<double>(docs.size());
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_SearchShippedGuide)->Unit(benchmark::kMillisecond);

// A document of about 20 KB: English and Chinese text with tags and references, as the guide has.
QString generatedDocument(int n) {
  const QString piece = QStringLiteral(
      "<h3>一、用法 %1</h3><p>The <b>present</b> perfect tense links the past with the present: "
      "I <i>have</i> lived here for ten years &mdash; 我在这里住了十年。</p>"
      "<ul class=\"example\"><li>She has already finished her homework.<br>她已经完成了作业。</li>"
      "<li>Have you ever been to Beijing?<br>你去过北京吗？&nbsp;&rarr;</li></ul>\n");
  QString doc;
  while (doc.size() * 2 < 20 * 1024) doc += piece.arg(n);
  return doc;
}

void BM_SearchGeneratedGuide(benchmark::State& state) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("grammarguide"));
  for (int i = 0; i < 250; ++i) {
    QString id =
        QStringLiteral("%1-%2").arg(i / 50 + 1, 2, 10, QLatin1Char('0')).arg(i % 50 + 1, 3, 10, QLatin1Char('0'));
    pellacor::writeScrambledPage(dir.filePath(QStringLiteral("grammarguide/grm_%1.htm").arg(id)), generatedDocument(i));
  }
  auto docs = pellacor::guideDocuments(dir.path(), QStringLiteral("/nonexistent-learner"));
  size_t hits = 0;
  for (auto _ : state) hits = pellacor::searchContent(docs, QStringLiteral("have")).size();
  state.counters["documents"] = static_cast<double>(docs.size());
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_SearchGeneratedGuide)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  pellacor::setLibraryDir(kInstall);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
