// A practice page of 10,000 questions rendered into the program's 40,000,000-byte buffer, beside
// the same markup merely appended into that buffer line by line: no renderer can do less.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

namespace {

using bench::fastest;

struct RenderFixture {
  TempDir dir;
  int n;
  std::vector<int32_t> list, recorded;
  std::vector<char> page = std::vector<char>(40000000);
  int h;

  explicit RenderFixture(int count) : n(count), recorded(count, 0) {
    auto qs = sampleQuestions(n);
    for (auto& q : qs) q.stem += " He ____ to the library every day before he went to school in the morning.";
    writeLibrary(dir.file("lib.dat"), qs, true);
    h = vcChoiceQtFile_Open(dir.file("lib.dat").c_str(), "rb", 1);
    list.push_back(n);
    for (int i = 0; i < n; ++i) list.push_back(n - 1 - i);
    for (int i = 0; i < n; i += 3) recorded[i] = 1 + i % 4;
  }
  ~RenderFixture() { vcChoiceQtFile_Close(h); }

  int render() {
    return vcChoiceQtFile_MakeHtmlInMemEx(h, page.data(), 0, 0, "1.gif", list.data(), 0, 1, -1, 1, 0, recorded.data(),
                                          static_cast<int>(page.size()));
  }
};

}  // namespace

static void BM_RenderPage(benchmark::State& state) {
  RenderFixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int r = f.render();
    benchmark::DoNotOptimize(r);
  }
  state.counters["bytes"] = static_cast<double>(std::strlen(f.page.data()));
}
BENCHMARK(BM_RenderPage)->Arg(10000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// The reference: the page the renderer makes, appended into a second buffer of the same size one
// line at a time (the renderer writes a line or less per append), with the same bounds check.
static void BM_RenderPageReferenceAppend(benchmark::State& state) {
  RenderFixture f(static_cast<int>(state.range(0)));
  f.render();
  const std::string_view markup(f.page.data());
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < markup.size();) {
    size_t end = std::min(markup.find('\n', at), markup.size() - 1) + 1;
    lines.push_back(markup.substr(at, end - at));
    at = end;
  }
  std::vector<char> out(f.page.size());
  for (auto _ : state) {
    size_t length = 0;
    for (std::string_view line : lines) {
      if (line.size() >= out.size() - length) break;
      std::memcpy(out.data() + length, line.data(), line.size());
      length += line.size();
    }
    out[length] = '\0';
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(markup.size());
}
BENCHMARK(BM_RenderPageReferenceAppend)->Arg(10000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
