// What the session lets the learner do at each stage of a run, and what the windows do after it.
#include <gtest/gtest.h>

#include <QFile>

#include "books.h"
#include "session_fixture.h"

using namespace pellacor::practice;
using namespace pellacor::practice::testing;

namespace {

// One row of an expectation table: the request to put to the session, whether it must be allowed,
// and the exact message that must come back with the verdict.
struct Asked {
  Request request;
  bool allowed;
  const char* message;  // "" when refused silently or allowed
};

// Asks may() about every row and compares both the verdict and the message. Each failure carries
// the stage label and the request's numeric value, so a broken row can be found in a long table.
void expectAnswers(const PracticeSession& s, const std::vector<Asked>& table, const char* stage) {
  for (const Asked& a : table) {
    const Permission p = s.may(a.request);
    EXPECT_EQ(p.allowed, a.allowed) << stage << ", request " << static_cast<int>(a.request);
    EXPECT_EQ(p.message, QString::fromUtf8(a.message)) << stage << ", request " << static_cast<int>(a.request);
  }
}

}  // namespace

// Drives one session through four stages (nothing loaded, practice, test, submitted) and checks
// that the same requests change verdict with the stage. For example, ShowAnswer is refused with a
// message until the run is submitted and is allowed after it.
TEST_F(SessionTest, MayIFollowsTheStageOfTheRun) {
  writeLib("lib", sampleQuestions(4));  // answers A B C D
  PracticeSession s(engine, context());
  // With nothing loaded, Submit and AnswerByKey are refused without any message.
  expectAnswers(s, {{Request::Submit, false, ""}, {Request::AnswerByKey, false, ""}}, "nothing loaded");

  // loadAll returns the number of questions loaded; four sample questions give 4.
  ASSERT_EQ(loadAll(s), 4);
  expectAnswers(s,
                {{Request::Submit, true, ""},
                 {Request::AnswerByKey, true, ""},
                 {Request::ShowAnswer, false, "交卷以后才能看答案。"},
                 {Request::SendSentence, false, "交卷之前不能进行此项操作，否则等于看了答案了。"},
                 {Request::ModifyQuestion, true, ""},
                 {Request::GrammarLink, true, ""},
                 {Request::Export, true, ""}},
                "practice");

  // After toTest, Submit and AnswerByKey stay allowed, while ModifyQuestion, GrammarLink and
  // Export are refused, each with its own message.
  s.toTest();
  expectAnswers(s,
                {{Request::Submit, true, ""},
                 {Request::AnswerByKey, true, ""},
                 {Request::ShowAnswer, false, "交卷以后才能看答案。"},
                 {Request::ModifyQuestion, false, "测验模式下，不能修改题目"},
                 {Request::GrammarLink, false, "测验的时候不能看语法知识"},
                 {Request::Export, false, "测验模式下，不能导出"}},
                "test");

  s.pick(1, 1);
  const SubmitResult r = s.submit(false);
  // Submitting in test mode ends the test, and that is what turns ShowAnswer and SendSentence from
  // refused to allowed in the table below.
  EXPECT_TRUE(r.endedTest);
  ASSERT_EQ(r.pass.revealed.size(), 3u);
  for (const PositionMark& m : r.pass.revealed) EXPECT_TRUE(m.showCorrect);  // a test shows every answer
  expectAnswers(s,
                {{Request::Submit, false, ""},
                 {Request::AnswerByKey, false, ""},
                 {Request::ShowAnswer, true, ""},
                 {Request::SendSentence, true, ""},
                 {Request::ModifyQuestion, true, ""},
                 {Request::GrammarLink, true, ""},
                 {Request::Export, true, ""}},
                "submitted");
}

// OnlyWrong and OnlyDone depend on the answers of the last submitted pass. With nothing answered
// both are refused; with all answers right only OnlyWrong is refused; with one answer wrong both
// are allowed.
TEST_F(SessionTest, FilteringThisPassNeedsItsAnswers) {
  writeLib("lib", sampleQuestions(3));  // answers A B C
  PracticeSession s(engine, context());
  ASSERT_EQ(loadAll(s), 3);
  // Submitting with nothing picked leaves a pass without answers, which is the first case checked.
  s.submit(false);
  expectAnswers(s,
                {{Request::OnlyWrong, false, "您本次没有做题，执行此功能无意义。"},
                 {Request::OnlyDone, false, "您本次没有做题，执行此功能无意义。"}},
                "nothing answered");

  // selectQtByDegree(0, 9) must select all three questions again before the next pick and
  // submission.
  ASSERT_EQ(s.selectQtByDegree(0, 9), 3);
  s.pick(1, 1);  // right
  s.submit(false);
  expectAnswers(s,
                {{Request::OnlyWrong, false, "您本次没有做错的题，执行此功能无意义。"}, {Request::OnlyDone, true, ""}},
                "all right");

  ASSERT_EQ(s.selectQtByDegree(0, 9), 3);
  s.pick(2, 1);  // wrong
  // In practice mode a submission never reports endedTest, unlike the test-mode run above.
  EXPECT_FALSE(s.submit(false).endedTest);
  expectAnswers(s, {{Request::OnlyWrong, true, ""}, {Request::OnlyDone, true, ""}}, "one wrong");
}

