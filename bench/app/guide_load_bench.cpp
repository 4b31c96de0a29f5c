// Entering the grammar product's main view: both trees built from the shipped guide file and
// index, shown in their tree controls, and the first document read. Target: under 200 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include "catalogue/model/catalogue_io.h"
#include "catalogue/view/tree_mirror.h"
#include "grammar/grammar_id.h"
#include "grammar/guide_model.h"
#include "shell/library_binding.h"

namespace {

const QString kInstall = QStringLiteral(PELLACOR_BENCH_INSTALL);

void BM_EnterGrammarMainView(benchmark::State& state) {
  QTreeWidget article, catalogue;
  for (auto _ : state) {
    pellacor::GuideModel model;
    if (model.load(kInstall, QStringLiteral("/nonexistent-learner")) != pellacor::GuideLoad::Loaded) {
      state.SkipWithError("guide file missing");
      return;
    }
    pellacor::mirrorTree(&article, model.article);
    pellacor::mirrorTree(&catalogue, model.catalogue.tree);
    auto path = model.documentPath(pellacor::keyTail(model.article.node(model.article.size() - 1).key));
    auto text = path ? pellacor::readScrambledPage(*path) : std::nullopt;
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_EnterGrammarMainView)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  pellacor::setLibraryDir(kInstall);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
