// Opening a library and reading all its answers; choosing questions from a large index.
#include <benchmark/benchmark.h>

#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

// Times one full open, answer read and close of a library with the argument's question count. The
// library file is written once, outside the timed loop.
static void BM_OpenAndReadAnswers(benchmark::State& state) {
  TempDir dir;
  const int n = static_cast<int>(state.range(0));
  writeLibrary(dir.file("lib.dat"), sampleQuestions(n), true);
  std::vector<int32_t> answers(n);
  for (auto _ : state) {
    int h = vcChoiceQtFile_Open(dir.file("lib.dat").c_str(), "rb", 1);
    vcChoiceQtFile_GetAnswers(h, answers.data());
    vcChoiceQtFile_Close(h);
    benchmark::DoNotOptimize(answers.data());
  }
}
BENCHMARK(BM_OpenAndReadAnswers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_ChoseQts(benchmark::State& state) {
  TempDir dir;
  std::vector<QtIdxEntry> idx;
  for (int i = 0; i < 10000; ++i)
    idx.push_back({0, 1 + i % 13, static_cast<int32_t>((1001 + i % 40) | (i % 9 == 0 ? 0x80000000u : 0u))});
  writeBytes(dir.file("lib.idx"), std::string(reinterpret_cast<const char*>(idx.data()), idx.size() * sizeof idx[0]));
  // All four codes fall within 1001 to 1040, so each one matches entries in the index.
  const int32_t codes[] = {1001, 1005, 1017, 1023};
  std::vector<int32_t> out(idx.size());
  for (auto _ : state) {
    int r = vcChoseQts(dir.file("lib.idx").c_str(), 0, -1, -1, 4, codes, 0, 3, 9, nullptr, out.data());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ChoseQts)->Unit(benchmark::kMicrosecond);
