// The word tools' own work on large inputs:
// - search: 200 terms with variant forms over 10,000 questions, from the dialog's text to the
//   practice session's question list (target < 60 ms);
// - word list: 10,000 questions counted with a 20,000-entry variant table and read back into
//   the list control (target < 100 ms);
// - exports of 5,000 words with meanings and phonetics: workbook (< 300 ms), rich text (< 100 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <random>
#include <set>

#include "../bench_support.h"
#include "corvalis_engine.h"
#include "fixtures.h"
#include "practice_session.h"
#include "program/gbk_text.h"
#include "program/program_state.h"
#include "qtlib/record.h"
#include "shell/library_binding.h"
#include "words/word_files_writer.h"
#include "wordtools/search_rules.h"
#include "wordtools/word_freq_form.h"
#include "wordtools/word_freq_rules.h"

namespace {

using bench::fastest;
using bench::makeWords;

using namespace pellacor;
using namespace pellacor::wordtools;
using corvalis::testing::Question;

// Builds a complete product folder in a temporary directory and points the program state at it. It
// writes a 10,000-question library, both variant files and a dictionary, and every benchmark below
// reads them.
struct Install {
  QTemporaryDir dir;
  std::vector<std::string> vocabulary = makeWords(6000, 1);
  Install() {
    ProgramState& s = programState();
    // Product 6 decides which file LibraryFiles.front().dataFile names; the library is written
    // there further down.
    setProductTables(s, 6);
    s.InstallDir = dir.path();
    s.LearnerDir = dir.filePath("learner.ile");
    s.SettingsAppName = QStringLiteral("WordToolsBench");
    QDir().mkpath(s.LearnerDir + "/userbook_choice");
    QDir().mkpath(dir.filePath("qtlib"));
    QDir().mkpath(dir.filePath("dictlib"));
    QDir().mkpath(dir.filePath("alltmpfile"));
    setLibraryDir(QStringLiteral(WORDTOOLS_BENCH_LIBDIR));

    // 10,000 questions: stems with a verb of the vocabulary, four choices of one to four words.
    std::mt19937 rng(3);
    std::vector<Question> qs;
    for (int q = 0; q < 10000; ++q) {
      // The stem verb comes from the first 3,000 vocabulary words, the same words that get "ed"
      // variants and word_varys forms below.
      Question question{"The manager decided to " + vocabulary[rng() % 3000] + " over the project after the meeting " +
                            std::to_string(q) + ".",
                        {},
                        q % 4,
                        "Explanation of the phrase and the other verbs of the family.",
                        1,
                        1001,
                        1};
      for (int k = 0; k < 4; ++k) {
        std::string choice;
        for (int words = 1 + static_cast<int>(rng() % 4); words > 0; --words) {
          std::string w = vocabulary[rng() % vocabulary.size()];
          if (rng() % 5 == 0) w += "ed";
          // Words in a choice are joined by ", " about one time in three and by a space otherwise.
          // Each choice ends with a period.
          choice += (choice.empty() ? "" : rng() % 3 == 0 ? ", " : " ") + w;
        }
        question.choices.push_back(choice + ".");
      }
      qs.push_back(question);
    }
    corvalis::testing::writeLibrary(path(s.LibraryFiles.front().dataFile), qs, true);

    // vary_word.idx: 20,000 entries; word_varys.idx: forms of the first 3,000 words.
    std::vector<corvalis::VariantEntry> variants;
    // The first 3,000 of the 20,000 "s" entries are then overwritten with vocabulary words plus
    // "ed". That way part of the table matches words that actually occur in the library choices.
    for (const std::string& w : makeWords(20000, 2)) variants.push_back({w + "s", w});
    for (size_t i = 0; i < 3000; ++i) variants[i] = {vocabulary[i] + "ed", vocabulary[i]};
    std::string error;
    corvalis::writeVariantTable(path("vary_word.idx"), variants, &error);
    std::vector<std::string> bases(vocabulary.begin(), vocabulary.begin() + 3000);
    // The 3,000 base words are written to word_varys.idx in sorted order.
    std::sort(bases.begin(), bases.end());
    std::string varys;
    for (const std::string& b : bases) {
      // Each record is 160 bytes. Bytes 0 to 31 hold the base word and bytes 32 to 159 hold its
      // forms joined by '|'. The copies are capped at 31 and 127 bytes, so each field keeps at
      // least one zero byte.
      char e[160] = {};
      const std::string forms = b + "s|" + b + "ed|" + b + "ing|" + b + "er";
      std::memcpy(e, b.data(), std::min<size_t>(b.size(), 31));
      std::memcpy(e + 32, forms.data(), std::min<size_t>(forms.size(), 127));
      // The scrambling offset is the record's position in the file, which is varys.size() before
      // the append. The second record, for example, is scrambled from offset 160.
      corvalis::scrambleAt(e, sizeof e, varys.size());
      varys.append(e, sizeof e);
    }
    corvalis::testing::writeBytes(path("word_varys.idx"), varys);

    // A dictionary of every word with a phonetic and a two-line meaning.
    std::vector<corvalis::DictEntry> entries;
    // The meaning is stored as GBK bytes, converted once and shared by every entry.
    const std::string meaning = *utf8ToGbkBytes("n. 某种事物；东西\r\nv. 做某事");
    for (const std::string& w : vocabulary) entries.push_back({w, "[" + w.substr(0, 3) + "2:X9i]", meaning, 0});
    corvalis::writeDictionary(path("dictlib/krvdictec.idx"), path("dictlib/krvdictec.lib"), entries, &error);
  }
  std::string path(const QString& rel) const { return dir.filePath(rel).toStdString(); }
  // Returns nullopt when toGbk cannot convert the text.
  static std::optional<std::string> utf8ToGbkBytes(const char* utf8) {
    auto g = toGbk(QString::fromUtf8(utf8));
    return g ? std::optional<std::string>(g->toStdString()) : std::nullopt;
  }
};

// The first call builds the folder; later calls and benchmarks reuse it. The object is never
// deleted, so the paths in the program state stay valid until exit.
Install& install() {
  static Install* i = new Install;
  return *i;
}

// Times the whole search path on each repetition: splitting the dialog text, building the term
// list with its variant look-ups, searching the library, and loading the hits into a fresh
// practice session.
void BM_SearchToQuestionList(benchmark::State& state) {
  Install& in = install();
  QString text;
  // There are 200 lines separated by CRLF, using vocabulary[0], [7], up to [1393]. Every third
  // line has " up" appended.
  for (int t = 0; t < 200; ++t)
    text += QString::fromStdString(in.vocabulary[t * 7]) + (t % 3 == 0 ? " up" : "") + "\r\n";
  const QString lib = programState().LibraryFiles.front().dataFile;
  const QString abs = QDir(programState().InstallDir).filePath(lib);
  const QString notFound = QDir(programState().InstallDir).filePath("alltmpfile/tmpnotfound.txt");
  practice::SessionContext ctx;
  // Mode 6 matches the product tables set up in Install.
  ctx.productMode = 6;
  ctx.installDir = programState().InstallDir;
  ctx.learnerDir = programState().LearnerDir;
  size_t listed = 0;
  for (auto _ : state) {
    const QStringList terms = splitTerms(text);
    const QByteArray list = buildTermList(terms, true, QDir(programState().InstallDir).filePath("word_varys.idx"));
    // The field mask 1 | 2 is the same one BM_SearchEngineOnly uses, so the two timings cover the
    // same search.
    const SearchResult r = searchLibrary(abs, list, 1 | 2, notFound, nullptr);
    // The engine and session are created inside the loop, so their setup is part of each timed
    // repetition.
    practice::CorvalisEngine engine;
    practice::PracticeSession session(engine, ctx);
    session.loadPreselected(lib, std::vector<int32_t>(r.questions.begin(), r.questions.end()), false);
    // The length of anPageQtNo after loading is reported as the number of questions listed.
    listed = session.anPageQtNo.size();
    benchmark::DoNotOptimize(listed);
  }
  state.counters["questions"] = static_cast<double>(listed);
}
BENCHMARK(BM_SearchToQuestionList)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// The parts of the above: the term list with its variant look-ups, and the engine's search.
void BM_SearchTermList(benchmark::State& state) {
  Install& in = install();
  QString text;
  for (int t = 0; t < 200; ++t)
    text += QString::fromStdString(in.vocabulary[t * 7]) + (t % 3 == 0 ? " up" : "") + "\r\n";
  for (auto _ : state) {
    const QByteArray list =
        buildTermList(splitTerms(text), true, QDir(programState().InstallDir).filePath("word_varys.idx"));
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_SearchTermList)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_SearchEngineOnly(benchmark::State& state) {
  Install& in = install();
  QString text;
  for (int t = 0; t < 200; ++t)
    text += QString::fromStdString(in.vocabulary[t * 7]) + (t % 3 == 0 ? " up" : "") + "\r\n";
  // The term list is built once outside the loop, so only the library search is timed. It runs
  // with an empty path where the full path passes the not-found file.
  const QByteArray list =
      buildTermList(splitTerms(text), true, QDir(programState().InstallDir).filePath("word_varys.idx"));
  const QString abs = QDir(programState().InstallDir).filePath(programState().LibraryFiles.front().dataFile);
  for (auto _ : state) {
    const SearchResult r = searchLibrary(abs, list, 1 | 2, QString(), nullptr);
    benchmark::DoNotOptimize(r.questions.size());
  }
}
BENCHMARK(BM_SearchEngineOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// Each repetition counts the words with the 20,000-entry table, then fills the list control from
// the result.
void BM_WordListShown(benchmark::State& state) {
  Install& in = install();
  WordFreqForm form;
  const QString lib = QDir(programState().InstallDir).filePath(programState().LibraryFiles.front().dataFile);
  for (auto _ : state) {
    const int n = countWordFreq(lib, QDir(programState().InstallDir).filePath("vary_word.idx"));
    // Storage is sized by the count just returned, before FillWordList reads into it.
    form.AllocWordListMem(n);
    form.FillWordList(1);
    benchmark::DoNotOptimize(form.lsvWordFreq->topLevelItemCount());
  }
  // Reports the rows the control holds after the last fill.
  state.counters["words"] = form.lsvWordFreq->topLevelItemCount();
  (void)in;
}
BENCHMARK(BM_WordListShown)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// 5,000 words of the list with the dictionary's texts, in the transfer file.
QString transferOf5000() {
  Install& in = install();
  QVector<QPair<QString, QString>> words;
  // The first 5,000 vocabulary words, each paired with a number from 1 to 40 (i % 40 + 1).
  for (int i = 0; i < 5000; ++i) words.append({QString::fromStdString(in.vocabulary[i]), QString::number(i % 40 + 1)});
  const QString dir = QDir(programState().InstallDir).filePath("alltmpfile");
  const QString transfer = dir + "/tmpwordfreq2.txt";
  // The words are looked up in the dictionary written by Install, and their texts go into the
  // transfer file that both exports read.
  writeTransferFile(transfer, lookUpWords(words, QDir(programState().InstallDir).filePath("dictlib/krvdictec.idx"),
                                          QDir(programState().InstallDir).filePath("dictlib/krvdictec.lib")));
  return transfer;
}

void BM_WorkbookOf5000Words(benchmark::State& state) {
  // The transfer file is made once, so only the writing of the workbook is timed.
  const QString transfer = transferOf5000();
  const QString xlsx = QFileInfo(transfer).path() + "/tmpwordfreq2.xlsx";
  for (auto _ : state) {
    if (!writeWorkbook(transfer, xlsx, {true, true, true})) state.SkipWithError("workbook not written");
  }
}
BENCHMARK(BM_WorkbookOf5000Words)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_RtfOf5000Words(benchmark::State& state) {
  // As for the workbook, the transfer file is made once before timing and only the RTF writing is
  // measured.
  const QString transfer = transferOf5000();
  const QString rtf = QFileInfo(transfer).path() + "/tmpwordfreqexp2.rtf";
  for (auto _ : state) {
    if (!exportRtf(transfer, rtf, {true, true, true})) state.SkipWithError("rtf not written");
  }
}
BENCHMARK(BM_RtfOf5000Words)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// The whole export as the dialog runs it: dictionary look-ups, transfer file, workbook.
void BM_WorkbookExportFromTheList(benchmark::State& state) {
  // Unlike the two benchmarks above, every repetition also repeats the dictionary look-ups and the
  // transfer file.
  for (auto _ : state) {
    const QString transfer = transferOf5000();
    writeWorkbook(transfer, QFileInfo(transfer).path() + "/tmpwordfreq2.xlsx", {true, true, true});
  }
}
BENCHMARK(BM_WorkbookExportFromTheList)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is created, so the list control and other widgets work without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
