// 200 terms with their variant forms over 10,000 questions, all four fields.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis::testing;

namespace {

// Each question takes the verb at i % 20, so in 10,000 questions every verb occurs 500 times.
const char* kWords[] = {"take", "make", "go",    "run",  "look",  "give", "keep",  "turn", "bring", "put",
                        "set",  "hold", "stand", "fall", "break", "call", "carry", "come", "cut",   "draw"};

std::vector<Question> realisticLibrary(int n) {
  std::vector<Question> qs;
  for (int i = 0; i < n; ++i) {
    std::string w = kWords[i % 20];
    // The question number in every stem keeps the stems distinct; the choices and the comment are
    // the same in every question.
    qs.push_back({"The manager decided to " + w + " over the project after the meeting had ___ for hours " +
                      std::to_string(i) + ".",
                  {"lasted", "continued", "gone on", "kept up"},
                  i % 4,
                  "Explanation: the phrase means to assume control; compare other verbs of the family.\n",
                  1,
                  1001,
                  1});
  }
  return qs;
}

}  // namespace

static void BM_Search200Terms(benchmark::State& state) {
  TempDir dir;
  writeLibrary(dir.file("lib.dat"), realisticLibrary(10000), true);
  int h = vcChoiceQtFile_Open(dir.file("lib.dat").c_str(), "rb", 1);
  std::vector<char> terms(200 * 120);
  int at = 0;
  for (int t = 0; t < 200; ++t) {
    // Only the first 20 bases are the plain verbs found in the stems. From t = 20 on, a letter 'a'
    // + t / 20 is appended. For example, t = 45 gives kWords[5] plus 'c', which is "givec".
    std::string base = std::string(kWords[t % 20]) + (t < 20 ? "" : std::string(1, static_cast<char>('a' + t / 20)));
    std::string term = base + "|" + base + "s|" + base + "ed|" + base + "ing|" + base + "er";
    // Every third term is replaced by four phrase forms ending in " up" in place of the five
    // single-word forms.
    if (t % 3 == 0) term = base + " up|" + base + "s up|" + base + "ed up|" + base + "ing up";
    // Each call returns the offset passed to the next one, so the 200 terms are laid one after
    // another into the 24,000-byte buffer.
    at = vcAddVaryWordsEx(terms.data(), term.c_str(), at);
  }
  vcAddSearchingWordsEx(terms.data(), "", at);
  // One slot per question in the library, plus 100 spare.
  std::vector<int32_t> out(10000 + 100);
  for (auto _ : state) {
    int r = vcChoiceQtFile_Search(h, terms.data(), out.data(), 1 | 2 | 4 | 8, 200, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
  }
  vcChoiceQtFile_Close(h);
}
BENCHMARK(BM_Search200Terms)->Unit(benchmark::kMillisecond);
