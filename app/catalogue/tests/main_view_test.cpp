// Both products on their real installed data: start page, entering the main view, the
// catalogue with its counts, and in the grammar product documents, history and the chart.
#include <gtest/gtest.h>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "catalogue/product_forms.h"
#include "catalogue/view/catalogue_view.h"
#include "forms/choice_qt_form.h"
#include "forms/practice_launch.h"
#include "grammar/guide_model.h"
#include "grammar/view/grammar_view.h"
#include "marlowic2013.h"
#include "program/gbk_text.h"
#include "program/program_state.h"
#include "shell/desktop_open.h"
#include "shell/html_view.h"
#include "shell/library_binding.h"
#include "shell/tests/hostile_pages.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

// With PELLACOR_SHOT_DIR set, the screen is saved at each step, to look at as a learner would.
void screenshot(const QString& name) {
  // Screenshots are taken only when the variable is set and not empty; otherwise the call does
  // nothing.
  QString dir = qEnvironmentVariable("PELLACOR_SHOT_DIR");
  if (dir.isEmpty()) return;
  // Waits so that the window has painted before the capture.
  QTest::qWait(400);
  // QProcess::execute blocks until the external "import" command has saved the root window as
  // "<dir>/<name>.png".
  QProcess::execute(QStringLiteral("import"),
                    {QStringLiteral("-window"), QStringLiteral("root"), dir + u'/' + name + QStringLiteral(".png")});
}

class MainViewTest : public ::testing::Test {
 protected:
  // Settings live in this test's own folder, so tests running side by side never share them.
  void SetUp() override {
    // The INI settings path points into the temporary learner folder, which is removed along with
    // learner_.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, learner_.path() + QStringLiteral("/config"));
  }

  MainForm* start(int mode) {
    // Shows the installed product with learner_ as the learner location, takes the "start"
    // screenshot, and then enters the main view.
    MainForm* form = test::showInstalledProduct(mode, learner_.path(), QStringLiteral("CatalogueViewTest"));
    screenshot((mode == 5 ? QStringLiteral("halvery") : QStringLiteral("quenmoor")) + QStringLiteral("-1-start"));
    test::enterMainView(form);
    return form;
  }

  // The iterator visits every item, collapsed or not, and returns the first whose first column
  // starts with the prefix. A prefix is used because many captions end in a count such as "(2题)".
  static QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& textStart) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0).startsWith(textStart)) return *it;
    return nullptr;
  }

  static void click(QTreeWidget* tree, QTreeWidgetItem* item) {
    // Scrolls first so that the item's visual rectangle lies inside the viewport where the click
    // lands.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  }

  static QString bodyText(MainForm* form) {
    QString text;
    (void)QTest::qWaitFor(
        [&] {
          text = test::pageValue(form->contentView(), QStringLiteral("document.body.innerText")).toString();
          return !text.trimmed().isEmpty();
        },
        5000);
    return text;
  }

  // Every learner file lives in "tester.ile" under the temporary folder.
  QString learnerFile(const QString& name) const { return learner_.path() + QStringLiteral("/tester.ile/") + name; }
  static void writeInts(const QString& path, const std::vector<int32_t>& v) {
    // Creates the parent folder first, since books go into a "userbook_choice" subfolder that may
    // not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes the ints raw, four bytes each in native byte order, with no header.
    f.write(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size() * 4));
  }
  // Entries of the shipped question index (key, class, grammar code), so that figures follow the content.
  static int shippedQuestions(const std::function<bool(int position, int32_t code)>& wanted) {
    // Reads the shipped index as triples. The third int of each triple is the code passed to
    // wanted, and the triple's index is the position.
    const std::vector<int32_t> idx =
        readInts(QStringLiteral(PELLACOR_TEST_LIBDIR) + QStringLiteral("/lib/dedevir.idx"));
    int n = 0;
    // The i + 2 bound drops an incomplete final triple. With 7 ints, the triples start at 0 and 3,
    // and i = 6 stops because 8 is not less than 7.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) n += wanted(static_cast<int>(i / 3), idx[i + 2]) ? 1 : 0;
    return n;
  }
  static std::vector<int32_t> readInts(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray b = f.readAll();
    // Trailing bytes that do not make up a whole int are dropped. An unopenable file gives an
    // empty vector.
    std::vector<int32_t> v(static_cast<size_t>(b.size() / 4));
    // memcpy is guarded so that an empty vector's data pointer is never used.
    if (!v.empty()) memcpy(v.data(), b.constData(), v.size() * 4);
    return v;
  }

  QTemporaryDir learner_;
};

