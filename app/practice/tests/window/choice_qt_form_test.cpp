// The practice window driven like a learner would: pages in a real view, clicks on its elements,
// the link bar, the score board, and the learner's files read back after closing.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include "catalogue/product_forms.h"
#include "fixtures.h"
#include "forms/choice_qt_form.h"
#include "forms/practice_dialogs.h"
#include "forms/practice_launch.h"
#include "forms/practice_page.h"
#include "int_array_file.h"
#include "program/gbk_text.h"
#include "program/learner_files.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "progress.h"
#include "shell/library_binding.h"
#include "shell/messages.h"
#include "shell/tests/hostile_pages.h"
#include "shell/tests/test_support.h"

namespace {

// Runs before main: settings, runtime and caches inside the build tree, never the user's own.
const bool kEnvironment = [] {
  const QByteArray home = PRACTICE_TEST_HOME;
  const std::pair<const char*, QByteArray> vars[] = {{"HOME", home},
                                                     {"XDG_CONFIG_HOME", home + "/config"},
                                                     {"XDG_RUNTIME_DIR", home + "/runtime"},
                                                     {"XDG_CACHE_HOME", home + "/cache"},
                                                     {"QTWEBENGINE_DISABLE_SANDBOX", "1"},
                                                     {"PELLACOR_TEST_LIBDIR", PRACTICE_TEST_LIBDIR},
                                                     {"PELLACOR_NO_VIEWER", "1"}};
  for (const auto& [name, value] : vars)
    if (!qEnvironmentVariableIsSet(name)) qputenv(name, value);
  return true;
}();

}  // namespace

namespace pellacor {
namespace {

using test::whenDialog;

// Stands in for the main window: counts the call-backs it gets by name.
class FakeMain : public QWidget {
  Q_OBJECT
 public:
  Q_INVOKABLE void QtFormUnloaded() { ++unloaded; }
  Q_INVOKABLE void AddNewBook(const QString& type, const QString& file, int) { books << type + "|" + file; }
  Q_INVOKABLE void RefreshUserbookInfo(const QString& type, const QString& file) { refreshed << type + "|" + file; }
  Q_INVOKABLE void DeleteBook(const QString& book, const QString& lib) { deleted << book + "|" + lib; }
  int unloaded = 0;
  QStringList deleted, books, refreshed;
};

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QTest::qWait(20);
  return done();
}

class PracticeWindowTest : public ::testing::Test {
 protected:
  explicit PracticeWindowTest(int mode = 5) : mode_(mode), install_(mode) {}
  void SetUp() override {
    test::clearSettings();
    ProgramState& s = programState();
    setProductTables(s, mode_);
    s.InstallDir = install_.dir();
    s.SkinDir = install_.path("grammarinterface");
    s.LearnerDir = install_.path("learner.ile");
    s.SettingsAppName = QStringLiteral("PracticeTest");
    s.LaunchOrigin = kFromMainWindow;
    QDir().mkpath(s.LearnerDir + "/userbook_choice");
    VC_CALL(Corvalis, -1, vcSetProductMode, mode_);
    const QByteArray blank = "<html><head><title>题目</title></head><body></body></html>";
    install_.writeText("grammarguide/zerovir_grammarqtblank.htm", blank);
    install_.writeText("localwebpage/wordsqtblank.htm", blank);
    install_.writeText("alltmpfile/blank.htm", blank);
    QDir().mkpath(install_.path("lib"));
    writeQuestions(corvalis::testing::sampleQuestions(6));  // answers A B C D A B
    VC_CALL(Corvalis, -1, vcCreateBlankUserCommentFile, (s.LearnerDir + "/dedevir.dat.cmt").toUtf8().constData(), 6);
  }

  // The library of lib/newdedevir.dat with its index, every question of grammar point 1001.
  void writeQuestions(const std::vector<corvalis::testing::Question>& qs) {
    corvalis::testing::writeLibrary(install_.path("lib/newdedevir.dat").toStdString(), qs, true);
    std::string idx;
    for (size_t i = 0; i < qs.size(); ++i) {
      int32_t e[3] = {0, 1, 1001};
      idx.append(reinterpret_cast<const char*>(e), sizeof e);
    }
    corvalis::testing::writeBytes(install_.path("lib/dedevir.idx").toStdString(), idx);
  }

  ChoiceQtForm* openForm(int questions = 6) {
    QString err;
    if (!loadLibrary(Library::Corvalis, &err)) ADD_FAILURE() << err.toStdString();
    auto* form = new ChoiceQtForm;
    form->SetCallingForm(&main_);
    EXPECT_EQ(form->LoadChoiceQuiz("", "lib/newdedevir.dat", "lib/dedevir.idx", 0, {}, -1, -1, 2, 100000, false),
              questions);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return form;
  }

  // A real mouse-down on a page element; returns once the window has handled it.
  void pressInPage(ChoiceQtForm* form, const QString& id) {
    EXPECT_TRUE(test::pressInPage(form->quizView(), id)) << "no page event for " << id.toStdString();
  }

  QString attribute(ChoiceQtForm* form, const QString& id, const QString& attr) {
    return test::pageValue(
               form->quizView(),
               QStringLiteral("var e=document.getElementById('%1'); e ? e.getAttribute('%2') : null").arg(id, attr))
        .toString();
  }

