// The practice session against the real engine: loads, pages, passes, degrees, books and closing.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>

#include "books.h"
#include "gbk.h"
#include "session_fixture.h"

using namespace pellacor::practice;
using namespace pellacor::practice::testing;

namespace {

// Returns a sorted copy; the random-load test compares against it to see that the shuffled
// candidate list is not left in ascending order.
std::vector<int32_t> sorted(std::vector<int32_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

// Arguments to loadChoiceQuiz, as used here: user book (empty for none), library, index, grammar
// codes, lowest and highest class, done range (2 takes every question whatever its progress), the
// most questions wanted, and whether to shuffle.
TEST_F(SessionTest, NormalLoadChoosesByGrammarAndClass) {
  auto qs = sampleQuestions(30);  // class 1 + i % 13, grammar 1001 + i % 7
  writeLib("lib", qs);
  PracticeSession s(engine, context());
  // Worked case: a question is taken when i % 7 is 1 or 2 and i % 13 is 1 to 4. For i below 30
  // that gives questions 1, 2, 15, 16 and 29, so n is 5 and the page keeps library order.
  int n = s.loadChoiceQuiz("", "lib/lib.dat", "lib/lib.idx", {1002, 1003}, 2, 5, 2, 100000, false);
  std::vector<int32_t> expected;
  for (int i = 0; i < 30; ++i)
    if ((qs[i].grammarCode == 1002 || qs[i].grammarCode == 1003) && qs[i].qtClass >= 2 && qs[i].qtClass <= 5)
      expected.push_back(i);
  ASSERT_EQ(n, static_cast<int>(expected.size()));
  EXPECT_EQ(s.anPageQtNo, expected);
  EXPECT_EQ(s.nQtLibKind, LibKind::Library);
  EXPECT_TRUE(s.bLoaded);
  const std::string html = s.pageHtml();
  // Each question block is named by its question number, so the first expected number must appear
  // as a Problem id.
  EXPECT_NE(html.find("id=\"Problem" + std::to_string(expected[0]) + "\""), std::string::npos);
  EXPECT_NE(html.find("GrmLnk"), std::string::npos);  // grammar product
  EXPECT_EQ(html.find("Delete"), std::string::npos);  // no delete icons for a library
  EXPECT_EQ(s.infoText(), QString("当前显示共 %1 题，标记值范围从 0 到 9").arg(n));
}

TEST_F(SessionTest, DoneRangesUseTheProgress) {
  writeLib("lib", sampleQuestions(6));  // answers i % 4
  // 0 right (A), 1 wrong, 2 never, 3 right (D), 4 wrong, 5 never; degrees 0..5
  writeIntArrayFile(progressPath("lib.dat"),
                    {progressValue(0, 1), progressValue(1, 1), 2, progressValue(3, 4), progressValue(4, 2), 5});
  // Each progress value is degree + 65536 × last answer, with the last answer 1-based and 0 for
  // never answered. Against answers i % 4, questions 0 (answer A, last A) and 3 (D, D) are right
  // and 1 and 4 are wrong. Done range 0 keeps never-answered, 1 answered, 2 all, 3 wrong, 4 right.
  struct Case {
    int range;
    std::vector<int32_t> page;
  } cases[] = {{0, {2, 5}}, {1, {0, 1, 3, 4}}, {2, {0, 1, 2, 3, 4, 5}}, {3, {1, 4}}, {4, {0, 3}}};
  for (const Case& c : cases) {
    PracticeSession s(engine, context());
    EXPECT_EQ(s.loadChoiceQuiz("", "lib/lib.dat", "lib/lib.idx", {}, -1, -1, c.range, 100000, false),
              static_cast<int>(c.page.size()));
    EXPECT_EQ(s.anPageQtNo, c.page) << "range " << c.range;
  }
  // Degree range of a rebuild.
  PracticeSession s(engine, context());
  // selectQtByDegree rebuilds the page from the loaded questions whose degree lies in the
  // inclusive range, here 2, 3 and 4, and returns how many it took.
  ASSERT_EQ(loadAll(s), 6);
  EXPECT_EQ(s.selectQtByDegree(2, 4), 3);
  EXPECT_EQ(s.anPageQtNo, (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(s.selectQtByDegree(8, 9), 0);  // nothing: the page stays
  EXPECT_EQ(s.anPageQtNo, (std::vector<int32_t>{2, 3, 4}));
}

// 65536 is degree 0 with last answer A, so every question counts as answered and the
// never-answered range finds nothing. The session stays unloaded, and close must leave the
// progress file as it was.
TEST_F(SessionTest, EverythingAnsweredGivesNoPageForUndone) {
  writeLib("lib", sampleQuestions(3));
  writeIntArrayFile(progressPath("lib.dat"), {65536, 65536, 65536});
  PracticeSession s(engine, context());
  EXPECT_LE(s.loadChoiceQuiz("", "lib/lib.dat", "lib/lib.idx", {}, -1, -1, 0, 100000, false), 0);
  EXPECT_FALSE(s.bLoaded);
  EXPECT_TRUE(s.close("").events.empty());  // never loaded: closes without touching files
  EXPECT_EQ(readIntArrayFile(progressPath("lib.dat")), (std::vector<int32_t>{65536, 65536, 65536}));
}

// Without shuffling, an enough count of 10 keeps the first ten matches in library order. With
// shuffling, all 40 matches are shuffled into anCandidateQtNo first and the page is its first ten.
TEST_F(SessionTest, EnoughCutsAndRandomDrawsASubset) {
  writeLib("lib", sampleQuestions(40));
  PracticeSession s(engine, context());
  EXPECT_EQ(s.loadChoiceQuiz("", "lib/lib.dat", "lib/lib.idx", {}, -1, -1, 2, 10, false), 10);
  EXPECT_EQ(s.anPageQtNo.front(), 0);
  EXPECT_EQ(s.anPageQtNo.back(), 9);

  PracticeSession t(engine, context());
  ASSERT_EQ(t.loadChoiceQuiz("", "lib/lib.dat", "lib/lib.idx", {}, -1, -1, 2, 10, true), 10);
  EXPECT_EQ(t.anCandidateQtNo.size(), 40u);
  EXPECT_TRUE(std::equal(t.anPageQtNo.begin(), t.anPageQtNo.end(), t.anCandidateQtNo.begin()));  // cut after shuffle
  EXPECT_NE(sorted(t.anCandidateQtNo), t.anCandidateQtNo);
}

// pick takes a 1-based page position and a 1-based choice. A wrong answer raises the degree by one
// and records the choice; a right one only records the choice. Traced: question 0 stores 65536,
// question 1 stores 1 + 3 × 65536 (degree 1, last C), and the unpicked question 2 stays 0.
TEST_F(SessionTest, PassesChangeLastAnswerAndDegree) {
  writeLib("lib", sampleQuestions(3));  // answers A, B, C
  PracticeSession s(engine, context());
  ASSERT_EQ(loadAll(s), 3);
  s.pick(1, 1);  // right
  s.pick(2, 3);  // wrong
  SubmitResult r = s.submit(true);
  EXPECT_EQ(r.pass.done, 2);
  EXPECT_EQ(r.pass.wrong, 1);
  EXPECT_EQ(s.anWrongQtNo, (std::vector<int32_t>{1}));
  EXPECT_TRUE(r.pass.marked[1].degreeRaised);
  EXPECT_TRUE(r.pass.revealed.empty());  // practice: unanswered stay hidden
  EXPECT_EQ(r.board.message, "这次一共做了 2 题,其中做对 1 题");
  // Submitted answers are on disk at once.
  EXPECT_EQ(readIntArrayFile(progressPath("lib.dat")), (std::vector<int32_t>{65536, 1 + 3 * 65536, 0}));

  // Redo the wrong one and get it wrong again, then with the automatic rise off.
  ASSERT_EQ(s.redoWrong(), 1);
  EXPECT_FALSE(s.bSubmited);
  s.pick(1, 4);
  s.submit(true);
  EXPECT_EQ(s.progress.degree[1], 2);
  ASSERT_EQ(s.redoWrong(), 1);
  s.pick(1, 1);
  // submit(false) turns the automatic rise off, so this wrong pick A (B is right) leaves the
  // degree at 2.
  s.submit(false);
  EXPECT_EQ(s.progress.degree[1], 2);
  // Right answers never lower the degree.
  ASSERT_EQ(s.selectQtByDegree(0, 9), 3);
  // Position 2 of the rebuilt page is question 1 again; the right answer B is stored as last
  // answer 2 while the degree stays 2.
  s.pick(2, 2);
  s.submit(true);
  EXPECT_EQ(s.progress.degree[1], 2);
  EXPECT_EQ(s.progress.lastChoice[1], 2);
  // close writes what is still in memory: 2 + 2 × 65536 for question 1, while question 0 keeps
  // answer A from the first pass.
  s.close("");
  EXPECT_EQ(readIntArrayFile(progressPath("lib.dat")), (std::vector<int32_t>{65536, 2 + 2 * 65536, 0}));
}

// A stored 9 is degree 9 with no last answer. The wrong pick B against answer A would raise it,
// but 9 is the top of the range.
TEST_F(SessionTest, DegreeStopsAtNine) {
  writeLib("lib", sampleQuestions(1));
  writeIntArrayFile(progressPath("lib.dat"), {9});
  PracticeSession s(engine, context());
  ASSERT_EQ(loadAll(s), 1);
  s.pick(1, 2);
  EXPECT_FALSE(s.submit(true).pass.marked[0].degreeRaised);
  EXPECT_EQ(s.progress.degree[0], 9);
}

// toTest allows 20 seconds a question, 8 × 20 = 160. Positions 1 to 5 are answered right, then
// position 5 is re-picked with (a + 1) % 4 + 1, which never equals the right choice a + 1. That
// leaves 4 right of 8, a score of 50.
TEST_F(SessionTest, TestModeRevealsEverythingAndEnds) {
  writeLib("lib", sampleQuestions(8));
  PracticeSession s(engine, context());
  ASSERT_EQ(s.loadChoiceQuiz("", "lib/lib.dat", "lib/lib.idx", {}, -1, -1, 2, 8, true), 8);
  s.toTest();
  EXPECT_EQ(s.countdown.secondsLeft(), 160);
  for (int k = 1; k <= 5; ++k) s.pick(k, s.anAnswer[s.anPageQtNo[k - 1]] + 1);
  s.pick(5, (s.anAnswer[s.anPageQtNo[4]] + 1) % 4 + 1);  // one of them wrong
  SubmitResult r = s.submit(true);
  // A test reveals every unanswered question: 5 marked plus 3 revealed covers all 8, and
  // submitting ends test mode.
  EXPECT_EQ(r.pass.marked.size(), 5u);
  EXPECT_EQ(r.pass.revealed.size(), 3u);
  EXPECT_EQ(r.board.message, "共 8 题, 做对 4 题");
  EXPECT_EQ(r.board.score, 50);
  EXPECT_FALSE(s.bTestMode);
  EXPECT_EQ(s.revealAnswer(7), std::nullopt);  // already revealed by the test
}

// revealAnswer gives the entry once: question 1's answer B comes back as the 0-based choice 1, and
// asking again gives nothing.
TEST_F(SessionTest, RevealingTwiceIsRefused) {
  writeLib("lib", sampleQuestions(2));
  PracticeSession s(engine, context());
  ASSERT_EQ(loadAll(s), 2);
  auto m = s.revealAnswer(1);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->n, 1);
  EXPECT_EQ(m->correct, 1);
  EXPECT_FALSE(s.revealAnswer(1));
  EXPECT_EQ(s.commentView(1).comment, "Comment 1");
}

// The book lists 12, 3, 50 and 7. Loading keeps only numbers the library has and shows them in
// index order, while nUserLibQtNum still counts all four entries; book pages carry a Delete icon
// per question.
TEST_F(SessionTest, UserBookIsAMembershipFilterOverTheIndex) {
  writeLib("lib", sampleQuestions(20));
  const QString b = book("lib-mine.usd");
  writeIntArrayFile(b, {12, 3, 50, 7});  // 50 is not in the library
  PracticeSession s(engine, context());
  ASSERT_EQ(s.loadChoiceQuiz(b, "lib/lib.dat", "lib/lib.idx", {}, 0, 999, 2, 100000, false), 3);
  EXPECT_EQ(s.anPageQtNo, (std::vector<int32_t>{3, 7, 12}));
  EXPECT_EQ(s.nQtLibKind, LibKind::Book);
  EXPECT_EQ(s.nUserLibQtNum, 4);
  EXPECT_NE(std::string(s.pageHtml()).find("Delete3"), std::string::npos);
}

// toggleDeleted flips a question's deleted mark and returns the new state. With both questions
// marked, close reports the book as Emptied, naming book and library, and writes no progress
// despite the degree set before.
TEST_F(SessionTest, DeletingEveryQuestionOfABookDeletesItThroughTheCaller) {
  writeLib("lib", sampleQuestions(10));
  const QString b = book("lib-mine.usd");
  writeIntArrayFile(b, {4, 2});
  PracticeSession s(engine, context());
  ASSERT_EQ(s.loadChoiceQuiz(b, "lib/lib.dat", "lib/lib.idx", {}, 0, 999, 2, 100000, false), 2);
  s.setDegree(2, 5);
  EXPECT_TRUE(s.toggleDeleted(2));
  EXPECT_FALSE(s.toggleDeleted(2));  // twice: restored
  s.toggleDeleted(2);
  s.toggleDeleted(4);
  CloseResult r = s.close("lib/lib.dat");
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0], (BookEvent{BookEvent::Kind::Emptied, {}, b, "lib/lib.dat"}));
  EXPECT_FALSE(QFileInfo::exists(progressPath("lib.dat")));  // no progress written
  EXPECT_TRUE(s.close("lib/lib.dat").events.empty());        // closing again does nothing
}

// Deleting part of a book rewrites it on close with the rest in book order, {8, 2}, and reports it
// Changed under DigestChoice.
TEST_F(SessionTest, DeletingSomeQuestionsOfABookRewritesIt) {
  writeLib("lib", sampleQuestions(10));
  const QString b = book("lib-mine.usd");
  writeIntArrayFile(b, {8, 4, 2});
  PracticeSession s(engine, context());
  ASSERT_EQ(s.loadChoiceQuiz(b, "lib/lib.dat", "lib/lib.idx", {}, 0, 999, 2, 100000, false), 3);
  s.toggleDeleted(4);
  CloseResult r = s.close("lib/lib.dat");
  EXPECT_EQ(readIntArrayFile(b), (std::vector<int32_t>{8, 2}));
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0], (BookEvent{BookEvent::Kind::Changed, "DigestChoice", b, {}}));
}