TEST_F(MainViewTest, GrammarProductShowsCatalogueDocumentsHistoryAndChart) {
  auto* form = qobject_cast<GrammarGuideForm*>(start(5));
  ASSERT_NE(form, nullptr);
  auto* articles = form->findChild<QTreeWidget*>(QStringLiteral("treeArticle"));
  auto* catalogue = form->findChild<QTreeWidget*>(QStringLiteral("treeQuestion"));
  ASSERT_TRUE(articles && catalogue);
  ASSERT_GT(articles->topLevelItemCount(), 0);
  // Every point of the guide carries its question count; the chapters of the catalogue too.
  QTreeWidgetItem* chapter = catalogue->topLevelItem(0);
  ASSERT_NE(chapter, nullptr);
  // Each chapter caption ends in its question count, written as "(N题)".
  EXPECT_TRUE(chapter->text(0).contains(QStringLiteral("题)"))) << chapter->text(0).toStdString();
  EXPECT_NE(findItem(catalogue, QStringLiteral("您摘录的题目")), nullptr);
  auto* caption = form->findChild<QLabel*>(QStringLiteral("lbCurContent"));
  EXPECT_EQ(caption->text(), QStringLiteral("您还没有选择要学的语法知识点。请在左边的语法目录中选择"));
  EXPECT_TRUE(form->links().GetLabel(QStringLiteral("sub-btRemoveBookmark"))->isHidden());  // "全部内容" tab
  // The prompt wraps within the label's height and stays inside its parent, so no part of it is
  // cut off.
  EXPECT_LE(caption->heightForWidth(caption->width()), caption->height());                  // the prompt shows whole
  EXPECT_LE(caption->geometry().right(), caption->parentWidget()->width());
  screenshot(QStringLiteral("halvery-2-entered"));
  {
    test::MessageLog log;
    // With no point chosen, item practice only reports that a point must be chosen first.
    form->btItemPractice_click();  // no point chosen yet
    EXPECT_EQ(log.texts.value(0), QStringLiteral("您需要先选好要进行练习的语法知识点"));
  }

  articles->expandAll();
  QTreeWidgetItem* first = findItem(articles, QStringLiteral("可数名词与不可数名词"));
  QTreeWidgetItem* second = findItem(articles, QStringLiteral("一般现在时"));
  ASSERT_TRUE(first && second);
  click(articles, first);
  EXPECT_TRUE(caption->text().startsWith(QStringLiteral("可数名词与不可数名词(")));
  QString firstText = bodyText(form);
  EXPECT_FALSE(firstText.isEmpty());
  click(articles, second);
  // Clicking a second point must replace the page text, so the wait compares against the first
  // point's text.
  EXPECT_TRUE(QTest::qWaitFor([&] { return bodyText(form) != firstText; }, 5000));
  QString secondText = bodyText(form);
  auto* itemLink = form->links().GetLabel(QStringLiteral("sub-btItemPractice"));
  EXPECT_TRUE(itemLink->text().startsWith(QStringLiteral("当前知识点习题(")));
  screenshot(QStringLiteral("halvery-3-document"));

  // After two points, only Prev is enabled. Prev and then Next walk the history without adding to
  // it, which leaves its count at 2.
  EXPECT_TRUE(form->buttons().IsButtonEnabled(QStringLiteral("btPrev")));
  EXPECT_FALSE(form->buttons().IsButtonEnabled(QStringLiteral("btNext")));
  form->btPrev_click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return bodyText(form) == firstText; }, 5000));
  EXPECT_TRUE(caption->text().startsWith(QStringLiteral("可数名词与不可数名词(")));
  EXPECT_TRUE(form->buttons().IsButtonEnabled(QStringLiteral("btNext")));
  form->btNext_click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return bodyText(form) == secondText; }, 5000));
  EXPECT_EQ(form->guideModel().history.count(), 2);

  // The catalogue view: a chapter's chart; the prompt to choose goes once a node is chosen.
  form->selectFunction(QStringLiteral("rbProblems"));
  auto* prompt = form->findChild<QLabel*>(QStringLiteral("lbQtInfo"));
  EXPECT_TRUE(prompt->isVisible());
  click(catalogue, chapter);
  EXPECT_FALSE(prompt->isVisible());
  auto* lbCurChapter = form->findChild<QLabel*>(QStringLiteral("lbCurChapter"));
  EXPECT_EQ(lbCurChapter->text(), chapter->text(0));
  bool anyGroup = false;
  // At least one of the four group labels is visible for the first chapter, and each visible one
  // ends with its count in parentheses.
  for (const char* g : {"lbXiaoxue", "lbChuzhong", "lbGaozhong", "lbDaxue"}) {
    auto* l = form->findChild<QLabel*>(QLatin1String(g));
    if (l->isVisible()) {
      anyGroup = true;
      EXPECT_TRUE(l->text().endsWith(u')')) << l->text().toStdString();
    }
  }
  EXPECT_TRUE(anyGroup);
  screenshot(QStringLiteral("halvery-4-chart"));

  // 学习记录统计 hands the records page to the browser; without one the learner gets its path.
  {
    QStringList opened;
    bool browser = true;
    // setFileOpener returns the previous opener, which is put back below. The lambda records every
    // path and reports success according to browser.
    FileOpener previous = setFileOpener([&](const QString& path) {
      opened << path;
      return browser;
    });
    test::MessageLog log;
    SkinLink* records = form->links().GetLabel(QStringLiteral("sub-btManageUser"));
    ASSERT_NE(records, nullptr);
    QTest::mouseClick(records, Qt::LeftButton);
    // When the opener succeeds, the records page path is handed over and no message appears.
    EXPECT_EQ(opened, QStringList{learnerFile(QStringLiteral("records.htm"))});
    EXPECT_TRUE(log.texts.isEmpty()) << log.texts.value(0).toStdString();
    browser = false;
    QTest::mouseClick(records, Qt::LeftButton);
    setFileOpener(previous);
    // When the opener fails, the path is still offered once more, and one message ends with the
    // native form of that path.
    EXPECT_EQ(opened.size(), 2);
    ASSERT_EQ(log.texts.size(), 1);
    EXPECT_TRUE(log.texts[0].endsWith(QDir::toNativeSeparators(learnerFile(QStringLiteral("records.htm")))))
        << log.texts[0].toStdString();
  }

  // A grammar link to another document opens it as a new point; an in-page link loads nothing.
  form->selectFunction(QStringLiteral("rbDir"));
  click(articles, first);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bodyText(form) == firstText; }, 2000));
  // The link opens another document as a new point. History goes from 2 to 3 with the click on
  // first, then to 4 with the link.
  EXPECT_TRUE(test::pressInPage(form->contentView(), QStringLiteral("grammarlink1")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return caption->text().startsWith(QStringLiteral("不定冠词 a 和 an(")); }, 2000))
      << caption->text().toStdString();
  EXPECT_EQ(form->guideModel().history.count(), 4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bodyText(form) != firstText; }, 2000));
  const QString linkedText = bodyText(form);
  QTreeWidgetItem* relative = findItem(articles, QStringLiteral("定语从句：关系代词"));
  ASSERT_NE(relative, nullptr);
  click(articles, relative);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bodyText(form) != linkedText; }, 2000));
  QString relativeText = bodyText(form);
  // An in-page link changes neither the caption nor the text. History stays at 5: 4, plus one for
  // the click on relative.
  EXPECT_TRUE(test::pressInPage(form->contentView(), QStringLiteral("grammarlink1")));
  // There is no load to wait for, so a fixed pause gives a wrong load time to show up.
  QTest::qWait(300);  // an in-page jump: nothing is loaded
  EXPECT_TRUE(caption->text().startsWith(QStringLiteral("定语从句：关系代词(")));
  EXPECT_EQ(bodyText(form), relativeText);
  EXPECT_EQ(form->guideModel().history.count(), 5);
  const QString chapterText = chapter->text(0);
  form->close();

  // The next start reopens the last point and the last catalogue node.
  auto* again = qobject_cast<GrammarGuideForm*>(start(5));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->findChild<QLabel*>(QStringLiteral("lbCurContent"))
                  ->text()
                  .startsWith(QStringLiteral("定语从句：关系代词(")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return bodyText(again) == relativeText; }, 2000))
      << bodyText(again).left(80).toStdString();
  EXPECT_EQ(again->findChild<QLabel*>(QStringLiteral("lbCurChapter"))->text(), chapterText);
  again->close();
}

