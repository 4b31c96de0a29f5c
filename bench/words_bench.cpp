// Counting the words of a large library with a full variant table; dictionary look-ups.
#include <benchmark/benchmark.h>

#include <utime.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "corvalis2013.h"
#include "fixtures.h"
#include "qtlib/record.h"
#include "words/keystream.h"
#include "words/variant_table.h"
#include "words/word_files_writer.h"

using namespace corvalis;
using namespace corvalis::testing;

namespace {

using bench::fastest;
using bench::makeWords;

}  // namespace

// 10,000 questions with choices of one to four words, some inflected, some capitalised, with
// punctuation, and a 20,000-entry variant table.
struct CountFixture {
  TempDir dir;
  std::string libPath = dir.file("lib.dat"), variantPath = dir.file("vary_word.idx");
  std::string error;

  CountFixture() {
    const std::vector<std::string> vocabulary = makeWords(6000, 1);
    std::vector<VariantEntry> variants;
    for (const std::string& w : makeWords(20000, 2)) variants.push_back({w + "s", w});
    for (size_t i = 0; i < 3000; ++i) variants[i] = {vocabulary[i] + "ed", vocabulary[i]};
    writeVariantTable(variantPath, variants, &error);
    std::mt19937 rng(3);
    std::vector<Question> qs;
    for (int q = 0; q < 10000; ++q) {
      Question question{"Stem of question " + std::to_string(q), {}, q % 4, "", 1, 1001, 1};
      for (int k = 0; k < 4; ++k) {
        std::string choice;
        for (int words = 1 + static_cast<int>(rng() % 4); words > 0; --words) {
          std::string w = vocabulary[rng() % vocabulary.size()];
          if (rng() % 5 == 0) w += "ed";
          if (rng() % 10 == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
          choice += (choice.empty() ? "" : rng() % 3 == 0 ? ", " : " ") + w;
        }
        question.choices.push_back(choice + ".");
      }
      qs.push_back(question);
    }
    writeLibrary(libPath, qs, true);
  }
};

namespace {

// Made once, and left until its variant table is as old as a shipped one: read by the first
// count, kept for the others.
const CountFixture& settledFixture() {
  static const CountFixture f;
  static const bool settled = [] {
    std::this_thread::sleep_for(std::chrono::nanoseconds(kVariantSettleNs) + std::chrono::milliseconds(100));
    return true;
  }();
  (void)settled;
  return f;
}

int countWords(const CountFixture& f) {
  int h = vcChoiceQtFile_Open(f.libPath.c_str(), "rb", 1);
  const int words = vcChoiceQtFile_CountWordFreq(h, -1, f.variantPath.c_str(), nullptr);
  vcChoiceQtFile_Close(h);
  return words;
}

}  // namespace

// Counting again with the shipped table, as the word tools do.
static void BM_CountWordFreq(benchmark::State& state) {
  const CountFixture& f = settledFixture();
  if (!f.error.empty()) state.SkipWithError(f.error.c_str());
  int words = 0;
  for (auto _ : state) benchmark::DoNotOptimize(words = countWords(f));
  state.counters["words"] = words;
}
BENCHMARK(BM_CountWordFreq)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// The first count with a table, or one with a table changed just now: the table is read each time.
static void BM_CountWordFreqTableJustChanged(benchmark::State& state) {
  const CountFixture& f = settledFixture();
  int words = 0;
  for (auto _ : state) {
    state.PauseTiming();
    utime(f.variantPath.c_str(), nullptr);
    state.ResumeTiming();
    benchmark::DoNotOptimize(words = countWords(f));
  }
  state.counters["words"] = words;
}
BENCHMARK(BM_CountWordFreqTableJustChanged)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// The reference for the count: the same library opened, its records read in the same blocks and
// each choice unscrambled byte by byte up to its terminator and summed. No counting can do less.
static void BM_CountWordFreqReferenceOnePass(benchmark::State& state) {
  const CountFixture& f = settledFixture();
  const Keystream key(true);
  std::vector<unsigned char> block(256 * kRecordSize);
  uint64_t sum = 0;
  for (auto _ : state) {
    int h = vcChoiceQtFile_Open(f.libPath.c_str(), "rb", 1);
    FILE* stream = library(h)->stream;
    fseeko(stream, 0, SEEK_SET);
    uint64_t offset = 0;
    for (size_t got; (got = std::fread(block.data(), kRecordSize, 256, stream)) > 0;) {
      for (size_t r = 0; r < got; ++r, offset += kRecordSize) {
        const unsigned char* stored = block.data() + r * kRecordSize;
        for (size_t at = offsetof(ChoiceQtRecord, choices); at < offsetof(ChoiceQtRecord, comment); at += kChoiceSlot) {
          const unsigned char* mask = key.at(offset + at);
          for (size_t i = 0; i < kChoiceSlot - 1; ++i) {
            const unsigned char c = stored[at + i] ^ mask[i];
            if (c == 0) break;
            sum += c;
          }
        }
      }
    }
    vcChoiceQtFile_Close(h);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CountWordFreqReferenceOnePass)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

static void BM_DictionaryLookups(benchmark::State& state) {
  TempDir dir;
  const std::vector<std::string> headwords = makeWords(40000, 4);
  std::vector<DictEntry> entries;
  for (const std::string& w : headwords)
    entries.push_back({w, "[" + w.substr(0, 3) + "'2n]", "n. \xb7\xc5\xc6\xfa\xa3\xbb\xc5\xd7\xc6\xfa\r\nv. " + w, 0});
  std::string error;
  if (!writeDictionary(dir.file("d.idx"), dir.file("d.lib"), entries, &error)) state.SkipWithError(error.c_str());
  // Half the look-ups hit (with varied case), half miss.
  std::vector<std::string> queries;
  for (int i = 0; i < 5000; ++i) {
    std::string w = headwords[(i * 7919) % headwords.size()];
    if (i % 2 == 1) w += "zq";
    if (i % 3 == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    queries.push_back(w);
  }
  int h = vcEcDict_Open(dir.file("d.idx").c_str(), dir.file("d.lib").c_str(), nullptr);
  if (h < 1) state.SkipWithError("dictionary not opened");
  char meaning[500], phonetic[200];
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (const std::string& q : queries) {
      found += vcEcDict_Search(h, q.c_str(), 0, 0) == 1;
      vcEcDict_GetMeanOrPron(h, meaning, sizeof meaning, phonetic, sizeof phonetic);
    }
    benchmark::DoNotOptimize(meaning);
  }
  vcEcDict_Close(h);
  state.counters["found"] = found;
}
BENCHMARK(BM_DictionaryLookups)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