// Deleting questions 3 and 7 shrinks the import from 10 to 8 records of 1532 bytes each. In book
// a, 3 and 7 go and the rest drop by the count of deleted numbers below them, 9 to 7 and 5 to 4.
// Book b held only deleted numbers, so its file goes, and progress entries 3 and 7 are dropped.
TEST_F(SessionTest, DeletingFromAnImportRenumbersItsBooksAndProgress) {
  const QString imp = writeImport("imp1", sampleQuestions(10));
  writeIntArrayFile(book("imp1-a.usd"), {9, 3, 5, 7});
  writeIntArrayFile(book("imp1-b.usd"), {3, 7});
  std::vector<int32_t> progress;
  for (int i = 0; i < 10; ++i) progress.push_back(i % 10);
  writeIntArrayFile(progressPath("imp1.imp"), progress);

  PracticeSession s(engine, context());
  ASSERT_EQ(s.loadChoiceQuiz("?UserImport", imp, "", {}, 0, 999, 2, 100000, false), 10);
  EXPECT_EQ(s.nQtLibKind, LibKind::Import);
  s.toggleDeleted(3);
  s.toggleDeleted(7);
  CloseResult r = s.close(imp);

  EXPECT_EQ(QFileInfo(imp).size(), 8 * 1532);
  EXPECT_EQ(readIntArrayFile(book("imp1-a.usd")), (std::vector<int32_t>{7, 4}));
  EXPECT_FALSE(QFileInfo::exists(book("imp1-b.usd")));  // left empty: deleted
  EXPECT_EQ(readIntArrayFile(progressPath("imp1.imp")), (std::vector<int32_t>{0, 1, 2, 4, 5, 6, 8, 9}));
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events.back(), (BookEvent{BookEvent::Kind::Changed, "ImportChoice", imp, {}}));
  EXPECT_TRUE(r.error.isEmpty());

  // The shortened library reads like any library: question 3 is the old question 4.
  PracticeSession again(engine, context());
  // Reopening finds 8 questions, and position 3 holds what was question 4.
  ASSERT_EQ(again.loadChoiceQuiz("?UserImport", imp, "", {}, 0, 999, 2, 100000, false), 8);
  EXPECT_EQ(again.commentView(3).comment, "Comment 4");
}