  int mode_;
  test::TempInstall install_;
  test::MessageLog log_{false};
  FakeMain main_;
};

TEST(ScoreBoardWindow, ShowsTheBoardTheSessionComputed) {
  struct Case {
    practice::ScoreBoard board;
    const char* picture;
    bool hint, digest;
  } cases[] = {
      {practice::scoreBoard(true, 8, 5, 1, false), "imgdog", true, true},
      {practice::scoreBoard(false, 20, 3, 0, false), "img100", true, false},      // full marks: nothing to extract
      {practice::scoreBoard(true, 10, 9, 1, true), "imgHappyDog", false, false},  // a book has no wrong-question book
  };
  for (const Case& c : cases) {
    BoardForm b;
    b.showScore(c.board);
    b.show();
    EXPECT_EQ(b.findChild<QLabel*>("lbMsg")->text(), c.board.message);
    EXPECT_EQ(b.findChild<QLabel*>("lbScore")->text(), QString::number(c.board.score));
    EXPECT_EQ(b.shownPicture(), c.picture);
    EXPECT_EQ(b.findChild<QLabel*>("lbDigest")->isVisible(), c.hint) << c.picture;
    EXPECT_EQ(b.digestOffered(), c.digest) << c.picture;
  }
}

TEST_F(PracticeWindowTest, PracticeRunEndToEnd) {
  ChoiceQtForm* form = openForm();
  EXPECT_EQ(form->infoLabel()->text(), QStringLiteral("当前显示共 6 题，标记值范围从 0 到 9"));
  pressInPage(form, "radio1-A");  // right
  pressInPage(form, "radio2-C");  // wrong (B is right)
  ASSERT_EQ(form->session().nPageQtNum(), 6);
  ASSERT_TRUE(waitFor([&] { return form->session().anPageChoice[1] == 3; }));
  EXPECT_EQ(form->session().anPageChoice[0], 1);

  // Reveal before submission is refused.
  pressInPage(form, "ShowAnswer3-4");
  ASSERT_TRUE(waitFor([&] { return !log_.texts.isEmpty(); }));
  EXPECT_EQ(log_.texts.last(), QStringLiteral("交卷以后才能看答案。"));

  QString boardMessage, picture;
  whenDialog<BoardForm>([&](BoardForm* b) {
    boardMessage = b->findChild<QLabel*>("lbMsg")->text();
    picture = b->shownPicture();
    b->btReturn_Click();
  });
  SkinLink* submit = form->links().GetLabel("sub-lbSubmit");
  ASSERT_NE(submit, nullptr);
  QTest::mouseClick(submit, Qt::LeftButton);
  EXPECT_EQ(boardMessage, QStringLiteral("这次一共做了 2 题,其中做对 1 题"));
  EXPECT_EQ(picture, "imgdog");
  EXPECT_TRUE(form->session().bSubmited);
  EXPECT_EQ(form->timeLabel()->text(), QStringLiteral("已交卷"));
  EXPECT_EQ(attribute(form, "RW0", "src"), "right.bmp");
  EXPECT_EQ(attribute(form, "RW1", "src"), "wrong.bmp");
  EXPECT_EQ(attribute(form, "Degree2", "name"), "1-1");
  EXPECT_EQ(test::pageValue(form->quizView(), "document.getElementById('Comment1').textContent").toString(),
            QStringLiteral("  解析：Comment 1"));
  EXPECT_TRUE(test::pageValue(form->quizView(), "!!document.getElementById('CmtEdit1')").toBool());

  // Revealing an answer after submission, twice.
  pressInPage(form, "ShowAnswer3-4");
  ASSERT_TRUE(waitFor([&] { return form->session().abAnswerShown[3]; }));
  pressInPage(form, "ShowAnswer3-4");
  ASSERT_TRUE(waitFor([&] { return log_.texts.last() == QStringLiteral("答案已经显示"); }));

  // A note of the learner's own under question 1, kept in the learner's comment file.
  whenDialog<EditCommentForm>([](EditCommentForm* d) {
    d->teComment->setPlainText(QStringLiteral("  advice 不可数  "));
    d->btOk_click();
  });
  pressInPage(form, "CmtEdit1");
  ASSERT_TRUE(waitFor([&] {
    return test::pageValue(form->quizView(), "document.getElementById('UserComment1').textContent").toString() ==
           QStringLiteral("advice 不可数");
  }));
  char note[512] = {};
  const QString notes = programState().LearnerDir + "/dedevir.dat.cmt";
  EXPECT_GT(VC_CALL(Corvalis, -1, vcGetUserComment, notes.toUtf8().constData(), 1, note), 0);
  EXPECT_EQ(fromGbk(note), QStringLiteral("advice 不可数"));
  // The note stands on a line of its own under the link, never run into it.
  EXPECT_TRUE(test::pageValue(form->quizView(),
                              "(function(){var l=document.getElementById('CmtEdit1').getBoundingClientRect(),"
                              "n=document.getElementById('UserComment1').getBoundingClientRect();"
                              "return n.height > 0 && n.top >= l.bottom - 1;})()")
                  .toBool());

  // The editor opens again at once with the note; confirmed untouched, the file stays as it was.
  const auto fileBytes = [&] {
    QFile f(notes);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray stored = fileBytes();
  QString opened = QStringLiteral("(not opened)");
  QElapsedTimer clock;
  qint64 openedAfter = -1;
  whenDialog<EditCommentForm>([&](EditCommentForm* d) {
    opened = d->teComment->toPlainText();
    openedAfter = clock.elapsed();
    d->btOk_click();
  });
  clock.start();
  pressInPage(form, "CmtEdit1");
  EXPECT_EQ(opened, QStringLiteral("advice 不可数"));
  EXPECT_GE(openedAfter, 0);
  EXPECT_LT(openedAfter, 2000);
  EXPECT_EQ(fileBytes(), stored);
  EXPECT_EQ(test::pageValue(form->quizView(), "document.getElementById('UserComment1').textContent").toString(),
            QStringLiteral("advice 不可数"));

  // Filtering after submission through the dialog: answered wrong only.
  whenDialog<QtFilterForm>([](QtFilterForm* d) { d->btOk_click(); });
  form->lbSelect_Click();
  EXPECT_EQ(form->session().shownQuestions(), (std::vector<int32_t>{1}));
  EXPECT_EQ(form->infoLabel()->text(), QStringLiteral("当前显示共 1 题，标记值范围从 0 到 9"));

  // Keep only the wrong one, then extract it into the wrong-question book from a second board.
  form->lbOnlyWrong_click();
  EXPECT_EQ(form->session().nShownQtNum(), 1);
  EXPECT_FALSE(test::pageValue(form->quizView(), "!!document.getElementById('table1')").toBool());
  EXPECT_EQ(form->BatDigestWrong(), 1);
  const QString wrongBook = programState().LearnerDir + QStringLiteral("/userbook_choice/newdedevir-错题本.usd");
  EXPECT_EQ(practice::readIntArrayFile(wrongBook), (std::vector<int32_t>{1}));
  ASSERT_EQ(main_.books.size(), 1);

  // Redo the wrong one: a fresh pass of that question alone, answered right this time.
  form->lbRedo_Click();
  EXPECT_EQ(form->session().anPageQtNo, (std::vector<int32_t>{1}));
  EXPECT_FALSE(form->session().bSubmited);
  pressInPage(form, "radio1-B");
  ASSERT_TRUE(waitFor([&] { return form->session().anPageChoice[0] == 2; }));
  whenDialog<BoardForm>([](BoardForm* b) { b->btReturn_Click(); });
  form->lbSubmit_Click();

  form->close();
  QTest::qWait(50);
  EXPECT_EQ(main_.unloaded, 1);
  EXPECT_FALSE(programState().PracticeOpen);
  const std::vector<int32_t> progress =
      practice::readIntArrayFile(programState().LearnerDir + QStringLiteral("/newdedevir.dat.qtag"));
  ASSERT_EQ(progress.size(), 6u);
  EXPECT_EQ(progress[0], practice::progressValue(0, 1));
  EXPECT_EQ(progress[1], practice::progressValue(1, 2));  // wrong once (degree 1), then right
}

TEST_F(PracticeWindowTest, TestModeCountsDownAndKeyboardAnswers) {
  ChoiceQtForm* form = openForm();
  form->ToTest();
  EXPECT_EQ(form->timeLabel()->text(), QStringLiteral("00:02:00"));
  ASSERT_TRUE(waitFor([&] { return form->timeLabel()->text() == QStringLiteral("剩余时间：00:01:59"); }, 3000));
  EXPECT_EQ(attribute(form, "Degree1", "style").contains("hidden"), true);

  form->activateWindow();
  form->quizView()->setFocus();
  QTest::keyClick(form->quizView()->focusProxy() ? form->quizView()->focusProxy() : form, Qt::Key_B);
  ASSERT_TRUE(waitFor([&] { return form->session().anPageChoice[0] == 2; }));  // B on the first question in view
  EXPECT_TRUE(test::pageValue(form->quizView(), "document.getElementById('radio1-B').checked").toBool());

  QString boardMessage;
  whenDialog<BoardForm>([&](BoardForm* b) {
    boardMessage = b->findChild<QLabel*>("lbMsg")->text();
    b->accept();
  });
  form->lbSubmit_Click();
  EXPECT_EQ(boardMessage, QStringLiteral("共 6 题, 做对 0 题"));
  EXPECT_FALSE(form->session().bTestMode);
  form->close();
}

TEST_F(PracticeWindowTest, KeyboardChoicesReachTheProgramAndEveryQuestion) {
  ChoiceQtForm* form = openForm();
  form->resize(1024, 320);  // a short view: the page scrolls
  form->activateWindow();
  form->quizView()->setFocus();
  QWidget* keys = form->quizView()->focusProxy() ? form->quizView()->focusProxy() : form;

  // A choice changed with the arrow keys inside its group is the one scored.
  pressInPage(form, "radio1-A");
  ASSERT_TRUE(waitFor([&] { return form->session().anPageChoice[0] == 1; }));
  test::pageValue(form->quizView(), "document.getElementById('radio1-A').focus(); 1");
  QTest::keyClick(keys, Qt::Key_Down);
  EXPECT_TRUE(waitFor([&] { return form->session().anPageChoice[0] == 2; }, 2000));

  // Scrolled to its end, the page's last question can be answered by key.
  test::pageValue(form->quizView(), "document.activeElement.blur(); window.scrollTo(0, document.body.scrollHeight); 1");
  for (int i = 0; i < 6 && form->session().anPageChoice[5] == 0; ++i) {
    const std::vector<int32_t> before = form->session().anPageChoice;
    QTest::keyClick(keys, Qt::Key_C);
    (void)waitFor([&] { return form->session().anPageChoice != before; }, 500);
  }
  EXPECT_EQ(form->session().anPageChoice[5], 3);
  EXPECT_EQ(form->session().anPageChoice[0], 2);  // the question scrolled away keeps its answer
  EXPECT_TRUE(form->toolTip().contains(QStringLiteral("第一道还没做的题")));
  form->close();
}

TEST_F(PracticeWindowTest, LinksChangeColourOnHover) {
  ChoiceQtForm* form = openForm();
  SkinLink* link = form->links().GetLabel("sub-lbSearch");
  ASSERT_NE(link, nullptr);
  const QString normal = link->styleSheet();
  form->links().ButtonEnter(link);
  EXPECT_NE(link->styleSheet(), normal);
  EXPECT_TRUE(link->styleSheet().contains(colorFromBgr(0x000000FF).name())) << link->styleSheet().toStdString();
  form->links().ClearCurLink();
  EXPECT_EQ(link->styleSheet(), normal);
  form->close();
}

TEST_F(PracticeWindowTest, TestModeShowsAnEarlierChoiceCheckedAfterSubmission) {
  ChoiceQtForm* form = openForm();
  pressInPage(form, "radio2-D");
  whenDialog<BoardForm>([](BoardForm* b) { b->accept(); });
  form->lbSubmit_Click();
  form->close();

  form = openForm();
  form->ToTest();
  whenDialog<BoardForm>([](BoardForm* b) { b->accept(); });
  form->lbSubmit_Click();  // question 2 left unanswered this time
  EXPECT_EQ(test::pageValue(form->quizView(), "document.getElementById('Choice2-3').style.color").toString(),
            "rgb(255, 0, 0)");
  EXPECT_TRUE(test::pageValue(form->quizView(), "document.getElementById('radio2-D').checked").toBool());
  EXPECT_FALSE(test::pageValue(form->quizView(), "document.getElementById('radio1-A').checked").toBool());
  form->close();
}

TEST_F(PracticeWindowTest, DegreesNotesAndPrinting) {
  ChoiceQtForm* form = openForm();
  // Marks on as the launcher asks, and on a page rebuilt with them: every question shows its degree.
  auto expectDegreesShown = [&] {
    for (const QString& id : {QStringLiteral("Degree1"), QStringLiteral("Degree6")}) {
      EXPECT_TRUE(QRegularExpression(QStringLiteral("/grammarinterface/ChoiceQtForm/\\d+\\.gif$"))
                      .match(attribute(form, id, "src"))
                      .hasMatch())
          << id.toStdString();
      EXPECT_TRUE(attribute(form, id, "style").contains("visible")) << id.toStdString();
    }
  };
  form->ShowDegree(true);
  expectDegreesShown();
  form->QtSelected();
  expectDegreesShown();
  pressInPage(form, "Degree2");  // opens the degree menu for question 1
  ASSERT_TRUE(waitFor([&] { return QApplication::activePopupWidget() != nullptr; }));
  QApplication::activePopupWidget()->close();
  form->SetDegreeByMenu(7);
  EXPECT_EQ(attribute(form, "Degree2", "name"), "1-7");
  EXPECT_TRUE(attribute(form, "Degree2", "src").endsWith("/grammarinterface/ChoiceQtForm/7.gif"));

  form->batSetDegree(3, 10);
  EXPECT_EQ(practice::readIntArrayFile(programState().LearnerDir + "/newdedevir.dat.qtag"),
            (std::vector<int32_t>(6, 3)));

  form->ToZoom(8);
  EXPECT_EQ(test::pageValue(form->quizView(), "document.body.style.zoom").toString(), "300%");

  // The answer sheet, printed to a PDF when there is no printer.
  qputenv("PELLACOR_NO_VIEWER", "1");
  QSignalSpy printed(form, &ChoiceQtForm::printDone);
  form->lbPrintAnswer_Click();
  EXPECT_TRUE(QFile::exists(install_.path("alltmpfile/tmpchoiceans.htm")));
  EXPECT_TRUE(printed.wait(10000));
  if (!form->lastPrintFile().isEmpty()) {
    EXPECT_GT(QFileInfo(form->lastPrintFile()).size(), 0);
  }
  form->close();
}

// Views prepared ahead: a window takes the one that is ready and fills that page, the next one is
// prepared in its place, and a window opened while none is ready makes its own. Every page shows
// and answers the learner.
TEST_F(PracticeWindowTest, WindowsTakeTheViewPreparedAheadAndItIsReplaced) {
  const QUrl blank = PracticePage::blankPage(mode_);
  auto preparedView = [&] { return main_.findChild<HtmlView*>(); };
  auto answers = [&](ChoiceQtForm* form, const QString& radio, int k, int choice) {
    ASSERT_TRUE(waitFor([&] { return form->pageReady(); }, 2000));
    pressInPage(form, radio);
    EXPECT_TRUE(waitFor([&] { return form->session().anPageChoice[k] == choice; }));
  };
  preparePracticeView(&main_);
  ASSERT_TRUE(waitFor([&] { return HtmlView::spareReady(blank); }));
  HtmlView* spare = preparedView();
  ASSERT_NE(spare, nullptr);
  EXPECT_FALSE(spare->isVisible());
  // Left in the prepared page, where a second load would wipe it.
  spare->page()->runJavaScript(QStringLiteral("window.preparedAhead = 1"), kProgramWorld);

  ChoiceQtForm* first = openForm();
  EXPECT_EQ(first->quizView(), spare);
  EXPECT_TRUE(spare->isVisible());
  ChoiceQtForm* second = openForm();  // while the first is open
  EXPECT_NE(second->quizView(), spare);
  answers(first, "radio1-A", 0, 1);
  EXPECT_EQ(test::pageValue(first->quizView(), "window.preparedAhead").toInt(), 1);
  answers(second, "radio2-C", 1, 3);
  EXPECT_EQ(test::pageValue(first->quizView(), "document.title").toString(), QStringLiteral("题目"));

  // The first window's page shown, a view is prepared again for the next one.
  ASSERT_TRUE(waitFor([&] { return HtmlView::spareReady(blank); }));
  HtmlView* next = preparedView();
  ASSERT_NE(next, nullptr);
  second->close();
  first->close();
  QTest::qWait(50);
  ChoiceQtForm* third = openForm();
  EXPECT_EQ(third->quizView(), next);
  answers(third, "radio1-A", 0, 1);
  EXPECT_EQ(test::pageValue(third->quizView(), "document.querySelectorAll('table[id^=table]').length").toInt(), 6);
  EXPECT_TRUE(waitFor([&] { return HtmlView::spareReady(blank) && preparedView() != nullptr; }));
  third->close();
  QTest::qWait(50);
}

// Runs `act` on the selection dialog once it is up.
void whenSelection(std::function<void(QtSelectionForm*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* d = qobject_cast<QtSelectionForm*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      QTest::qWait(300);
      act(d);
    }
  });
  timer->start(50);
}