TEST_F(MainViewTest, TypicalExamplesOfThePointOpenWithoutADialog) {
  auto* form = qobject_cast<GrammarGuideForm*>(start(5));
  ASSERT_NE(form, nullptr);
  // No practice open: no way to switch to one.
  EXPECT_TRUE(form->links().GetLabel(QStringLiteral("sub-btSwitch"))->isHidden());
  EXPECT_TRUE(form->links().GetLabel(QStringLiteral("sub-btSwitch2"))->isHidden());
  {
    test::MessageLog log;
    form->btTypicalPractice_click();  // no point chosen yet
    EXPECT_EQ(log.texts.value(0), QStringLiteral("您需要先选好要进行练习的语法知识点"));
  }
  auto* articles = form->findChild<QTreeWidget*>(QStringLiteral("treeArticle"));
  articles->expandAll();
  QTreeWidgetItem* point = findItem(articles, QStringLiteral("一般现在时"));
  ASSERT_NE(point, nullptr);
  click(articles, point);
  auto* typicalLink = form->links().GetLabel(QStringLiteral("sub-btTypicalPractice"));
  // The expected count is taken from the shipped index itself, so it follows the content rather
  // than a fixed figure.
  const int typical =
      shippedQuestions([](int, int32_t code) { return code == static_cast<int32_t>(0x80000000u | 3001u); });
  EXPECT_GT(typical, 0);
  EXPECT_EQ(typicalLink->text(), QStringLiteral("当前知识点典型例题(%1题)").arg(typical));

  form->btTypicalPractice_click();
  // Opening the practice hides the main window.
  ChoiceQtForm* practice = openPracticeWindow();
  ASSERT_NE(practice, nullptr);
  EXPECT_EQ(practice->findChild<QLabel*>(QStringLiteral("lbContent"))->text(), QStringLiteral("典型例题：一般现在时"));
  EXPECT_FALSE(form->isVisible());
  {
    test::MessageLog log;  // a second run is refused while this one is open
    // While the practice is open, a second run only gets the "not finished" message.
    form->btTypicalPractice_click();
    EXPECT_TRUE(log.texts.value(0).startsWith(QStringLiteral("当前您正在做的练习还没有完成")));
  }

  // A question's grammar icon shows its point in the main window at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return practice->pageReady(); }, 10000));
  // The id of the first element whose id starts with "GrmLnk" identifies the grammar icon to
  // press.
  const QString icon =
      test::pageValue(practice->quizView(), QStringLiteral("document.querySelector('[id^=GrmLnk]').id")).toString();
  ASSERT_TRUE(icon.startsWith(QStringLiteral("GrmLnk"))) << icon.toStdString();
  // Takes the six characters after the first '_'. For "GrmLnk_abcdefgh" this is "abcdef". With no
  // '_', indexOf gives -1 and the result is "GrmLnk".
  const QString target = icon.mid(icon.indexOf(u'_') + 1, 6);
  EXPECT_TRUE(test::pressInPage(practice->quizView(), icon));
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && !practice->isVisible(); }, 2000));
  EXPECT_EQ(form->grammarView()->CurGrammarId, target);
  EXPECT_EQ(form->currentView(), 1);
  EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("lbCurContent"))
                  ->text()
                  .startsWith(form->GetContentTitleById(target).section(u'(', 0, 0)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !bodyText(form).trimmed().isEmpty(); }, 2000));

  // Back to the open practice from the grammar title bar; the main window steps aside.
  SkinLink* titleSwitch = form->links().GetLabel(QStringLiteral("sub-btSwitch"));
  SkinLink* panelSwitch = form->links().GetLabel(QStringLiteral("sub-btSwitch2"));
  ASSERT_TRUE(titleSwitch && panelSwitch);
  EXPECT_EQ(titleSwitch->parentWidget()->objectName(), QStringLiteral("piGrammarTitle"));
  EXPECT_EQ(panelSwitch->parentWidget()->objectName(), QStringLiteral("piQuestion"));
  EXPECT_TRUE(titleSwitch->isVisible());
  EXPECT_FALSE(panelSwitch->isHidden());
  // The title-bar link brings the practice forward and hides the main window.
  QTest::mouseClick(titleSwitch, Qt::LeftButton);
  EXPECT_TRUE(practice->isVisible());
  EXPECT_FALSE(form->isVisible());
  practice->close();
  // Closing the practice shows the main window again and hides both switch links.
  EXPECT_TRUE(QTest::qWaitFor([] { return openPracticeWindow() == nullptr; }, 5000));
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->links().GetLabel(QStringLiteral("sub-btSwitch"))->isHidden());
  EXPECT_TRUE(form->links().GetLabel(QStringLiteral("sub-btSwitch2"))->isHidden());
  form->close();
}

