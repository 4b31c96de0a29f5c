// An installation for the word tools: a small library whose questions the tests search and
// count, the two variant files, the dictionary and the pages the practice window loads.
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <cstring>
#include <functional>

#include "fixtures.h"
#include "program/gbk_text.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "qtlib/record.h"
#include "shell/library_binding.h"
#include "shell/tests/test_support.h"
#include "words/word_files_writer.h"

namespace pellacor::test {

// Turns a UTF-8 literal into GBK bytes for library and dictionary fields that are written as raw
// bytes.
inline std::string gbk(const char* utf8) { return toGbk(QString::fromUtf8(utf8))->toStdString(); }

// q0 take up (stem), q1 took up (stem), q2 cat (stem) / good, cats (choices, answer cats),
// q3 a Chinese comment, q4 run, q5 went (the answer); choices carry the counted words.
inline std::vector<corvalis::testing::Question> wordQuestions() {
  // Fields used by the tests: stem, four choices, the index of the answer choice, comment; q2's
  // index 2 picks "cats" and q5's index 1 picks "went". "apple" is in the choices of q0, q1 and
  // q3, which gives the count 3 in the frequency tests.
  return {{"I will take up painting.", {"swim", "apple", "walk", "sing"}, 0, "take up: start", 1, 1001, 1},
          {"She took up the offer.", {"apple", "ran", "pear", "walk"}, 1, "", 1, 1001, 1},
          {"The cat sat.", {"good", "bad", "cats", "dog"}, 2, "", 1, 1001, 1},
          {"Nothing here.", {"apple", "pear", "plum", "fig"}, 1, gbk("关于水果的题"), 1, 1001, 1},
          {"They run fast.", {"quickly", "slowly", "running", "ran"}, 3, "", 1, 1001, 1},
          {"Yesterday he ___ home.", {"go", "went", "gone", "going"}, 1, "went is past", 1, 1001, 1}};
}

// word_varys.idx records (base -> forms), sorted, scrambled by file offset.
inline std::string wordVarys(const std::vector<std::pair<std::string, std::string>>& sorted) {
  // Each record is 160 zero-filled bytes: the key from offset 0, the '|'-separated forms from
  // offset 32; keys must fit in 32 bytes and forms in the remaining 128.
  std::string bytes;
  for (const auto& [key, forms] : sorted) {
    char e[160] = {};
    std::memcpy(e, key.data(), key.size());
    std::memcpy(e + 32, forms.data(), forms.size());
    // The output size so far is the record's file offset, so the scrambling depends on position
    // and the records must be passed in their final sorted order.
    corvalis::scrambleAt(e, sizeof e, bytes.size());
    bytes.append(e, sizeof e);
  }
  return bytes;
}

// Polls every 20 ms with qWait, which runs the event loop, so queued signals, closes and deferred
// deletions happen while waiting; the last done() call lets a condition met right at the deadline
// still pass.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QTest::qWait(20);
  return done();
}

class WordToolsTest : public ::testing::Test {
 protected:
  // The mode selects the product tables and is also given to TempInstall.
  explicit WordToolsTest(int mode = 5) : mode_(mode), install_(mode) {}

  void SetUp() override {
    // Settings are cleared first, so values saved by one test (SearchVary, WordFreqSort, the
    // phrase hint) never reach the next.
    clearSettings();
    ProgramState& s = programState();
    setProductTables(s, mode_);
    s.InstallDir = install_.dir();
    s.SkinDir = install_.path("grammarinterface");
    s.LearnerDir = install_.path("learner.ile");
    s.SettingsAppName = QStringLiteral("WordToolsTest");
    s.LaunchOrigin = kFromMainWindow;
    s.PracticeOpen = false;
    s.MainWindow = nullptr;
    QDir().mkpath(s.LearnerDir + "/userbook_choice");
    setLibraryDir(install_.dir());
    QString err;
    // A failed load is reported, but setup goes on so the remaining files still get written.
    if (!loadLibrary(Library::Corvalis, &err)) ADD_FAILURE() << err.toStdString();
    VC_CALL(Corvalis, -1, vcSetProductMode, mode_);
    // One blank page is written to each of the three places a practice window may load from.
    const QByteArray blank = "<html><head><title>题目</title></head><body></body></html>";
    install_.writeText("grammarguide/zerovir_grammarqtblank.htm", blank);
    install_.writeText("localwebpage/wordsqtblank.htm", blank);
    install_.writeText("alltmpfile/blank.htm", blank);
    // The library path comes from the first entry of the product's library table; tests remove or
    // rewrite this same file.
    library_ = install_.path(s.LibraryFiles.front().dataFile);
    QDir().mkpath(QFileInfo(library_).path());
    corvalis::testing::writeLibrary(library_.toStdString(), wordQuestions(), true);
    // The blank comment file is made only in mode 5, and only when the product names one.
    if (mode_ == 5 && !s.CommentFileName.isEmpty())
      VC_CALL(Corvalis, -1, vcCreateBlankUserCommentFile, (s.LearnerDir + "/" + s.CommentFileName).toUtf8().constData(),
              6);
    // Base-to-forms records; vary_word.idx below maps forms back to bases, so "ran" leads to "run"
    // and "went" to "go".
    corvalis::testing::writeBytes(
        install_.path("word_varys.idx").toStdString(),
        wordVarys({{"cat", "cats"}, {"run", "runs|ran|running"}, {"take", "takes|took|taken|taking"}}));
    std::string error;
    EXPECT_TRUE(corvalis::writeVariantTable(install_.path("vary_word.idx").toStdString(),
                                            {{"ran", "run"}, {"running", "run"}, {"went", "go"}, {"gone", "go"}},
                                            &error));
    QDir().mkpath(install_.path("dictlib"));
    // Only apple, go and walk have entries; the export tests rely on "bad" being absent. The
    // "\r\n" inside go's meaning is expected to become a space in the workbook.
    EXPECT_TRUE(corvalis::writeDictionary(install_.path("dictlib/krvdictec.idx").toStdString(),
                                          install_.path("dictlib/krvdictec.lib").toStdString(),
                                          {{"apple", "[9pl]", gbk("n. 苹果"), 0},
                                           {"go", "[g2u]", gbk("v. 去\r\n走"), 0},
                                           {"walk", "[w0:k]", gbk("v. 走路"), 0}},
                                          &error))
        << error;
  }

  void TearDown() override {
    // Closing every visible top-level window keeps a window left open by a failed test out of the
    // next one; the wait lets the close handlers run.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) w->close();
    }
    programState().PracticeOpen = false;
    QTest::qWait(20);
  }

  int mode_;
  TempInstall install_;
  QString library_;
};

}  // namespace pellacor::test