// Screenshots of a run on the installed data, for a person to look at (PRACTICE_SHOT_DIR=folder).
TEST(PracticeScreenshots, GrammarProductRun) {
  const QString shots = qEnvironmentVariable("PRACTICE_SHOT_DIR");
  if (shots.isEmpty()) GTEST_SKIP() << "set PRACTICE_SHOT_DIR to take screenshots";
  QTemporaryDir learner;
  ProgramState& s = programState();
  setProductTables(s, 5);
  s.InstallDir = qEnvironmentVariable("PELLACOR_TEST_LIBDIR");
  s.SkinDir = s.InstallDir + "/grammarinterface";
  s.LearnerDir = learner.path();
  s.SettingsAppName = QStringLiteral("PracticeShots");
  QDir().mkpath(s.LearnerDir + "/userbook_choice");
  test::MessageLog log(false);
  FakeMain main;
  // As the program opens it: in the view prepared ahead.
  preparePracticeView(&main);
  ASSERT_TRUE(QTest::qWaitFor([] { return HtmlView::spareReady(PracticePage::blankPage(5)); }, 5000));
  auto* form = new ChoiceQtForm;
  form->SetCallingForm(&main);
  form->setContentCaption(QStringLiteral("专项练习：名词"));
  ASSERT_GT(form->LoadChoiceQuiz("", "lib/newdedevir.dat", "lib/dedevir.idx", 0, {}, 1, 13, 2, 20, false), 0);
  form->ShowDegree(true);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  QTest::qWait(800);
  auto shoot = [&](const QString& name) { QProcess::execute("import", {"-window", "root", shots + "/" + name}); };
  shoot("practice_page.png");
  for (int k = 1; k <= 4; ++k) form->session().pick(k, k % 2 + 1);
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, &shoot] {
    if (auto* b = qobject_cast<BoardForm*>(QApplication::activeModalWidget())) {
      timer->stop();
      QTest::qWait(1000);  // the page behind the board has drawn its marks
      shoot("practice_board.png");
      b->accept();
    }
  });
  timer->start(100);
  form->lbSubmit_Click();
  QTest::qWait(500);
  shoot("practice_submitted.png");
  whenSelection([&](QtSelectionForm* d) {
    shoot("selection_dialog.png");
    d->btCancel_click();
  });
  QtSelectionForm selection(form);
  selection.setContent(QStringLiteral("名词"));
  selection.exec();
  form->close();
}