TEST_F(MainViewTest, GrammarProductKeepsBooksAndResetsRecords) {
  // Every question answered with option A: some right, the others wrong.
  writeInts(learnerFile("newdedevir.dat.qtag"), std::vector<int32_t>(200, (1 << 16) + 3));
  writeInts(learnerFile(QStringLiteral("userbook_choice/newdedevir-错题本.usd")), {0, 1});
  auto* form = qobject_cast<GrammarGuideForm*>(start(5));
  ASSERT_NE(form, nullptr);
  auto* catalogue = form->findChild<QTreeWidget*>(QStringLiteral("treeQuestion"));
  form->selectFunction(QStringLiteral("rbProblems"));
  QTreeWidgetItem* book = findItem(catalogue, QStringLiteral("newdedevir-错题本(2题)"));
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->parent(), findItem(catalogue, QStringLiteral("您摘录的题目")));
  // The delete commands show beside a book only, where a chapter's chart would be.
  const auto deleteControlsShown = [form] {
    QStringList shown;
    for (const char* name : {"btDeleteBook", "lbDeleteMsg", "imgDelete", "sub-btDeleteBook"}) {
      QWidget* w = form->findChild<QWidget*>(QLatin1String(name));
      if (w == nullptr)
        ADD_FAILURE() << name;
      else if (w->isVisible() && w->isEnabled())
        shown << QLatin1String(name);
    }
    return shown.size();
  };
  EXPECT_EQ(deleteControlsShown(), 0);  // nothing selected yet
  click(catalogue, catalogue->topLevelItem(0));
  EXPECT_EQ(deleteControlsShown(), 0);
  {
    // A book's run is named by its node, not by its file.
    click(catalogue, book);
    EXPECT_EQ(deleteControlsShown(), 4);
    screenshot(QStringLiteral("halvery-5-book-selected"));
    EXPECT_FALSE(form->findChild<QLabel*>(QStringLiteral("lbXiaoxue"))->isVisible());
    {
      // MessageLog(false) answers no to the question, so the book file must still exist
      // afterwards.
      test::MessageLog log(false);  // the button asks like the link; the answer is no
      SkinImage* button = form->buttons().GetButton(QStringLiteral("btDeleteBook"));
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
      EXPECT_EQ(log.texts.value(0), QStringLiteral("真的要删除题库“newdedevir-错题本(2题)”吗？"));
    }
    EXPECT_TRUE(QFileInfo::exists(learnerFile(QStringLiteral("userbook_choice/newdedevir-错题本.usd"))));
    practice::LaunchTarget target;
    // A book's practice caption uses the node name "newdedevir-错题本", not the file name.
    ASSERT_TRUE(form->catalogueView()->practiceTarget(false, &target));
    EXPECT_EQ(practice::practiceCaption(5, target, false), QStringLiteral("专项练习：newdedevir-错题本"));
  }
  {
    test::MessageLog log;
    click(catalogue, book->parent());
    // Chapter practice on the folder node only asks for a book inside it to be chosen.
    form->btChapterPractice_click();
    EXPECT_EQ(log.texts.value(0), QStringLiteral("请先双击展开“您摘录的题目”目录，然后选择里面具体一个题库"));
  }

  // A chapter with answers shows done (green) and wrong (red) bars inside its total bar, which has
  // the window's colour; the legend shows the same colours.
  click(catalogue, catalogue->topLevelItem(0));
  EXPECT_EQ(deleteControlsShown(), 0);
  // Samples the middle pixel of the widget's own rendering.
  const auto colourOf = [](QWidget* w) { return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2); };
  const QColor green(0x00, 0xC0, 0x00), red(0xFF, 0x00, 0x00), window = form->palette().color(QPalette::Window);
  bool someDone = false, someWrong = false;
  for (const char* g : {"Xiaoxue", "Chuzhong", "Gaozhong", "Daxue"}) {
    auto* total = form->findChild<QLabel*>(QStringLiteral("pi%1(0)").arg(QLatin1String(g)));
    auto* done = form->findChild<QLabel*>(QStringLiteral("pi%1(1)").arg(QLatin1String(g)));
    auto* wrong = form->findChild<QLabel*>(QStringLiteral("pi%1(2)").arg(QLatin1String(g)));
    // Groups with no visible done bar are skipped. The test needs at least one done bar and at
    // least one wrong bar across all groups.
    if (!done->isVisible()) continue;
    someDone = true;
    EXPECT_EQ(done->x(), total->x());
    EXPECT_LE(done->width(), total->width());
    EXPECT_EQ(colourOf(total), window) << g;
    EXPECT_EQ(colourOf(done), green) << g;
    if (wrong->isVisible()) {
      someWrong = true;
      EXPECT_EQ(colourOf(wrong), red) << g;
    }
  }
  EXPECT_TRUE(someDone);
  EXPECT_TRUE(someWrong);
  EXPECT_EQ(colourOf(form->findChild<QLabel*>(QStringLiteral("piUndoneHint"))), window);
  EXPECT_EQ(colourOf(form->findChild<QLabel*>(QStringLiteral("piRightHint"))), green);
  EXPECT_EQ(colourOf(form->findChild<QLabel*>(QStringLiteral("piWrongHint"))), red);
  screenshot(QStringLiteral("halvery-5-chart-with-answers"));

  // Resetting the chapter keeps the degrees.
  {
    // MessageLog(true) answers yes to the reset question.
    test::MessageLog log(true);
    form->btDeleteRecord_click();
    ASSERT_EQ(log.texts.size(), 1);
    EXPECT_TRUE(log.texts[0].startsWith(QStringLiteral("真的要将题库“第1章")));
  }
  std::vector<int32_t> progress = readInts(learnerFile("newdedevir.dat.qtag"));
  ASSERT_EQ(progress.size(), 200u);
  // The reset keeps the low 16 bits: 65539 becomes 3. Entries outside chapter 1 keep 65539.
  EXPECT_EQ(progress[0], 3);  // question 0 belongs to chapter 1
  const int chapterOne =
      shippedQuestions([](int position, int32_t code) { return position < 200 && (code & 0x7fffffff) / 1000 == 1; });
  EXPECT_EQ(std::count(progress.begin(), progress.end(), 3), chapterOne);

  // A new book reported by name, then deleted from the window.
  writeInts(learnerFile(QStringLiteral("userbook_choice/newdedevir-新书.usd")), {5, 6, 7});
  // Called by name through the meta-object, so AddNewBook must be invokable. invokeMethod returns
  // false if no such method with these argument types exists.
  ASSERT_TRUE(QMetaObject::invokeMethod(
      form, "AddNewBook", Q_ARG(QString, QStringLiteral("DigestChoice")),
      Q_ARG(QString, learnerFile(QStringLiteral("userbook_choice/newdedevir-新书.usd"))), Q_ARG(int, 0)));
  // The three ints make the new node read "(3题)".
  QTreeWidgetItem* added = findItem(catalogue, QStringLiteral("newdedevir-新书(3题)"));
  ASSERT_NE(added, nullptr);
  click(catalogue, added);
  EXPECT_TRUE(form->links().GetLabel(QStringLiteral("sub-btDeleteBook"))->isEnabled());
  {
    test::MessageLog log(true);
    // When the answer is yes, both the file and its node are removed.
    form->btDeleteBook_Click();
    EXPECT_EQ(log.texts.value(0), QStringLiteral("真的要删除题库“newdedevir-新书(3题)”吗？"));
  }
  EXPECT_FALSE(QFileInfo::exists(learnerFile(QStringLiteral("userbook_choice/newdedevir-新书.usd"))));
  EXPECT_EQ(findItem(catalogue, QStringLiteral("newdedevir-新书")), nullptr);
  form->close();
}

