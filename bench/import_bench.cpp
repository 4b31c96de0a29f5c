// A 10,000-question text file imported into a fresh book with the duplicate check on.
#include <benchmark/benchmark.h>

#include <string>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

static void BM_ImportWithDuplicateCheck(benchmark::State& state) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    // Every hundredth question repeats an earlier one.
    int q = i % 100 == 99 ? i - 50 : i;
    text += std::to_string(i + 1) + ". Question number " + std::to_string(q) + " asks what he ___ yesterday.\r\n";
    text += "A. went  B. goes  C. " + std::to_string(q) + "  D. going\r\n";
    text += "KNO 01005\r\nDGR 3\r\nCLS z\r\n#" + std::string(1, static_cast<char>('A' + q % 4)) + "\r\n";
    text += "CMT-Past tense, because of yesterday.\r\n";
  }
  writeBytes(dir.file("q.txt"), text);
  const std::string book = dir.file("book.imp"), report = dir.file("report.txt");
  for (auto _ : state) {
    int r = vcChoiceQtFile_AddQtTextFile(book.c_str(), dir.file("q.txt").c_str(), 1, "Mark", report.c_str());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ImportWithDuplicateCheck)->Unit(benchmark::kMillisecond);