TEST(PracticeScreenshots, VocabularyProductRun) {
  const QString shots = qEnvironmentVariable("PRACTICE_SHOT_DIR");
  if (shots.isEmpty()) GTEST_SKIP() << "set PRACTICE_SHOT_DIR to take screenshots";
  QTemporaryDir learner;
  ProgramState& s = programState();
  setProductTables(s, 6);
  s.InstallDir = qEnvironmentVariable("PELLACOR_TEST_LIBDIR").replace("halvery", "quenmoor");
  s.SkinDir = s.InstallDir + "/grammarinterface";
  s.LearnerDir = learner.path();
  s.SettingsAppName = QStringLiteral("PracticeShots");
  QDir().mkpath(s.LearnerDir + "/userbook_choice");
  VC_CALL(Corvalis, -1, vcSetProductMode, 6);
  test::MessageLog log(false);
  FakeMain main;
  auto* form = new ChoiceQtForm;
  form->SetCallingForm(&main);
  form->setContentCaption(QStringLiteral("测验：十年高考真题及扩展"));
  const LibraryFile lib = s.LibraryFiles.value(0);
  ASSERT_GT(form->LoadChoiceQuiz("", lib.dataFile, lib.indexFile, 0, {}, -1, -1, 2, 10, true), 0);
  form->ToTest();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  QTest::qWait(1500);
  QProcess::execute("import", {"-window", "root", shots + "/vocabulary_test.png"});
  form->close();
  VC_CALL(Corvalis, -1, vcSetProductMode, 5);
}