TEST_F(MainViewTest, VocabularyProductShowsLibrariesAndTheirCounts) {
  auto* form = qobject_cast<TolvexMainForm*>(start(6));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->links().GetLabel(QStringLiteral("sub-btSwitch")), nullptr);  // no switch links in this product
  EXPECT_EQ(form->links().GetLabel(QStringLiteral("sub-btSwitch2")), nullptr);
  auto* catalogue = form->findChild<QTreeWidget*>(QStringLiteral("treeQuestion"));
  // This product has five top-level nodes, and the last two are the folders of extracted and
  // self-built libraries.
  ASSERT_EQ(catalogue->topLevelItemCount(), 5);
  EXPECT_EQ(catalogue->topLevelItem(3)->text(0), QStringLiteral("您摘录的题库"));
  EXPECT_EQ(catalogue->topLevelItem(4)->text(0), QStringLiteral("您自建的题库"));
  click(catalogue, catalogue->topLevelItem(0));
  // Clicking a library makes its data file current and shows a nonzero total.
  EXPECT_EQ(form->CurQtLibFile, programState().LibraryFiles[0].dataFile);
  auto* total = form->findChild<QLabel*>(QStringLiteral("lbTotalNum"));
  ASSERT_NE(total, nullptr);
  EXPECT_TRUE(total->isVisible());
  EXPECT_TRUE(total->text().startsWith(QStringLiteral("共 "))) << total->text().toStdString();
  EXPECT_NE(total->text(), QStringLiteral("共 0 题"));
  screenshot(QStringLiteral("quenmoor-1-library"));

  test::MessageLog log;
  click(catalogue, catalogue->topLevelItem(3));
  // Clicking a folder clears the current library and asks for a library inside it to be chosen.
  EXPECT_TRUE(form->CurQtLibFile.isEmpty());
  EXPECT_FALSE(form->IsQtLibSelected());
  EXPECT_EQ(log.texts.value(0), QStringLiteral("请先双击展开“您摘录的题库”目录,然后选择里面具体一个题库"));
  form->close();
}