// The session must refuse to extract questions into the library it loaded, however the path is
// spelled, and the file must keep every byte it had.
TEST_F(SessionTest, NothingIsExtractedIntoItsOwnLibrary) {
  // An imported library is a plain file of the learner's: extracting into it would overwrite it.
  const QString imp = writeImport("own", sampleQuestions(3));
  // The imported file's bytes are read before loading so they can be compared after the refused
  // digests.
  QFile f(imp);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  PracticeSession s(engine, context());
  ASSERT_EQ(s.loadPreselected(imp, {0, 1, 2}, false), 3);
  // Three spellings of one file: as written, with a "." component, and with a ".." detour through
  // x. Each must count as the source library.
  for (const QString& same : {imp, learner + "/userbook_choice/./own.imp", learner + "/x/../userbook_choice/own.imp"}) {
    EXPECT_TRUE(s.isSourceLibrary(same)) << same.toStdString();
    // Digesting into the source returns kDigestIntoSource and reports no event.
    const DigestResult d = s.digest(1, same);
    EXPECT_EQ(d.result, kDigestIntoSource);
    EXPECT_FALSE(d.event);
  }
  // A first argument of -1 is refused in the same way.
  EXPECT_EQ(s.digest(-1, imp).result, kDigestIntoSource);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);

  // A library given relative to the installation is the same file as its full path.
  writeLib("lib", sampleQuestions(2));
  PracticeSession t(engine, context());
  ASSERT_EQ(loadAll(t), 2);
  // The library was loaded as "lib/lib.dat", relative to the installation, so its full path under
  // install counts as the same source.
  EXPECT_TRUE(t.isSourceLibrary(install + "/lib/lib.dat"));
  EXPECT_FALSE(t.isSourceLibrary(bookFilePath(learner, "lib/lib.dat", "mine")));
  // The learner's book file for that library is a different file, so digesting into it is not
  // refused and the test expects a result of 1.
  EXPECT_EQ(t.digest(0, bookFilePath(learner, "lib/lib.dat", "mine")).result, 1);
}

// Which comments are exported, and which note the editor starts from, follow the mode and the
// library kind. Mode 5 with an installed library keeps learner notes; mode 6 with an imported
// library exports the library's comments instead.
TEST_F(SessionTest, CommentsToExportAndToEditFollowTheLibraryAndProduct) {
  writeLib("lib", sampleQuestions(2));
  // Creates a blank comment file with two entries, under the comment file name that context()
  // passes, in the learner folder.
  ASSERT_EQ(vcCreateBlankUserCommentFile((learner + "/dedevir.dat.cmt").toUtf8().constData(), 2), 1);
  PracticeSession grammar(engine, context(5));
  ASSERT_EQ(loadAll(grammar), 2);
  EXPECT_FALSE(grammar.exportsComments());
  EXPECT_TRUE(grammar.showsLearnerNotes());
  grammar.modifyComment(1, "自己的话");
  EXPECT_EQ(grammar.noteToEdit(1), "自己的话");  // the learner's note, not the library's comment

  const QString imp = writeImport("own", sampleQuestions(2));
  // The engine's product mode is process-wide, so it is switched to 6 before the vocabulary
  // session is built; TearDown sets it back to 5.
  setMode(6);
  PracticeSession vocabulary(engine, context(6));
  ASSERT_EQ(vocabulary.loadPreselected(imp, {0, 1}, false), 2);
  EXPECT_TRUE(vocabulary.exportsComments());
  EXPECT_FALSE(vocabulary.showsLearnerNotes());
  EXPECT_EQ(vocabulary.noteToEdit(1), "Comment 1");  // the editor starts from the comment it replaces
}

// afterClose maps where a run started to what happens to the calling window on close. The table
// checks all three flags for three origins; only the command line closes the caller and skips the
// statistics refresh.
TEST(AfterClose, TheCallerComesBackUnlessTheRunCameFromTheCommandLineOrTheWordList) {
  struct Case {
    StartedFrom from;
    bool closeCaller, showCaller, refreshStatistics;
  };
  for (const Case& c :
       {Case{StartedFrom::Window, false, true, true}, Case{StartedFrom::WordFrequencies, false, false, true},
        Case{StartedFrom::CommandLine, true, false, false}}) {
    const AfterClose a = PracticeSession::afterClose(c.from);
    EXPECT_EQ(a.closeCaller, c.closeCaller) << static_cast<int>(c.from);
    EXPECT_EQ(a.showCaller, c.showCaller) << static_cast<int>(c.from);
    EXPECT_EQ(a.refreshStatistics, c.refreshStatistics) << static_cast<int>(c.from);
  }
}