TEST_F(PracticeWindowTest, LaunchingAnOverallTestAndItsFailurePaths) {
  main_.show();
  practice::LaunchTarget target;
  target.kind = practice::LaunchKind::OverallTest;
  target.qtLibFile = "lib/newdedevir.dat";
  target.idxFile = "lib/dedevir.idx";

  // Cancelled: nothing is left behind.
  whenDialog<QtSelectionForm>([](QtSelectionForm* d) { d->btCancel_click(); });
  EXPECT_EQ(launchPractice(&main_, target, true), nullptr);
  EXPECT_FALSE(programState().PracticeOpen);
  EXPECT_EQ(openPracticeWindow(), nullptr);

  // A test of 10 drawn from the 6 there are.
  bool forTest = false;
  whenDialog<QtSelectionForm>([&](QtSelectionForm* d) {
    forTest = !d->ckShowDoneQts->isVisible() && d->range("rbAll")->isChecked();
    d->cbQtNum->setCurrentIndex(0);
    d->btOk_click();
  });
  ChoiceQtForm* form = launchPractice(&main_, target, true);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(forTest);
  EXPECT_TRUE(form->session().bTestMode);
  EXPECT_EQ(form->session().nPageQtNum(), 6);
  EXPECT_EQ(form->findChild<QLabel*>("lbContent")->text(), QStringLiteral("综合测验"));
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(main_.isVisible());

  // A second launch while it is open only points at it.
  EXPECT_EQ(launchPractice(&main_, target, false), nullptr);
  EXPECT_TRUE(log_.texts.last().startsWith(QStringLiteral("当前您正在做的练习还没有完成")));
  form->close();
  QTest::qWait(50);
  EXPECT_TRUE(main_.isVisible());

  // Nothing in range: the window is discarded with the message.
  practice::writeIntArrayFile(programState().LearnerDir + "/newdedevir.dat.qtag", std::vector<int32_t>(6, 65536));
  whenDialog<QtSelectionForm>([](QtSelectionForm* d) {
    d->range("rbUndone")->click();
    d->btOk_click();
  });
  EXPECT_EQ(launchPractice(&main_, target, false), nullptr);
  EXPECT_EQ(log_.texts.last(), QStringLiteral("您选择的范围内没有题目，下次请重新选择范围"));
  QTest::qWait(50);
  EXPECT_EQ(openPracticeWindow(), nullptr);
  EXPECT_FALSE(programState().PracticeOpen);
}