// A grammar document may hold anything: nothing in it may leave the page, reach the network or
// the event sink, and the guide goes on working.
TEST_F(MainViewTest, HostileGrammarDocumentStaysInThePage) {
  // The trap server counts every connection made to it. The page must cause none.
  test::TrapServer trap;
  ASSERT_TRUE(trap.isListening());
  auto* form = qobject_cast<GrammarGuideForm*>(start(5));
  ASSERT_NE(form, nullptr);
  const QUrl page = form->contentView()->url();
  const QString file = learner_.path() + QStringLiteral("/hostile.htm");
  const QString text =
      QStringLiteral("<p>hostile document</p>") + test::hostileMarkup(trap.base()).join(QStringLiteral("<br>"));
  // Registers the document text under the file name, with both strings GBK-encoded. The call must
  // return 1 before LoadContent can show it.
  ASSERT_EQ(vcInitGrammarIdxEx(toGbk(file)->constData(), toGbk(text)->constData()), 1);
  form->grammarView()->LoadContent(file);
  EXPECT_TRUE(bodyText(form).contains(QStringLiteral("hostile document")));
  test::MessageLog log;
  // After every element is clicked, the view's URL is unchanged and no message was raised.
  test::clickEverything(form->contentView());
  EXPECT_EQ(trap.connections, 0) << trap.requests.join(u' ').toStdString();
  EXPECT_EQ(form->contentView()->url(), page);
  EXPECT_TRUE(log.texts.isEmpty()) << log.texts.join(u' ').toStdString();

  // The guide still shows its own documents.
  auto* articles = form->findChild<QTreeWidget*>(QStringLiteral("treeArticle"));
  articles->expandAll();
  QTreeWidgetItem* point = findItem(articles, QStringLiteral("一般现在时"));
  ASSERT_NE(point, nullptr);
  click(articles, point);
  // A normal point then replaces the loaded document, which shows that the guide still works.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !bodyText(form).contains(QStringLiteral("hostile document")); }, 5000));
  form->close();
}

}  // namespace
}  // namespace pellacor
