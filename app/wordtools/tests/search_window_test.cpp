// The question search dialog driven as a learner does: typing terms, ticking boxes, answering
// the questions it asks, the not-found window, the practice window and the way back.
#include <QApplication>
#include <QFile>

#include "catalogue/product_forms.h"
#include "forms/choice_qt_form.h"
#include "word_fixture.h"
#include "wordtools/search_qt_form.h"

namespace pellacor {
namespace {

// Stands in for the main window of the dialog.
class FakeMain : public QWidget {
  Q_OBJECT
 public:
  Q_INVOKABLE void QtFormUnloaded() { ++unloaded; }
  Q_INVOKABLE void ShowSwitch(bool on) { switched = on; }
  int unloaded = 0;
  bool switched = false;
};

// Fixture that drives SearchQtForm over the WordToolsTest installation, with FakeMain as the main
// window; mode defaults to 5, and CommandLineSearchTest passes 6 to get the vocabulary product's
// tables.
class SearchWindowTest : public test::WordToolsTest {
 protected:
  explicit SearchWindowTest(int mode = 5) : WordToolsTest(mode) {}
  void SetUp() override {
    WordToolsTest::SetUp();
    // The main window is shown first so the tests can see it hidden while a practice window is up
    // and shown again afterwards.
    main_.show();
    // The base SetUp leaves MainWindow null, so each fixture points it at its own window.
    programState().MainWindow = &main_;
  }

  // The same widget is both the parent and the calling form; waiting for exposure keeps later
  // isVisible checks from racing the show.
  SearchQtForm* openDialog() {
    auto* dlg = new SearchQtForm(&main_);
    dlg->SetCallingForm(&main_);
    dlg->showModal();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
    return dlg;
  }

  // Types the text, presses 查找 and waits for the practice window.
  ChoiceQtForm* search(SearchQtForm* dlg, const QString& text) {
    // Calls the click handler directly rather than clicking; the result is nullptr whenever the
    // search was refused, asked "no", found nothing, or is still waiting behind the not-found
    // window.
    dlg->teSearch->setPlainText(text);
    dlg->btOk_click();
    return dlg->practiceWindow();
  }

  // The questions the practice page holds, as record positions.
  static std::vector<int32_t> pageQuestions(ChoiceQtForm* form) {
    // The page's numbers are copied into a plain vector so EXPECT_EQ can compare them with a
    // braced list.
    return std::vector<int32_t>(form->session().anPageQtNo.begin(), form->session().anPageQtNo.end());
  }