TEST_F(PracticeWindowTest, OverallTestFromTheGrammarMainWindow) {
  GrammarGuideForm main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  whenDialog<QtSelectionForm>([](QtSelectionForm* d) { d->btOk_click(); });
  ASSERT_TRUE(callOperation(&main, "btOverallTest_click"));  // as the link 综合测验 calls it
  ChoiceQtForm* form = openPracticeWindow();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->session().bTestMode);
  EXPECT_TRUE(programState().PracticeOpen);
  EXPECT_FALSE(main.isVisible());
  form->close();
  QTest::qWait(50);
  EXPECT_TRUE(main.isVisible());
  EXPECT_FALSE(programState().PracticeOpen);
  EXPECT_EQ(openPracticeWindow(), nullptr);
}

TEST_F(PracticeWindowTest, ExtractDialogAndNoteEditor) {
  ChoiceQtForm* form = openForm();
  DigestQtForm digest(form);
  digest.SetCallingForm(form);
  digest.SetSrc("lib/newdedevir.dat", 3);
  EXPECT_EQ(digest.lbBookNameHead->text(), "newdedevir-");
  digest.cbBookName->setEditText("a.b");
  digest.btOk_click();
  EXPECT_EQ(log_.texts.last(), QStringLiteral("题库名中不能包含“.”字符。"));
  digest.cbBookName->setEditText("../escape");
  digest.btOk_click();
  EXPECT_TRUE(log_.texts.last().startsWith(QStringLiteral("题库名中不能包含")));
  digest.cbBookName->setEditText("x/y");
  digest.btOk_click();
  EXPECT_TRUE(log_.texts.last().startsWith(QStringLiteral("摘录失败")));
  digest.cbBookName->setEditText("重点");
  digest.btOk_click();
  const QString book = programState().LearnerDir + QStringLiteral("/userbook_choice/newdedevir-重点.usd");
  EXPECT_EQ(practice::readIntArrayFile(book), (std::vector<int32_t>{3}));
  ASSERT_EQ(main_.books.size(), 1);
  EXPECT_EQ(main_.books[0], "DigestChoice|" + book);

  DigestQtForm again(form);
  again.SetCallingForm(form);
  again.SetSrc("lib/newdedevir.dat", 3);
  EXPECT_EQ(again.cbBookName->currentText(), QStringLiteral("重点"));
  again.btOk_click();
  EXPECT_EQ(log_.texts.last(), QStringLiteral("newdedevir-重点 里已经有这道题了，不能再次摘录"));
  EXPECT_EQ(practice::readIntArrayFile(book).size(), 1u);

  EditCommentForm note(form);
  note.SetCallingForm(form);
  note.SetQtInfo(1);
  note.teComment->setPlainText(QString(201, u'注'));
  note.btOk_click();
  EXPECT_EQ(log_.texts.last(), QStringLiteral("抱歉，用户自己添加的注释,不能超过200个字符。"));
  note.teComment->setPlainText(QString(200, u'注'));
  note.btOk_click();
  EXPECT_EQ(note.result(), QDialog::Accepted);
  form->close();
}

class VocabularyWindowTest : public PracticeWindowTest {
 protected:
  VocabularyWindowTest() : PracticeWindowTest(6) {}
  void TearDown() override { VC_CALL(Corvalis, -1, vcSetProductMode, 5); }
};