// digest returns the count added, -2 when the question is already in the book and -1 when the
// book's folder does not exist. The event is Added for a new book file and Changed for an existing
// one. digest(-1) takes every page question, so 19 of 20 join a book already holding 17.
TEST_F(SessionTest, ExtractingKeepsEachQuestionOnce) {
  writeLib("lib", sampleQuestions(20));
  PracticeSession s(engine, context());
  ASSERT_EQ(loadAll(s), 20);
  const QString b = bookFilePath(learner, "lib/lib.dat", "mine");
  DigestResult first = s.digest(17, b);
  EXPECT_EQ(first.result, 1);
  ASSERT_TRUE(first.event);
  EXPECT_EQ(*first.event, (BookEvent{BookEvent::Kind::Added, "DigestChoice", b, {}}));
  DigestResult second = s.digest(17, b);
  EXPECT_EQ(second.result, -2);
  EXPECT_EQ(readIntArrayFile(b), (std::vector<int32_t>{17}));

  DigestResult batch = s.digest(-1, b);
  EXPECT_EQ(batch.result, 19);
  ASSERT_TRUE(batch.event);
  EXPECT_EQ(batch.event->kind, BookEvent::Kind::Changed);
  EXPECT_EQ(readIntArrayFile(b).size(), 20u);

  const QString fresh = bookFilePath(learner, "lib/lib.dat", "fresh");
  DigestResult intoNew = s.digest(-1, fresh);
  EXPECT_EQ(intoNew.result, 20);
  ASSERT_TRUE(intoNew.event);
  EXPECT_EQ(intoNew.event->kind, BookEvent::Kind::Added);

  EXPECT_EQ(s.digest(3, learner + "/no/such/folder/x.usd").result, -1);
}