  // Answers questions in order; records every message.
  void answer(std::vector<bool> answers) {
    // Each test calls this once; a second call would save the first test sink as previous_ and
    // TearDown would restore that instead of the original.
    answers_ = std::move(answers);
    previous_ = setMessageSink([this](const QString& text, MessageKind kind) {
      messages_ << text;
      // Non-question messages, and questions after the list runs out, are answered true;
      // answer({}) therefore says "yes" to everything while still recording every text.
      if (kind != MessageKind::Question || answers_.empty()) return true;
      bool a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
  }
  void TearDown() override {
    // Only restores when answer() installed a sink.
    if (previous_) setMessageSink(previous_);
    WordToolsTest::TearDown();
  }

  FakeMain main_;
  QStringList messages_;
  std::vector<bool> answers_;
  MessageSink previous_;
};

TEST_F(SearchWindowTest, SeveralTermsWithAndWithoutVariantsAndTheWayBack) {
  // No answers queued: any question would get "yes", and messages_ stays empty unless the dialog
  // speaks.
  answer({});
  SearchQtForm* dlg = openDialog();
  EXPECT_EQ(dlg->windowTitle().isEmpty(), false);
  EXPECT_EQ(dlg->cbBooks->currentText(), QStringLiteral("软件固有题库"));
  // Defaults: stem, choices and variant forms.
  EXPECT_TRUE(dlg->checked("ckSearchProblem"));
  EXPECT_TRUE(dlg->checked("ckSearchChoice"));
  EXPECT_TRUE(dlg->checked("ckSearchVary"));
  EXPECT_FALSE(dlg->checked("ckOnlyAnswer"));
  EXPECT_FALSE(dlg->checked("ckSearchComment"));

  // Without variants: "ran" is not "run"; the empty line between the terms loses nothing.
  dlg->toggle("ckSearchVary");
  // Without variants, q2 matches "cat" in its stem and q4 matches "run" in its stem, giving {2,
  // 4}; the empty middle line adds no term.
  ChoiceQtForm* form = search(dlg, QStringLiteral("cat\r\n\r\nrun\r\n"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(pageQuestions(form), (std::vector<int32_t>{2, 4}));
  // While the practice window is up, both the dialog and the main window are hidden,
  // ShowSwitch(true) has reached FakeMain, and the origin marks the search dialog.
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_FALSE(main_.isVisible());
  EXPECT_TRUE(main_.switched);
  EXPECT_EQ(programState().LaunchOrigin, kFromSearchDialog);
  // With several terms the label names only the first and adds 等; the single-term label in the
  // phrase test has no 等.
  EXPECT_EQ(form->findChild<QLabel*>("lbContent")->text(), QStringLiteral("包含 \"cat\" 等单词的题目"));
  // No message at all also shows that the phrase hint is asked only for a term with a space.
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();

  // Closing the practice window brings the main window and then the dialog back, unchanged.
  form->close();
  // The way back happens later through the event loop, hence the polling; QtFormUnloaded is
  // expected exactly once.
  ASSERT_TRUE(test::waitFor([&] { return dlg->isVisible(); }, 2000));
  EXPECT_TRUE(main_.isVisible());
  EXPECT_EQ(main_.unloaded, 1);
  // The edit was given \r\n breaks but reports them as \n, so the expected text is converted the
  // same way.
  EXPECT_EQ(dlg->teSearch->toPlainText(), QStringLiteral("cat\r\n\r\nrun\r\n").replace("\r\n", "\n"));
  EXPECT_FALSE(dlg->checked("ckSearchVary"));
  EXPECT_EQ(programState().LaunchOrigin, kFromMainWindow);

  // With variants: "ran" in question 1's choices is a form of run.
  dlg->toggle("ckSearchVary");
  form = search(dlg, QStringLiteral("cat\r\nrun"));
  ASSERT_NE(form, nullptr);
  // q2 and q4 matched before; only q1 is added, through its choice "ran".
  EXPECT_EQ(pageQuestions(form), (std::vector<int32_t>{1, 2, 4}));
  form->close();
  ASSERT_TRUE(test::waitFor([&] { return dlg->isVisible(); }, 2000));
  // The boxes were saved for the next time.
  dlg->btCancel_click();
  EXPECT_EQ(ReadUserSetting("SearchVary"), "1");
  EXPECT_EQ(ReadUserSetting("DefaultSearchBook"), QStringLiteral("软件固有题库"));
}

TEST_F(SearchWindowTest, PhraseHintAndItsDontAskAgain) {
  answer({false});  // "no": do not remind me
  SearchQtForm* dlg = openDialog();
  ChoiceQtForm* form = search(dlg, QStringLiteral("take up"));
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0], QStringLiteral("查词组时只会查找第一个单词的变化形式。下次查词组还要提醒您这一点吗？"));
  // q1 is found only because "took" is a form of "take", the first word of the phrase, per the
  // word_varys.idx records.
  EXPECT_EQ(pageQuestions(form), (std::vector<int32_t>{0, 1}));  // take up, took up
  EXPECT_EQ(form->findChild<QLabel*>("lbContent")->text(), QStringLiteral("包含 \"take up\" 的题目"));
  // Answering "no" to the hint is stored at once, while the practice window is still open.
  EXPECT_EQ(ReadUserSetting("SearchPhraseHint"), "0");
  form->close();
  ASSERT_TRUE(test::waitFor([&] { return dlg->isVisible(); }, 2000));
  form = search(dlg, QStringLiteral("take up"));
  ASSERT_NE(form, nullptr);
  // The second search of the same phrase adds no message, so the stored "0" is honoured.
  EXPECT_EQ(messages_.size(), 1);  // not asked again
  form->close();
}

TEST_F(SearchWindowTest, MoreThan200Terms) {
  QStringList terms;
  for (int i = 1; i <= 201; ++i) terms << QStringLiteral("zz%1").arg(i);
  terms << QStringLiteral("cat");
  answer({false, true});
  SearchQtForm* dlg = openDialog();
  // Variants off, so "cat" matches only q2's stem and the result later is exactly {2}.
  dlg->toggle("ckSearchVary");
  // The count in the message is 202 (201 "zz" terms plus "cat"), and the 200th term named is
  // zz200.
  EXPECT_EQ(search(dlg, terms.join("\r\n")), nullptr);  // "no": nothing searched
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0],
            QStringLiteral("软件最多只能为前200个词找题。现在词数已经达到 202 个。第200个词是 zz200。仍要找题吗？"));
  EXPECT_TRUE(dlg->isVisible());
  // "yes": every term is searched, the last one too; the rest are listed as not found.
  ChoiceQtForm* form = nullptr;
  // Connected before clicking because the practice window opens only after the not-found window is
  // dismissed, so search() would return too early.
  QObject::connect(dlg, &SearchQtForm::practiceOpened, [&] { form = dlg->practiceWindow(); });
  dlg->btOk_click();
  auto* notFound = qobject_cast<NotFoundWordsForm*>(QApplication::activeModalWidget());
  ASSERT_TRUE(test::waitFor(
      [&] { return (notFound = dlg->findChild<NotFoundWordsForm*>()) != nullptr && notFound->isVisible(); }));
  // "cat", the 202nd term, is the one word found; all 201 "zz" terms are listed, one per line.
  EXPECT_EQ(notFound->lbSubTitle->text(), QStringLiteral("找到1个单词对应的题目。有以下201个单词没有找到对应的题目。"));
  EXPECT_EQ(notFound->teWords->toPlainText().split('\n').size(), 201);
  notFound->btOk_click();
  ASSERT_TRUE(test::waitFor([&] { return form != nullptr; }));
  EXPECT_EQ(pageQuestions(form), (std::vector<int32_t>{2}));
  form->close();
}

TEST_F(SearchWindowTest, NothingFoundAndTheRefusals) {
  answer({});
  SearchQtForm* dlg = openDialog();
  // Text made only of spaces and line breaks counts as no terms.
  EXPECT_EQ(search(dlg, QStringLiteral("  \r\n ")), nullptr);
  EXPECT_EQ(messages_.last(), QStringLiteral("您还没有输入要查的单词"));
  EXPECT_EQ(search(dlg, QStringLiteral("zebra")), nullptr);
  EXPECT_EQ(messages_.last(), QStringLiteral("没有找到您需要的题目"));
  EXPECT_TRUE(dlg->isVisible());
  // After a search that finds nothing, the progress bar and its label are hidden again.
  EXPECT_FALSE(dlg->prSearch->isVisible());
  EXPECT_FALSE(dlg->lbSearch->isVisible());
  // The comment box is off by default, so unticking stem and choices leaves no place to search and
  // the search is refused.
  for (const char* tag : {"ckSearchProblem", "ckSearchChoice"}) dlg->toggle(tag);
  EXPECT_EQ(search(dlg, QStringLiteral("cat")), nullptr);
  EXPECT_EQ(messages_.last(), QStringLiteral("在题干中查和在所有选项中查，或只在答案选项中查，至少要选一个。"));
  // A library that cannot be read.
  dlg->toggle("ckSearchProblem");
  // Stem searching is back on, so the only reason left for failure is the removed library file;
  // the dialog stays open.
  QFile::remove(library_);
  EXPECT_EQ(search(dlg, QStringLiteral("cat")), nullptr);
  EXPECT_EQ(messages_.last(), QStringLiteral("题库文件打开错误"));
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(SearchWindowTest, TwoTermsFindNothingAndTheNotFoundWindowListsThem) {
  answer({});
  SearchQtForm* dlg = openDialog();
  ChoiceQtForm* form = nullptr;
  QObject::connect(dlg, &SearchQtForm::practiceOpened, [&] { form = dlg->practiceWindow(); });
  // Variants are on by default: "cat" and "good" match q2 (stem and choice), and "went" matches
  // q5, so three terms are found and "zebra" and "yak" are not.
  dlg->teSearch->setPlainText(QStringLiteral("cat\nzebra\nwent\nyak\ngood"));
  dlg->btOk_click();
  NotFoundWordsForm* notFound = nullptr;
  ASSERT_TRUE(test::waitFor(
      [&] { return (notFound = dlg->findChild<NotFoundWordsForm*>()) != nullptr && notFound->isVisible(); }));
  EXPECT_EQ(form, nullptr);  // the practice window follows the not-found window
  EXPECT_EQ(notFound->lbSubTitle->text(), QStringLiteral("找到3个单词对应的题目。有以下2个单词没有找到对应的题目。"));
  EXPECT_EQ(notFound->teWords->toPlainText(), QStringLiteral("zebra\nyak"));
  notFound->btOk_click();
  ASSERT_TRUE(test::waitFor([&] { return form != nullptr; }));
  // q2 appears once although two terms matched it.
  EXPECT_EQ(pageQuestions(form), (std::vector<int32_t>{2, 5}));
  form->close();
}

TEST_F(SearchWindowTest, OnlyCommentsAndOnlyTheAnswer) {
  answer({});
  SearchQtForm* dlg = openDialog();
  // Only "解析": the Chinese word of question 3's comment.
  for (const char* tag : {"ckSearchProblem", "ckSearchChoice", "ckSearchComment"}) dlg->toggle(tag);
  ChoiceQtForm* form = search(dlg, QStringLiteral("水果"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(pageQuestions(form), (std::vector<int32_t>{3}));
  form->close();
  ASSERT_TRUE(test::waitFor([&] { return dlg->isVisible(); }, 2000));

  // "只找答案选项" clears "选项" and the reverse.
  dlg->toggle("ckSearchComment");
  dlg->toggle("ckSearchChoice");
  EXPECT_TRUE(dlg->checked("ckSearchChoice"));
  dlg->toggle("ckOnlyAnswer");
  EXPECT_TRUE(dlg->checked("ckOnlyAnswer"));
  EXPECT_FALSE(dlg->checked("ckSearchChoice"));
  // "good" is a wrong choice of question 2; "went" is question 5's answer.
  EXPECT_EQ(search(dlg, QStringLiteral("good")), nullptr);
  EXPECT_EQ(messages_.last(), QStringLiteral("没有找到您需要的题目"));
  form = search(dlg, QStringLiteral("went"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(pageQuestions(form), (std::vector<int32_t>{5}));
  form->close();
  ASSERT_TRUE(test::waitFor([&] { return dlg->isVisible(); }, 2000));
  // Ticking choices again clears the answer-only box, so "good" in q2's wrong choices is found.
  dlg->toggle("ckSearchChoice");
  EXPECT_FALSE(dlg->checked("ckOnlyAnswer"));
  form = search(dlg, QStringLiteral("good"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(pageQuestions(form), (std::vector<int32_t>{2}));
  form->close();
}

TEST_F(SearchWindowTest, TypingAndClickingLikeALearner) {
  answer({});
  SearchQtForm* dlg = openDialog();
  // The caption of each check box is a separate label named after the box's tag; clicking it ticks
  // the box.
  auto* label = dlg->findChild<QLabel*>("lbCheckbox-ckSearchComment");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->accessibleName(), QStringLiteral("找解析包含这些词的题"));
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_TRUE(dlg->checked("ckSearchComment"));
  QTest::keyClicks(dlg->teSearch, QStringLiteral("went"));
  SkinImage* ok = nullptr;
  // The OK button is a skin image found by its tag; if several match, the last one is used.
  for (SkinImage* b : dlg->findChildren<SkinImage*>())
    if (b->tag() == QLatin1String("btOk")) ok = b;
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->accessibleDescription(), QStringLiteral("btOk"));
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_TRUE(test::waitFor([&] { return dlg->practiceWindow() != nullptr; }, 2000));
  EXPECT_EQ(pageQuestions(dlg->practiceWindow()), (std::vector<int32_t>{5}));  // "went is past" and the choice
  dlg->practiceWindow()->close();
  ASSERT_TRUE(test::waitFor([&] { return dlg->isVisible(); }, 2000));
  // The short wait lets the main window be shown again before it is checked.
  dlg->btCancel_click();
  QTest::qWait(20);
  EXPECT_TRUE(main_.isVisible());
}

TEST_F(SearchWindowTest, TheMainWindowsCommandOpensTheDialogOrRefuses) {
  answer({});
  // A real main window replaces FakeMain; the dialog is looked for among its children.
  GrammarGuideForm main;
  programState().MainWindow = &main;
  main.show();
  ASSERT_TRUE(callOperation(&main, "btSearchInQt_click"));
  auto* dlg = main.findChild<SearchQtForm*>();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(messages_.isEmpty());
  dlg->btCancel_click();
  QTest::qWait(20);
  // With a practice under way the command only warns and creates no dialog; the flag is reset
  // here, and TearDown resets it too.
  programState().PracticeOpen = true;
  ASSERT_TRUE(callOperation(&main, "btSearchInQt_click"));
  EXPECT_EQ(messages_.first(),
            QStringLiteral("当前您正在做的练习还没有完成，请先切换到练习窗口，退出当前练习，然后才能查找"));
  EXPECT_EQ(main.findChild<SearchQtForm*>(), nullptr);
  programState().PracticeOpen = false;
}

// The vocabulary product started with a search text or a words file.
class CommandLineSearchTest : public SearchWindowTest {
 protected:
  // Mode 6 selects the vocabulary product's tables and installation.
  CommandLineSearchTest() : SearchWindowTest(6) {}
  void SetUp() override {
    SearchWindowTest::SetUp();
    // FakeMain is hidden and replaced by a real main window, held in a QPointer so the tests can
    // see it deleted when the program ends.
    main_.hide();
    tolvex_ = new TolvexMainForm;
    programState().MainWindow = tolvex_;
    programState().LaunchOrigin = kFromCommandLine;
    tolvex_->show();
  }
  // Returns nullptr once the main window has been destroyed.
  SearchQtForm* dialog() const { return tolvex_ ? tolvex_->findChild<SearchQtForm*>() : nullptr; }
  QPointer<TolvexMainForm> tolvex_;
};

TEST_F(CommandLineSearchTest, CancelEndsTheProgram) {
  answer({});
  programState().CmdSearchText = QStringLiteral("cat");
  programState().CmdWordsFile.clear();
  // The search text fills the dialog, and the main window is hidden while the dialog is up.
  tolvex_->ToSearchMode();
  EXPECT_FALSE(tolvex_->isVisible());
  SearchQtForm* dlg = dialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->teSearch->toPlainText(), QStringLiteral("cat"));
  EXPECT_EQ(dlg->cbBooks->count(), 3);
  dlg->btCancel_click();
  // Cancelling from a command-line start destroys the main window instead of returning to it.
  ASSERT_TRUE(test::waitFor([&] { return tolvex_.isNull(); }, 2000));  // the main window is gone
}

TEST_F(CommandLineSearchTest, WordsFileSearchAndTheEndWithThePracticeWindow) {
  answer({});
  install_.writeText("words.txt", QByteArray("cat\r\nwent\r\n\r\nrun\r\n"));
  // This search text makes the program read its terms from CmdWordsFile instead.
  programState().CmdSearchText = QStringLiteral("SearchWordsFile");
  programState().CmdWordsFile = install_.path("words.txt");
  tolvex_->ToSearchMode();
  QPointer<SearchQtForm> dlg = dialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->teSearch->toPlainText(), QStringLiteral("cat\nwent\n"));  // up to the first empty line
  dlg->btOk_click();
  ASSERT_TRUE(test::waitFor([&] { return dlg.isNull(); }, 2000));  // unloaded once the practice window is up
  ChoiceQtForm* form = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<ChoiceQtForm*>(w); f && f->isVisible()) form = f;
  ASSERT_NE(form, nullptr);
  // "run" came after the empty line and was never searched, so q1 and q4 are absent: q2 matches
  // "cat" and q5 matches "went".
  EXPECT_EQ(pageQuestions(form), (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(programState().LaunchOrigin, kFromCommandLine);
  form->close();
  // Closing the practice window ends the program here, as cancel does.
  ASSERT_TRUE(test::waitFor([&] { return tolvex_.isNull(); }, 2000));
}

TEST_F(CommandLineSearchTest, AWordsFileThatCannotBeRead) {
  answer({});
  programState().CmdSearchText = QStringLiteral("SearchWordsFile");
  // The file does not exist, so one message reports the failure and the main window is destroyed
  // without showing a dialog.
  programState().CmdWordsFile = install_.path("missing.txt");
  tolvex_->ToSearchMode();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0], QStringLiteral("单词查找文件打开失败。错误号：65243。无法查题目"));
  ASSERT_TRUE(test::waitFor([&] { return tolvex_.isNull(); }, 2000));
}

}  // namespace
}  // namespace pellacor

#include "search_window_test.moc"