TEST_F(VocabularyWindowTest, EditingExportingAndDeletingFromABook) {
  const QString book = programState().LearnerDir + QStringLiteral("/userbook_choice/newdedevir-mine.usd");
  practice::writeIntArrayFile(book, {4, 2});
  auto* form = new ChoiceQtForm;
  form->SetCallingForm(&main_);
  ASSERT_EQ(form->LoadChoiceQuiz(book, "lib/newdedevir.dat", "lib/dedevir.idx", 0, {}, 0, 999, 2, 100000, false), 2);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  EXPECT_FALSE(form->links().GetLabel("sub-lbToGrammar")->isVisible());

  // The whole question edited: the answer of question 2 moves from C to D.
  EXPECT_EQ(form->ModifyCurQt(2, 0, 3, "A new stem", "w|x|y|z", "why"), 1);
  EXPECT_EQ(test::pageValue(form->quizView(), "document.getElementById('Problem2').textContent").toString(),
            "1. A new stem");
  EXPECT_EQ(test::pageValue(form->quizView(), "document.getElementById('Choice1-3').textContent").toString(), "D) z");
  EXPECT_EQ(attribute(form, "answ1", "name"), "D-2");
  EXPECT_EQ(form->session().anAnswer[2], 3);

  // Every comment with its edit link; the editor starts from the library's comment.
  form->ShowAllComments();
  EXPECT_EQ(test::pageValue(form->quizView(), "document.getElementById('CmtEdit4').textContent").toString(),
            QStringLiteral("编辑解析"));
  QString editorText;
  whenDialog<EditCommentForm>([&](EditCommentForm* d) {
    editorText = d->teComment->toPlainText();
    d->btCancel_click();
  });
  pressInPage(form, "CmtEdit4");
  ASSERT_TRUE(waitFor([&] { return !editorText.isEmpty(); }));
  EXPECT_EQ(editorText, "Comment 4");

  // Export of the page as text.
  form->ExportQt(true, false, false, 1, "opExportOri");
  QFile exported(install_.path("alltmpfile/tmpexportqt.txt"));
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  const QByteArray text = exported.readAll();
  EXPECT_TRUE(text.contains("1. A new stem")) << text.constData();
  EXPECT_TRUE(text.contains("#D"));

  // Delete both questions: the book goes through the main window, nothing else is written.
  pressInPage(form, "Delete2");
  pressInPage(form, "Delete4");
  ASSERT_TRUE(waitFor([&] { return form->session().abDeleted[2] && form->session().abDeleted[4]; }));
  EXPECT_EQ(test::pageValue(form->quizView(), "document.getElementById('Problem4').style.color").toString(),
            "rgb(255, 0, 0)");
  form->close();
  QTest::qWait(50);
  ASSERT_EQ(main_.deleted.size(), 1);
  EXPECT_EQ(main_.deleted[0], book + "|");
  EXPECT_EQ(main_.unloaded, 1);
}

// A shared question file may hold anything: nothing in it may leave the page, reach the network
// or the event sink; nor may a blank page whose head hides behind a comment; the sentence export
// opened by a browser runs none of it. The page keeps working.
TEST_F(PracticeWindowTest, HostileQuestionsStayInThePage) {
  test::TrapServer trap;
  ASSERT_TRUE(trap.isListening());
  const QString web = trap.base();
  install_.writeText(
      "grammarguide/zerovir_grammarqtblank.htm",
      QStringLiteral("<!-- <head> --><html><head><title>题目</title></head><body onload=\"new Image().src="
                     "'%1/bodyonload'\"><script>new Image().src='%1/headtrick'</script></body></html>")
          .arg(web)
          .toUtf8());
  std::vector<corvalis::testing::Question> qs;
  for (const QString& markup : test::hostileMarkup(web)) {
    ASSERT_LT(markup.toUtf8().size(), 510) << markup.toStdString();
    qs.push_back({markup.toStdString(), {"a", "b", "c", "d"}, 0, "<img src=" + web.toStdString() + "/comment>"});
  }
  qs.push_back({"Damaged \xD3", {"a", "b"}, 0, {}});  // a lone GBK lead byte right before the markup
  writeQuestions(qs);
  const int last = static_cast<int>(qs.size()) - 1;

  ChoiceQtForm* form = openForm(static_cast<int>(qs.size()));
  // The page's address is set once its load has started.
  ASSERT_TRUE(waitFor([&] { return !form->quizView()->url().isEmpty(); }));
  const QUrl page = form->quizView()->url();
  test::clickEverything(form->quizView());
  form->ShowAllComments();
  QTest::qWait(300);
  EXPECT_EQ(trap.connections, 0) << trap.requests.join(u' ').toStdString();
  EXPECT_EQ(form->quizView()->url(), page);
  EXPECT_TRUE(log_.texts.isEmpty()) << log_.texts.join(u' ').toStdString();

  // The damaged stem ends in a replacement character; the markup after it is whole.
  EXPECT_EQ(test::evalIn(form->quizView(), QStringLiteral("document.getElementById('Problem%1').textContent").arg(last))
                .toString(),
            QStringLiteral("%1. Damaged \uFFFD").arg(last + 1));
  EXPECT_TRUE(
      test::evalIn(form->quizView(), QStringLiteral("!!document.getElementById('table%1')").arg(last + 1)).toBool());

  // The page's own events still arrive.
  pressInPage(form, QStringLiteral("radio%1-A").arg(last + 1));
  EXPECT_TRUE(waitFor([&] { return form->session().anPageChoice[last] == 1; }));

  // The sentence export, opened by a browser of its own (no filter, no policy of ours).
  form->ExportQt(false, true, false, 1, "opExportSentence");
  const QString exported = install_.path("alltmpfile/tmpexportqt.htm");
  QFile file(exported);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("<html>\r\n<head><meta http-equiv=\"Content-Security-Policy\""));
  QWebEnginePage browser;
  bool loaded = false;
  QObject::connect(&browser, &QWebEnginePage::loadFinished, [&] { loaded = true; });
  browser.load(QUrl::fromLocalFile(exported));
  ASSERT_TRUE(waitFor([&] { return loaded; }, 10000));
  QTest::qWait(1000);
  // A meta refresh is no script: a policy cannot stop it, and the browser follows it.
  const QStringList requests = trap.requests.filter(QRegularExpression(QStringLiteral("^GET /(?!refresh )")));
  EXPECT_TRUE(requests.isEmpty()) << requests.join(u' ').toStdString();
  form->close();
}