// With answers A B C D A B, pick B on question 0 and A on question 2 are wrong and B on question 1
// is right. batDigestWrong adds the wrong ones to the library's wrong-question book and adds 0
// when run again.
TEST_F(SessionTest, WrongQuestionBookAndFiltersAfterSubmission) {
  writeLib("lib", sampleQuestions(6));  // answers A B C D A B
  PracticeSession s(engine, context());
  ASSERT_EQ(loadAll(s), 6);
  s.pick(1, 2);  // wrong
  s.pick(2, 2);  // right
  s.pick(3, 1);  // wrong
  s.submit(true);
  DigestResult wrong = s.batDigestWrong();
  EXPECT_EQ(wrong.result, 2);
  const QString wrongBook = learner + "/userbook_choice/lib-错题本.usd";
  EXPECT_EQ(readIntArrayFile(wrongBook), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(s.batDigestWrong().result, 0);  // already there

  // The filters return the 0-based page positions they hide: first the three unanswered, then the
  // right answer, leaving questions 0 and 2 for export.
  EXPECT_EQ(s.removeThisTimeUndone(), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(s.onlyWrongLeft(), (std::vector<int>{1}));
  EXPECT_EQ(s.exportList(), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(s.nShownQtNum(), 2);
  EXPECT_FALSE(s.positionShown(1));
  // Filters compose: by degree among what is still shown (both wrong ones rose to 1).
  EXPECT_EQ(s.removeQtByDegree(0, 0), (std::vector<int>{0, 2}));
  EXPECT_EQ(s.nShownQtNum(), 0);
}

// Status mode 0 keeps only this pass's right answers: question 0 stays, while the wrong question 1
// and the unanswered 2 and 3 are hidden.
TEST_F(SessionTest, FilterByStatusWithNoBoxKeepsTheRightOnes) {
  writeLib("lib", sampleQuestions(4));
  PracticeSession s(engine, context());
  ASSERT_EQ(loadAll(s), 4);
  s.pick(1, 1);  // right
  s.pick(2, 1);  // wrong
  s.submit(true);
  EXPECT_EQ(s.removeQtByStatus(0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s.shownQuestions(), (std::vector<int32_t>{0}));
}

// Question 4 starts at degree 3 with last answer B. batSetDegree(0) writes every degree at once,
// giving 2 × 65536 with the last answer kept; deleting the file afterwards shows close has nothing
// pending.
TEST_F(SessionTest, BatchDegreeIsWrittenAtOnceAndKeepsLastAnswers) {
  writeLib("lib", sampleQuestions(20));
  std::vector<int32_t> stored(20, 0);
  stored[4] = progressValue(3, 2);
  writeIntArrayFile(progressPath("lib.dat"), stored);
  PracticeSession s(engine, context());
  ASSERT_EQ(loadAll(s), 20);
  ASSERT_TRUE(s.batSetDegree(0));
  EXPECT_EQ(readIntArrayFile(progressPath("lib.dat"))[4], 2 * 65536);
  QFile::remove(progressPath("lib.dat"));
  s.close("");
  EXPECT_FALSE(QFileInfo::exists(progressPath("lib.dat")));  // nothing more to write on close
}

// Stored degrees are 2, 3, 4, 0 with last answers A, A, B, A. Enough 3 shows only the first three,
// so restoreUndone clears their last answers to 2, 3, 4 and leaves the fourth at 65536.
TEST_F(SessionTest, RestoringForgetsLastAnswersOfTheShownQuestionsOnly) {
  writeLib("lib", sampleQuestions(4));
  writeIntArrayFile(progressPath("lib.dat"), {65536 + 2, 65536 + 3, 65536 * 2 + 4, 65536});
  PracticeSession s(engine, context());
  ASSERT_EQ(s.loadChoiceQuiz("", "lib/lib.dat", "lib/lib.idx", {}, -1, -1, 2, 3, false), 3);
  ASSERT_TRUE(s.restoreUndone());
  EXPECT_EQ(readIntArrayFile(progressPath("lib.dat")), (std::vector<int32_t>{2, 3, 4, 65536}));
}

// The third constructor argument is the page buffer size. Room for the frame plus ten largest
// blocks caps a 50-question load at 10 with a notice naming the count.
TEST_F(SessionTest, PageIsCutToWhatTheBufferHolds) {
  writeLib("lib", sampleQuestions(50));
  const int capacity = kPageFrameBytes + 10 * kMaxQuestionBlockBytes;
  PracticeSession s(engine, context(), capacity);
  EXPECT_EQ(maxQuestionsPerPage(capacity), 10);
  EXPECT_EQ(loadAll(s), 10);
  EXPECT_TRUE(s.pageNotice().contains("10"));
  PracticeSession enough(engine, context(), capacity);
  EXPECT_EQ(loadAll(enough, 10), 10);
  EXPECT_TRUE(enough.pageNotice().isEmpty());  // asked for exactly what fits: no cut
}

// Rendering a page with no question and one with the largest question bounds the frame by
// kPageFrameBytes and one block by kMaxQuestionBlockBytes, the figures the buffer test builds its
// capacity from.
TEST_F(SessionTest, LargestQuestionFitsTheBlockBudget) {
  // A question at every field's limit, with every icon on.
  Question q{
      std::string(510, 'S'),
      {std::string(95, 'a'), std::string(95, 'b'), std::string(95, 'c'), std::string(95, 'd'), std::string(95, 'e')},
      4,
      std::string(508, 'C'),
      13,
      99999,
      1};
  writeLib("lib", {q});
  setMode(6);
  const int h = vcChoiceQtFile_Open((install + "/lib/lib.dat").toUtf8().constData(), "rb", 1);
  ASSERT_GT(h, 0);
  std::string empty(100000, ' '), one(100000, ' ');
  const int32_t none[] = {0}, list[] = {1, 0};
  int32_t recorded[] = {3};
  vcChoiceQtFile_MakeHtmlInMemEx(h, empty.data(), 0, 0, "1.gif", none, 0, 1, 1, 1, 1, nullptr, 100000);
  vcChoiceQtFile_MakeHtmlInMemEx(h, one.data(), 0, 0, "1.gif", list, 0, 1, 1, 1, 1, recorded, 100000);
  vcChoiceQtFile_Close(h);
  EXPECT_LE(std::string(empty.c_str()).size(), static_cast<size_t>(kPageFrameBytes));
  EXPECT_LE(std::string(one.c_str()).size() - std::string(empty.c_str()).size(),
            static_cast<size_t>(kMaxQuestionBlockBytes));
}

// Twelve answers at five a row fill rows of 5, 5 and 2, so 3 rows. The last cell is question 12,
// 0-based 11, whose answer 11 % 4 = 3 is D; lines end in CR LF.
TEST_F(SessionTest, AnswerSheetHasFiveCellsARow) {
  writeLib("lib", sampleQuestions(12));
  PracticeSession s(engine, context());
  ASSERT_EQ(loadAll(s), 12);
  const QString path = s.writeAnswerSheet();
  ASSERT_FALSE(path.isEmpty());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString html = QString::fromLatin1(f.readAll());
  EXPECT_EQ(html.count("<td width=\"120\">"), 12);
  EXPECT_EQ(html.count("<tr>"), 3);
  EXPECT_TRUE(html.contains("    <td width=\"120\">12) D</td>\r\n</tr>\r\n</table>"));
  EXPECT_TRUE(html.startsWith("<html>\r\n<head>\r\n"));
}

// With mode 6 the page carries Modify icons. modifyQuestion returns 1 when stored, and the new
// answer shows at once in anAnswer; it returns -1 for more than five choices or a choice over 95
// characters.
TEST_F(SessionTest, EditingAQuestionMovesTheAnswer) {
  setMode(6);
  writeLib("lib", sampleQuestions(2));
  PracticeSession s(engine, context(6));
  ASSERT_EQ(loadAll(s), 2);
  EXPECT_NE(std::string(s.pageHtml()).find("Modify1-2"), std::string::npos);
  EXPECT_EQ(s.modifyQuestion(1, 1, 3, "New stem", "w|x|y|z", "new comment"), 1);
  EXPECT_EQ(s.anAnswer[1], 3);
  auto q = engine.wholeQuestion(s.hQuizFile, 1);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->stem, "New stem");
  EXPECT_EQ(q->choices, "w|x|y|z");
  EXPECT_EQ(q->comment, "new comment");
  EXPECT_EQ(s.modifyQuestion(1, 1, 0, "s", "a|b|c|d|e|f", ""), -1);            // six choices
  EXPECT_EQ(s.modifyQuestion(1, 1, 0, "s", QString(96, 'x') + "|b", ""), -1);  // too long for a slot
  // An empty comment edit targets Comment0 and comes back with empty text.
  CommentEdit e = s.modifyComment(0, "");
  EXPECT_EQ(e.targetId, "Comment0");
  EXPECT_TRUE(e.text.isEmpty());
}

// With a blank learner comment file for 3 questions in place, a note is stored and comes back
// under UserComment2 as typed; question 1 has no note.
TEST_F(SessionTest, LearnerNotesAreWrittenAndShownAsWritten) {
  writeLib("lib", sampleQuestions(3));
  ASSERT_EQ(vcCreateBlankUserCommentFile((learner + "/dedevir.dat.cmt").toUtf8().constData(), 3), 1);
  PracticeSession s(engine, context());
  ASSERT_EQ(loadAll(s), 3);
  CommentEdit e = s.modifyComment(2, "注意复数");
  EXPECT_TRUE(e.stored);
  EXPECT_EQ(e.targetId, "UserComment2");
  EXPECT_EQ(e.text, "注意复数");  // no label: editing it again must not take the label in
  EXPECT_EQ(s.commentView(2).note, "注意复数");
  EXPECT_EQ(s.commentView(1).note, "");
}

// A preselected list keeps its own order and drops 9, which the 5-question library lacks. The kind
// comes from the extension: .dat is a library, .imp an import.
TEST_F(SessionTest, PreselectedLoadTakesKindFromTheExtension) {
  writeLib("lib", sampleQuestions(5));
  PracticeSession s(engine, context());
  ASSERT_EQ(s.loadPreselected("lib/lib.dat", {4, 1, 9}, false), 2);
  EXPECT_EQ(s.anPageQtNo, (std::vector<int32_t>{4, 1}));
  EXPECT_EQ(s.nQtLibKind, LibKind::Library);
  const QString imp = writeImport("own", sampleQuestions(3));
  PracticeSession t(engine, context());
  ASSERT_EQ(t.loadPreselected(imp, {2}, false), 1);
  EXPECT_EQ(t.nQtLibKind, LibKind::Import);
  EXPECT_EQ(t.commentView(0).comment, "Comment 2");  // opened unscrambled
}
