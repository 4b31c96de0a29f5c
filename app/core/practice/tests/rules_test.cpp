// Progress values, books, page-event ids, scores, the countdown, link states and the selection rules.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "books.h"
#include "int_array_file.h"
#include "launch.h"
#include "page_events.h"
#include "program/learner_files.h"
#include "progress.h"
#include "scoring.h"
#include "selection.h"
#include "session_fixture.h"

using namespace pellacor::practice;
using pellacor::practice::testing::MemorySettings;

// A progress value is degree + 65536 × last answer: 131077 = 2 × 65536 + 5, and withoutLastChoice
// keeps only the degree.
TEST(Progress, ValueHoldsDegreeAndLastAnswer) {
  EXPECT_EQ(decodeProgress(131077), (ProgressEntry{5, 2}));  // degree 5, last answer B
  EXPECT_EQ(progressValue(5, 2), 131077);
  EXPECT_EQ(withoutLastChoice(131077), 5);
}

// progressFileOf takes the library's base name, split at either slash, and adds .qtag in the given
// folder. readProgress pads a short file with zeros and cuts a long one to the library size.
TEST(Progress, FileIsReadUpToTheLibraryAndWrittenWhole) {
  QTemporaryDir dir;
  const QString path = pellacor::progressFileOf(dir.path(), "lib\\newdedevir.dat");
  EXPECT_TRUE(path.endsWith("/newdedevir.dat.qtag"));

  Progress missing = readProgress(path, 3);  // a missing file reads as zeros
  EXPECT_EQ(missing.degree, (std::vector<int32_t>{0, 0, 0}));

  ASSERT_TRUE(writeIntArrayFile(path, {131077, 3}));
  Progress shortFile = readProgress(path, 4);  // shorter than the library: zeros behind
  EXPECT_EQ(shortFile.degree, (std::vector<int32_t>{5, 3, 0, 0}));
  EXPECT_EQ(shortFile.lastChoice, (std::vector<int32_t>{2, 0, 0, 0}));
  EXPECT_EQ(readProgress(path, 1).degree.size(), 1u);  // longer: cut

  // writeProgress drops the entries flagged false: entry 1 goes, leaving entries 0, 2 and 3, which
  // are 131077, 0 and 0.
  ASSERT_TRUE(writeProgress(path, shortFile, {true, false, true, true}));
  EXPECT_EQ(readIntArrayFile(path), (std::vector<int32_t>{131077, 0, 0}));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left behind
}