// A huge practice blank page and a huge progress file are refused unread and named to the
// learner; the questions still come up, in the built-in empty page.
TEST_F(PracticeWindowTest, HugeBlankPageAndProgressFileAreNamedAndTheQuestionsStillShown) {
  tellLearnerOfRefusedFiles();
  const QStringList huge = {install_.path("grammarguide/zerovir_grammarqtblank.htm"),
                            progressFileOf(programState().LearnerDir, "lib/newdedevir.dat")};
  for (const QString& path : huge) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(qint64(2) << 30));  // sparse
  }
  ChoiceQtForm* form = openForm();
  ASSERT_TRUE(waitFor([&] { return form->pageReady(); }));
  // Both were told by the time the page is up (the box never holds the page back).
  for (const QString& path : huge)
    EXPECT_TRUE(waitFor([&] { return log_.texts.contains(refusedFileText(path)); }, 1000)) << path.toStdString();
  EXPECT_TRUE(test::evalIn(form->quizView(), QStringLiteral("!!document.getElementById('Problem0')")).toBool());
  form->close();
  practice::setRefusedFileHandler({});
}

// The "词典" link and the sentence icon go through the word look-ups of the grammar guide.
TEST_F(PracticeWindowTest, DictionaryLinkAndSentenceIconUseTheSiblingLookUps) {
  ChoiceQtForm* form = openForm();
  form->lbDict_click();                                         // nothing selected
  ASSERT_TRUE(waitFor([&] { return !log_.texts.isEmpty(); }));  // the selection is read from the page
  EXPECT_TRUE(log_.texts.value(0).startsWith(QStringLiteral("本功能可以在词典中查题目里的生词")));
  test::pageValue(form->quizView(),
                  "var r=document.createRange(), t=document.getElementById('Problem0').firstChild;"
                  "while (t && t.nodeType!==3) t=t.firstChild; r.setStart(t,0); r.setEnd(t,Math.min(4,t.data.length));"
                  "getSelection().removeAllRanges(); getSelection().addRange(r); 1");
  log_.texts.clear();
  form->lbDict_click();
  ASSERT_TRUE(waitFor([&] { return !log_.texts.isEmpty(); }));
  EXPECT_TRUE(log_.texts.value(0).startsWith(QStringLiteral("本功能在Korvane公司的《Lexorin2》软件")));
  bool entryShown = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("DictEntryForm") && w->isVisible()) entryShown = true;
  EXPECT_TRUE(entryShown);

  const QString icon = test::pageValue(form->quizView(), "document.querySelector('[id^=ToSenthra]').id").toString();
  ASSERT_FALSE(icon.isEmpty());
  log_.texts.clear();
  pressInPage(form, icon);
  ASSERT_TRUE(waitFor([&] { return !log_.texts.isEmpty(); }));
  EXPECT_TRUE(log_.texts.value(0).contains(QStringLiteral("目前您没有安装《Miravel》，不能实现本功能。")));

  // A sentence program installed through the settings gets the hand-over file and its argument.
  QTemporaryDir sibling;
  QFile script(sibling.filePath("senthra"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\necho \"[$1]\" > \"$(dirname \"$0\")/args.txt\"\n");
  script.close();
  script.setPermissions(script.permissions() | QFile::ExeOwner);
  ASSERT_TRUE(writeSetting("senthra", "user", "InstallPath", sibling.path() + "/"));
  log_.texts.clear();
  pressInPage(form, icon);
  ASSERT_TRUE(waitFor([&] { return !log_.texts.isEmpty(); }));
  EXPECT_EQ(log_.texts.value(0), QStringLiteral("交卷之前不能进行此项操作，否则等于看了答案了。"));
  whenDialog<BoardForm>([](BoardForm* b) { b->accept(); });
  form->lbSubmit_Click();
  pressInPage(form, icon);
  ASSERT_TRUE(waitFor([&] { return QFile::exists(sibling.filePath("args.txt")); }));
  QFile args(sibling.filePath("args.txt"));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  EXPECT_EQ(args.readAll(), QByteArray("[DigestFile]\n"));
  QFile digest(sibling.filePath("DigestFile.txt"));
  ASSERT_TRUE(digest.open(QIODevice::ReadOnly));
  const QByteArray handed = digest.readAll();
  EXPECT_TRUE(handed.endsWith("\r\n\r\n\r\n"));
  EXPECT_GT(handed.size(), 6);
  form->close();
}

}  // namespace
}  // namespace pellacor

#include "choice_qt_form_test.moc"
