// A practice page of 10,000 questions rendered into the program's 40,000,000-byte buffer.
#include <benchmark/benchmark.h>

#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

static void BM_RenderPage(benchmark::State& state) {
  TempDir dir;
  const int n = static_cast<int>(state.range(0));
  auto qs = sampleQuestions(n);
  for (auto& q : qs) q.stem += " He ____ to the library every day before he went to school in the morning.";
  writeLibrary(dir.file("lib.dat"), qs, true);
  int h = vcChoiceQtFile_Open(dir.file("lib.dat").c_str(), "rb", 1);
  std::vector<int32_t> list{n};
  for (int i = 0; i < n; ++i) list.push_back(n - 1 - i);
  std::vector<int32_t> recorded(n, 0);
  for (int i = 0; i < n; i += 3) recorded[i] = 1 + i % 4;
  std::vector<char> page(40000000);
  for (auto _ : state) {
    int r = vcChoiceQtFile_MakeHtmlInMemEx(h, page.data(), 0, 0, "1.gif", list.data(), 0, 1, -1, 1, 0,
                                           recorded.data(), static_cast<int>(page.size()));
    benchmark::DoNotOptimize(r);
  }
  vcChoiceQtFile_Close(h);
}
BENCHMARK(BM_RenderPage)->Arg(10000)->Unit(benchmark::kMillisecond);