// Ten bytes hold two whole little-endian values and two bytes of a third, which is ignored;
// writing into a missing folder returns false.
TEST(IntArrayFile, TrailingPartialElementIsIgnored) {
  QTemporaryDir dir;
  QFile f(dir.filePath("a"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("\x01\0\0\0\x02\0\0\0\x03\0", 10));
  f.close();
  EXPECT_EQ(readIntArrayFile(f.fileName()), (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(writeIntArrayFile(dir.filePath("no/such/dir/b"), {1}));
}

// A save removes what interrupted saves of the same file left, and nothing else; a huge
// (damaged) progress file is refused unread.
TEST(IntArrayFile, StaleTemporariesGoAndHugeFilesAreRefused) {
  // Ab3xY9 is an hour old and named after p.dat, so the save removes it. Zz0000 is fresh, notours
  // is not taken as a temporary, and the last belongs to q.dat, so all three stay.
  QTemporaryDir dir;
  const QString path = dir.filePath("p.dat");
  const QStringList names = {"p.dat.Ab3xY9", "p.dat.Zz0000", "p.dat.notours", "q.dat.Ab3xY9"};
  for (const QString& n : names) {
    QFile f(dir.filePath(n));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left over");
    f.close();
    if (n != "p.dat.Zz0000") {  // that one is a save running right now
      ASSERT_TRUE(f.open(QIODevice::ReadWrite) &&
                  f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
  }
  ASSERT_TRUE(writeIntArrayFile(path, {1, 2}));
  EXPECT_FALSE(QFile::exists(dir.filePath("p.dat.Ab3xY9")));
  for (const char* kept : {"p.dat.Zz0000", "p.dat.notours", "q.dat.Ab3xY9"})
    EXPECT_TRUE(QFile::exists(dir.filePath(kept))) << kept;

  QFile huge(path);
  // A 2 GiB file is refused: the read returns empty in under a second and the handler receives its
  // path.
  ASSERT_TRUE(huge.resize(qint64(2) << 30));
  QStringList refused;
  // setRefusedFileHandler returns the handler it replaces, which is put back at the end.
  const RefusedFileHandler previous = setRefusedFileHandler([&](const QString& p) { refused << p; });
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(readIntArrayFile(path).empty());
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_EQ(refused, QStringList{path});  // the program names it to the learner

  // The largest file of its kind is still read; a missing one is no refusal.
  ASSERT_TRUE(huge.resize(200000 * 4));
  EXPECT_EQ(readIntArrayFile(path).size(), 200000u);
  EXPECT_TRUE(readIntArrayFile(dir.filePath("missing.dat")).empty());
  EXPECT_EQ(refused.size(), 1);
  setRefusedFileHandler(previous);
}

// A book name is the library's base name, a dash and the book's own name, with .usd in
// userbook_choice under the learner folder. bookOwnName strips everything up to the first dash and
// the extension.
TEST(Books, NamesFollowTheLibrary) {
  EXPECT_EQ(bookHead("lib\\newdedevir.dat"), "newdedevir-");
  EXPECT_EQ(bookFilePath("/L", "lib/newdedevir.dat", wrongBookName()), "/L/userbook_choice/newdedevir-错题本.usd");
  EXPECT_EQ(bookOwnName("/L/userbook_choice/newdedevir-my-book.usd"), "my-book");
}

// A name is refused when empty, when it holds a dot (so ".." too), or when it holds a slash,
// backslash or bar; Chinese characters pass.
TEST(Books, NameChecks) {
  struct Case {
    QString name;
    BookNameProblem problem;
  } cases[] = {{"", BookNameProblem::Empty},
               {"a.b", BookNameProblem::HasDot},
               {"..", BookNameProblem::HasDot},
               {"x/y", BookNameProblem::BadCharacter},
               {"a\\b", BookNameProblem::BadCharacter},
               {"a|b", BookNameProblem::BadCharacter},
               {"我的题", BookNameProblem::None}};
  for (const Case& c : cases) EXPECT_EQ(checkBookName(c.name), c.problem) << c.name.toStdString();
}

// Each kept number drops by the count of deleted numbers below it: 9 has 3 and 7 below and becomes
// 7, 5 has 3 and becomes 4, and 0 stays. withoutNumbers only removes.
TEST(Books, RenumberedAfterDeletions) {
  // Questions 3 and 7 deleted: 9 -> 7, 5 -> 4, 3 and 7 disappear, order kept.
  EXPECT_EQ(renumberBook({9, 3, 5, 7, 0}, {3, 7}), (std::vector<int32_t>{7, 4, 0}));
  EXPECT_EQ(withoutNumbers({9, 3, 5, 7}, {3, 7}), (std::vector<int32_t>{9, 5}));
}

// Books belong to a library when they start with its head imp1- and end in .usd. imp10-c.usd lacks
// the dash after imp1 and imp1-x.txt the extension; a comes before b.
TEST(Books, BooksOfALibraryAreFoundByHead) {
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("userbook_choice"));
  for (const char* f : {"imp1-a.usd", "imp1-b.usd", "imp10-c.usd", "other-d.usd", "imp1-x.txt"})
    writeIntArrayFile(dir.filePath(QString("userbook_choice/") + f), {1});
  QStringList books = booksOfLibrary(dir.path(), dir.filePath("userbook_choice/imp1.imp"));
  ASSERT_EQ(books.size(), 2);
  EXPECT_TRUE(books[0].endsWith("imp1-a.usd"));
  EXPECT_TRUE(books[1].endsWith("imp1-b.usd"));
}

// Ids carry numbers after a fixed word. Degree takes k from the id and n from the name before its
// dash; Digest and ToSenthra take n-k-c, Modify and ShowAnswer n-k, and GrmLnk n then the grammar
// id after the underscore. A radio's name gives k and its letter gives the 1-based choice, C = 3.
TEST(PageEvents, IdsAreParsedBack) {
  struct Case {
    QString type, id, name, value;
    bool radio;
    PageAction action;
    int n, k, c, choice;
    QString grammar;
  } cases[] = {
      {"mousedown", "Degree3", "17-1000", "", false, PageAction::Degree, 17, 3, -1, 0, ""},
      {"mousedown", "Digest17-3-2", "", "", false, PageAction::Digest, 17, 3, 2, 0, ""},
      {"mousedown", "Delete42", "", "", false, PageAction::Delete, 42, -1, -1, 0, ""},
      {"mousedown", "Modify42-12", "", "", false, PageAction::Modify, 42, 12, -1, 0, ""},
      {"mousedown", "ShowAnswer42-12", "", "", false, PageAction::ShowAnswer, 42, 12, -1, 0, ""},
      {"mousedown", "ToSenthra5-2-1", "", "", false, PageAction::ToSentence, 5, 2, 1, 0, ""},
      {"mousedown", "GrmLnk5_05-012", "", "", false, PageAction::GrammarLink, 5, -1, -1, 0, "05-012"},
      {"mousedown", "CmtEdit8", "", "", false, PageAction::CommentEdit, 8, -1, -1, 0, ""},
      {"mousedown", "", "radio4", "C", true, PageAction::Pick, -1, 4, -1, 3, ""},
      {"change", "", "radio4", "D", true, PageAction::Pick, -1, 4, -1, 4, ""},  // checked by the arrow keys
      {"change", "Degree3", "17-1000", "", false, PageAction::None, -1, -1, -1, 0, ""},
      {"contextmenu", "Problem3", "", "", false, PageAction::CancelDefault, -1, -1, -1, 0, ""},
      {"keydown", "", "", "", false, PageAction::CancelDefault, -1, -1, -1, 0, ""},
      {"selectstart", "Degree1", "1-0", "", false, PageAction::None, -1, -1, -1, 0, ""},
      // Malformed ids do nothing.
      {"mousedown", "Digest17", "", "", false, PageAction::None, -1, -1, -1, 0, ""},
      {"mousedown", "DeleteX", "", "", false, PageAction::None, -1, -1, -1, 0, ""},
      {"mousedown", "", "radio4", "F", true, PageAction::None, -1, -1, -1, 0, ""},
      {"mousedown", "GrmLnk5_", "", "", false, PageAction::None, -1, -1, -1, 0, ""},
      {"mousedown", "Problem3", "", "", false, PageAction::None, -1, -1, -1, 0, ""},
  };
  // Malformed ids, the letter F, a change on anything but a radio, and selectstart all parse to
  // None; contextmenu and keydown only cancel the default.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.toStdString() + " " + c.name.toStdString());
    PageEvent e = parsePageEvent(c.type, c.id, c.name, c.value, c.radio);
    EXPECT_EQ(e.action, c.action);
    // None and CancelDefault carry no fields to compare.
    if (c.action == PageAction::None || c.action == PageAction::CancelDefault) continue;
    // Radio picks carry no question number, marked -1 here, so n is not compared.
    if (c.n >= 0) {
      EXPECT_EQ(e.n, c.n);
    }
    EXPECT_EQ(e.k, c.k);
    EXPECT_EQ(e.c, c.c);
    EXPECT_EQ(e.choice, c.choice);
    EXPECT_EQ(e.grammarId, c.grammar);
  }
}

// Halves go to the even neighbour: 12.5 to 12 and 0.5 to 0, but 37.5 to 38. Other fractions round
// to nearest, 66.666 to 67.
TEST(Scoring, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(roundHalfEven(12.5), 12);
  EXPECT_EQ(roundHalfEven(37.5), 38);
  EXPECT_EQ(roundHalfEven(66.666), 67);
  EXPECT_EQ(roundHalfEven(0.5), 0);
}

// timeText formats milliseconds as hh:mm:ss, so 200000 ms is 3 min 20 s. start(10) gives 20 s per
// question, 200 s; each tick takes one second, and expired is set only on the 200th tick, which
// reaches zero.
TEST(Scoring, CountdownOfATest) {
  EXPECT_EQ(timeText(200000), "00:03:20");
  EXPECT_EQ(timeText(3 * 3600000LL + 61000), "03:01:01");
  Countdown c;
  c.start(10);
  EXPECT_EQ(c.startText(), "00:03:20");
  bool expired = true;
  EXPECT_EQ(c.tick(&expired), "剩余时间：00:03:19");
  EXPECT_FALSE(expired);
  for (int i = 0; i < 198; ++i) c.tick(&expired);
  EXPECT_FALSE(expired);
  EXPECT_EQ(c.tick(&expired), "剩余时间：00:00:00");
  EXPECT_TRUE(expired);
}

// A test scores right answers against all questions, 4 of 8 = 50, while practice scores against
// the done ones, 3 of 3 = 100. Practice with nothing done shows no board, but an empty test still
// shows 0. The last flag drops the digest hint and offer.
TEST(Scoring, BoardFollowsThePass) {
  ScoreBoard test = scoreBoard(true, 8, 5, 1, false);
  EXPECT_EQ(test.message, "共 8 题, 做对 4 题");
  EXPECT_EQ(test.score, 50);
  EXPECT_EQ(test.picture, BoardPicture::Sad);
  EXPECT_TRUE(test.digestHint);
  EXPECT_TRUE(test.offerDigest);

  ScoreBoard practice = scoreBoard(false, 20, 3, 0, false);
  EXPECT_EQ(practice.message, "这次一共做了 3 题,其中做对 3 题");
  EXPECT_EQ(practice.score, 100);
  EXPECT_EQ(practice.picture, BoardPicture::Full);
  EXPECT_TRUE(practice.digestHint);  // the hint stays; only the button goes at full marks
  EXPECT_FALSE(practice.offerDigest);

  ScoreBoard nothing = scoreBoard(false, 20, 0, 0, false);
  EXPECT_FALSE(nothing.show);
  EXPECT_EQ(nothing.message, "交卷完毕。您一题也没有做");

  ScoreBoard emptyTest = scoreBoard(true, 5, 0, 0, false);
  EXPECT_TRUE(emptyTest.show);
  EXPECT_EQ(emptyTest.score, 0);

  EXPECT_FALSE(scoreBoard(true, 8, 5, 4, true).offerDigest);  // books and imports: no wrong-question book
  EXPECT_FALSE(scoreBoard(true, 8, 5, 4, true).digestHint);
  EXPECT_EQ(scoreBoard(true, 8, 1, 0, false).score, 12);  // 12.5
  // Tested picture bounds: 95 and up is Full, 94 Happy, 60 to 79 Why, and 59 or below Sad.
  EXPECT_EQ(boardPicture(94), BoardPicture::Happy);
  EXPECT_EQ(boardPicture(95), BoardPicture::Full);
  EXPECT_EQ(boardPicture(79), BoardPicture::Why);
  EXPECT_EQ(boardPicture(60), BoardPicture::Why);
  EXPECT_EQ(boardPicture(59), BoardPicture::Sad);
}

// atLoad takes the mode: 5 enables the grammar link and 6 hides it. submitted takes the wrong
// count, so 0 keeps redo disabled and 2 enables it; rebuilt re-enables submit but not what toTest
// or onlyWrongClicked disabled.
TEST(Scoring, LinkStatesThroughARun) {
  using L = LinkState;
  LinkStates s = LinkStates::atLoad(5);
  EXPECT_EQ(s.toGrammar, L::Enabled);
  EXPECT_EQ(LinkStates::atLoad(6).toGrammar, L::Hidden);
  EXPECT_EQ(s.randomize, L::Hidden);
  s.toTest();
  EXPECT_EQ(s.setDegree, L::Disabled);
  EXPECT_EQ(s.toGrammar, L::Disabled);
  s.submitted(0);
  EXPECT_EQ(s.submit, L::Disabled);
  EXPECT_EQ(s.redo, L::Disabled);
  EXPECT_EQ(s.onlyDone, L::Enabled);
  s.onlyWrongClicked(true);
  EXPECT_EQ(s.onlyWrong, L::Disabled);
  EXPECT_EQ(s.onlyDone, L::Disabled);
  s.rebuilt();
  EXPECT_EQ(s.submit, L::Enabled);
  EXPECT_EQ(s.onlyWrong, L::Disabled);  // never enabled again
  EXPECT_EQ(s.setDegree, L::Disabled);  // what the test disabled stays disabled
  s.submitted(2);
  EXPECT_EQ(s.redo, L::Enabled);
}

// With empty settings the dialog opens on start 0, end 3 and number index 2. Start 1 to end 2 maps
// to classes 3 through 11 and index 2 to 20 questions, and accept saves the start index.
TEST(Selection, DialogRules) {
  MemorySettings settings;
  SelectionDialogModel m(settings);
  EXPECT_EQ(m.startIndex, 0);
  EXPECT_EQ(m.endIndex, 3);
  EXPECT_EQ(m.numberIndex, 2);
  EXPECT_TRUE(m.numberListVisible());

  m.startIndex = 1;  // 初中
  m.endIndex = 2;    // 高中
  QtSelection sel;
  QString error;
  ASSERT_TRUE(m.accept(settings, &sel, &error));
  EXPECT_EQ(sel.nMinQtClass, 3);
  EXPECT_EQ(sel.nMaxQtClass, 11);
  EXPECT_EQ(sel.nEnoughQtNum, 20);
  EXPECT_EQ(settings.values["PracticeStartClass"], "1");

  m.startIndex = 2;
  m.endIndex = 1;
  // A start above the end is refused with classRangeMessage.
  EXPECT_FALSE(m.accept(settings, &sel, &error));
  EXPECT_EQ(error, classRangeMessage());

  // A done range of wrong answers hides the number list and takes every match, kAllQuestions, with
  // done range 3.
  m.startIndex = 0;
  m.selectDoneRange("rbWrong");
  EXPECT_FALSE(m.numberListVisible());
  ASSERT_TRUE(m.accept(settings, &sel, &error));
  EXPECT_EQ(sel.nUserDoneRange, 3);
  EXPECT_EQ(sel.nEnoughQtNum, kAllQuestions);

  // In test form a stored count of 7 is not used: the dialog falls back to index 2, 50 questions.
  // The done range is fixed to all and hidden, and accept saves 2.
  settings.values["TestQtNum"] = "7";
  SelectionDialogModel t(settings);
  t.forTest(settings);
  EXPECT_EQ(t.numberIndex, 2);  // 50 questions
  EXPECT_EQ(t.doneRangeTag, "rbAll");
  EXPECT_FALSE(t.showDoneQtsVisible);
  ASSERT_TRUE(t.accept(settings, &sel, &error));
  EXPECT_EQ(sel.nEnoughQtNum, 50);
  EXPECT_EQ(settings.values["TestQtNum"], "2");

  // Stored values are checked on open: an end below the start falls back to 3, and an unknown done
  // tag to rbUndone.
  settings.values["PracticeStartClass"] = "2";
  settings.values["PracticeEndClass"] = "1";  // below the start: falls back to 3
  settings.values["UserDoneRange"] = "rbNope";
  SelectionDialogModel back(settings);
  EXPECT_EQ(back.endIndex, 3);
  EXPECT_EQ(back.doneRangeTag, "rbUndone");
  EXPECT_TRUE(SelectionDialogModel::cancelledSelection().cancelled());
}

TEST(Selection, StatusFilterKeepRules) {
  // (mode, this time, right) -> kept
  struct Case {
    // This-pass state 2 is right, 1 wrong and 0 undone. Mode 0 keeps right, 1 wrong, 2 undone, and
    // 3 wrong or undone; both boxes on give mode 3.
    int mode, t, r;
    bool keep;
  } cases[] = {{0, 2, 2, true}, {0, 1, 2, false}, {0, 0, 2, false},  // neither box: right answers
               {1, 1, 2, true}, {1, 2, 2, false}, {1, 0, 2, false},  // wrong
               {2, 0, 2, true}, {2, 1, 2, false},                    // undone
               {3, 1, 2, true}, {3, 0, 2, true},  {3, 2, 2, false}};
  for (const Case& c : cases) EXPECT_EQ(keepByStatus(c.mode, c.t, c.r), c.keep) << c.mode << c.t << c.r;
  EXPECT_EQ(deleteMode(true, true), 3);
}

// practiceCaption cuts node text before its first "(" or takes it whole. Mode 5 prefixes 专项练习 or
// 专项测验, and mode 6 adds only 测验 for a test; an overall test and a mode-6 import get fixed
// captions.
TEST(Launch, CaptionsAndArguments) {
  LaunchTarget cat{LaunchKind::Category, "名词(12)", "", "lib/newdedevir.dat", "lib/dedevir.idx", {3012, 3013}};
  EXPECT_EQ(practiceCaption(5, cat, false), "专项练习：名词");
  EXPECT_EQ(practiceCaption(5, cat, true), "专项测验：名词");
  EXPECT_EQ(practiceCaption(6, cat, true), "测验：名词");
  EXPECT_EQ(practiceCaption(6, cat, false), "名词");
  LaunchTarget plain = cat;
  plain.nodeText = "动词";  // no "(": the whole text
  EXPECT_EQ(practiceCaption(5, plain, false), "专项练习：动词");
  // A book's run is named by its node, cut before the count: never by its file name.
  LaunchTarget book{LaunchKind::Book,     "newdedevir-我的(3题)", "/L/userbook_choice/newdedevir-我的.usd",
                    "lib/newdedevir.dat", "lib/dedevir.idx",      {}};
  EXPECT_EQ(practiceCaption(6, book, true), "专项测验：newdedevir-我的");
  EXPECT_EQ(practiceCaption(5, book, false), "专项练习：newdedevir-我的");
  EXPECT_EQ(selectionContent(book), "newdedevir-我的");
  LaunchTarget overall{LaunchKind::OverallTest, "", "", "lib/newdedevir.dat", "lib/dedevir.idx", {}};
  EXPECT_EQ(practiceCaption(5, overall, true), "综合测验");
  EXPECT_EQ(selectionContent(overall), "测验范围覆盖所有语法知识点");
  LaunchTarget imp{LaunchKind::Import, "mine(10题)", "", "/L/userbook_choice/mine.imp", "x.idx", {}};
  EXPECT_EQ(practiceCaption(6, imp, false), "用户导入题库");

  QtSelection sel;
  sel.nMinQtClass = 3;
  sel.nMaxQtClass = 11;
  sel.nUserDoneRange = 2;
  sel.nEnoughQtNum = 20;
  // loadArguments passes a category's grammar codes, the class range and the random flag. A book
  // loads by its file with classes 0 to 999, and an import by ?UserImport with no index.
  LoadArguments a = loadArguments(cat, sel, true);
  EXPECT_EQ(a.grammarIds, (std::vector<int32_t>{3012, 3013}));
  EXPECT_EQ(a.minQtClass, 3);
  EXPECT_TRUE(a.random);
  LoadArguments b = loadArguments(book, sel, false);  // books ignore the class range
  EXPECT_EQ(b.minQtClass, 0);
  EXPECT_EQ(b.maxQtClass, 999);
  EXPECT_EQ(b.userQtLib, book.userQtLib);
  EXPECT_FALSE(b.random);
  LoadArguments c = loadArguments(imp, sel, false);
  EXPECT_EQ(c.userQtLib, "?UserImport");
  EXPECT_TRUE(c.idxFile.isEmpty());
}

// The fixed typical selection takes classes -2 to 99 and every question whatever its progress
// (range 2), up to 10000, unshuffled.
TEST(Launch, TypicalExamplesTakeTheFixedSelection) {
  LaunchTarget typical{LaunchKind::TypicalExamples, "名词的复数(12题)", "",
                       "lib/newdedevir.dat",        "lib/dedevir.idx",  {1002}};
  EXPECT_EQ(practiceCaption(5, typical, false), "典型例题：名词的复数");
  LoadArguments a = loadArguments(typical, typicalSelection(), false);
  EXPECT_EQ(a.grammarIds, (std::vector<int32_t>{1002}));
  EXPECT_EQ(a.minQtClass, -2);  // typical questions only, whatever their class
  EXPECT_EQ(a.maxQtClass, 99);
  EXPECT_EQ(a.userDoneRange, 2);
  EXPECT_EQ(a.enoughQtNum, 10000);
  EXPECT_FALSE(a.random);
}
