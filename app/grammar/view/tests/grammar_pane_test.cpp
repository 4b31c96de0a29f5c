// The grammar pane driven as a learner drives it, on the installed product: marks in colour
// across a restart, opening and removing marks, content and title search, find in the page and
// the word menu with and without a sibling program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "catalogue/model/catalogue_io.h"
#include "catalogue/product_forms.h"
#include "catalogue/view/tree_mirror.h"
#include "grammar/grammar_id.h"
#include "grammar/grammar_search.h"
#include "grammar/page_marks.h"
#include "grammar/view/grammar_dialogs.h"
#include "grammar/view/grammar_tools.h"
#include "grammar/view/grammar_view.h"
#include "program/gbk_text.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/library_binding.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

// Acts on the modal dialog of that type as soon as it is up.
template <typename Dialog>
void whenShown(std::function<void(Dialog*)> act) {
  // The timer has no parent and polls every 20 ms. A modal dialog's exec() blocks the caller, so
  // this timer is the only way to reach the dialog: it fires inside the dialog's own event loop
  // and frees itself once it has acted.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    // qobject_cast yields null when the top modal widget is some other dialog, so polling simply
    // goes on until a dialog of the wanted type is up.
    if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      // Stopping before act runs matters because act may spin nested event loops (closing the
      // dialog, waiting on the page). A still-running timer would then call act a second time.
      poll->stop();
      poll->deleteLater();
      act(d);
    }
  });
  poll->start(20);
}

// Each test gets a fresh temporary folder that serves as both the learner's data folder and the
// settings root. Two start() calls in one test therefore see the same files, as a restart would.
class GrammarPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // User-scope INI settings are redirected into the temporary folder. Settings written by the
    // first start() are read back by the second, and nothing outside the test folder is touched.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, learner_.path() + QStringLiteral("/config"));
    // With an empty name, userguide() gives the learner's userguide folder itself, so the folder
    // for mark files and marked copies exists before the product starts.
    QDir().mkpath(userguide(QString()));
    setLibraryDir(QStringLiteral(PELLACOR_TEST_LIBDIR));
  }

  // Fills the program state as the installed grammar product (mode 5, as in its main), shows the
  // main window and waits up to 30 s for the start page. It then plays the press on the start link
  // that enters the main view. A later call rebuilds everything from the same folders.
  GrammarGuideForm* start() {
    QDir dist(QStringLiteral(PELLACOR_TEST_LIBDIR));
    ProgramState& s = programState();
    setProductTables(s, 5);
    s.InstallDir = dist.path();
    s.SkinDir = s.InstallDir + QStringLiteral("/grammarinterface");
    s.SettingsAppName = QStringLiteral("GrammarPaneTest");
    s.StartPageBase = QStringLiteral("file:///") + s.InstallDir + QStringLiteral("/localwebpage/");
    s.LearnerName = QStringLiteral("tester");
    s.DataDir = learner_.path();
    s.LearnerDir = learner_.path() + QStringLiteral("/tester.ile");
    QDir().mkpath(s.LearnerDir + QStringLiteral("/userguide"));
    setLibraryDir(s.InstallDir);
    // Relative paths used by the product resolve against the installed folder from here on.
    QDir::setCurrent(s.InstallDir);
    auto* form = qobject_cast<GrammarGuideForm*>(showMainWindow(5));
    // EXPECT rather than ASSERT: a slow start page is reported, but the form is still returned to
    // the caller.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->startPageShown(); }, 30000));
    // The page's mousedown on the start link is emitted directly, as the view would send it.
    emit form->contentView()->htmlEvent(QStringLiteral("mousedown"), QStringLiteral("lkbStartGrm"), {}, {});
    EXPECT_TRUE(form->mainViewEntered());
    return form;
  }

  static QVariant js(GrammarGuideForm* form, const QString& script) {
    return test::pageValue(form->contentView(), script);
  }
  // The point shown, once its text is in the page.
  static void open(GrammarGuideForm* form, const QString& id, const QString& textInIt) {
    // When textInIt is empty, contains() is true at once, so the wait only lasts until the first
    // script answer comes back.
    form->ShowGrammar(id, true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return js(form, QStringLiteral("document.body.innerText")).toString().contains(textInIt); }, 5000));
  }
  static QString selection(GrammarGuideForm* form) {
    // String(getSelection()) is the selected text, or empty when nothing is selected.
    return js(form, QStringLiteral("String(getSelection())")).toString();
  }
  static QTreeWidget* tree(GrammarGuideForm* form, const char* name) {
    return form->findChild<QTreeWidget*>(QLatin1String(name));
  }
  // Returns the computed colour of the element whose name attribute is anchor. It returns an empty
  // string when no such element exists, which is how the tests see that a mark's anchor is gone.
  static QString color(GrammarGuideForm* form, const QString& anchor) {
    return js(form, QStringLiteral("(function(){var e=document.querySelector('[name=\"%1\"]');return "
                                   "e?getComputedStyle(e).color:'';})()")
                        .arg(anchor))
        .toString();
  }

  // Selects the k-th occurrence of text in the page and marks it through the mark dialog.
  static void mark(GrammarGuideForm* form, const QString& text, const QString& name, int colour) {
    // The page script selects occurrence 1 of text, and a false answer stops the test here.
    ASSERT_TRUE(js(form, QStringLiteral("pellacorGrammar.selectOccurrence('%1', 1)").arg(text)).toBool());
    // The handler is armed before the click because btMark_click opens the mark dialog modally and
    // only returns once the handler has filled it in and confirmed it.
    whenShown<AddBookmarkForm>([name, colour](AddBookmarkForm* d) {
      d->teBookMarkName->setText(name);
      d->cbColor->setCurrentIndex(colour);
      d->btOk_click();
    });
    // The count is taken before the click so the wait can demand exactly one new item in the
    // marked tree.
    const int before = tree(form, "treeMarkedDir")->topLevelItemCount();
    form->btMark_click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree(form, "treeMarkedDir")->topLevelItemCount() == before + 1; }, 5000));
  }

  static QString readText(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty string, so comparing a missing file's text
    // fails instead of throwing.
    return f.open(QIODevice::ReadOnly) ? fromGbk(f.readAll()) : QString();
  }
  QString userguide(const QString& name) const {
    return learner_.path() + QStringLiteral("/tester.ile/userguide/") + name;
  }

  // The temporary folder, with every mark file and setting written into it, is removed when the
  // fixture ends.
  QTemporaryDir learner_;
};

// Covers a mark refused without a selection, four marks on two pages, a restart, opening a mark,
// removal one at a time and all at once, and a mark whose text has gone from its copy.
TEST_F(GrammarPaneTest, MarksSurviveARestartOpenBlinkAndAreRemoved) {
  GrammarGuideForm* form = start();
  open(form, QStringLiteral("01-001"), QStringLiteral("可数名词"));
  {
    test::MessageLog log;
    // The selection is cleared so that the mark button has nothing to mark and must answer with
    // the select-text-first message.
    js(form, QStringLiteral("getSelection().removeAllRanges()"));
    form->btMark_click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.texts.isEmpty(); }, 5000));
    EXPECT_EQ(log.texts.value(0), QStringLiteral("在做标记之前您必须先选中一部分文字"));
  }
  // Colour indexes 0, 1 and 4 are chosen so that the file contents and page colours checked later
  // differ from mark to mark.
  mark(form, QStringLiteral("water, milk"), QStringLiteral("饮料"), 0);
  mark(form, QStringLiteral("a piece of"), QStringLiteral("量词"), 1);
  mark(form, QStringLiteral("bread"), QStringLiteral("面包"), 4);
  // An empty expected text means the wait ends as soon as the page answers a script.
  open(form, QStringLiteral("02-001"), QStringLiteral(""));
  mark(form, QStringLiteral("the"), QStringLiteral("冠词"), 2);
  // The marked copy of the second page is written asynchronously, so its file is awaited before
  // anything is read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(userguide(QStringLiteral("grm_02-001.htm"))); }, 5000));
  // Each mark takes three CRLF lines: its name, its number on the page and its colour index. For
  // example, the second mark gives 量词, 2, 1, and that number is the N of its usrbmk_N anchor.
  EXPECT_EQ(readText(userguide(QStringLiteral("01-001.bmk"))),
            QStringLiteral("饮料\r\n1\r\n0\r\n量词\r\n2\r\n1\r\n面包\r\n3\r\n4\r\n"));
  // Closing here and calling start() again stands for a restart: only what was written to the
  // learner folder and settings carries over.
  form->close();

  // After a restart: the marks are in the tree and, coloured, on their pages.
  form = start();
  QTreeWidget* marked = tree(form, "treeMarkedDir");
  // Four marks: three on 01-001 and one on 02-001.
  ASSERT_EQ(marked->topLevelItemCount(), 4);
  // The key is the page id, then '|', then the mark's number and colour index from its three lines
  // in the file: mark 1 with colour 0 gives 01-001|1-0.
  EXPECT_EQ(marked->topLevelItem(0)->data(0, kItemKeyRole).toString(), QStringLiteral("01-001|1-0"));
  EXPECT_EQ(marked->topLevelItem(3)->text(0), QStringLiteral("冠词"));
  open(form, QStringLiteral("01-001"), QStringLiteral("可数名词"));
  // Colour index 0 is shown as rgb(255, 0, 0), and index 1 (usrbmk_2) as rgb(0, 128, 0).
  EXPECT_EQ(color(form, QStringLiteral("usrbmk_1")), QStringLiteral("rgb(255, 0, 0)"));
  EXPECT_EQ(color(form, QStringLiteral("usrbmk_2")), QStringLiteral("rgb(0, 128, 0)"));
  EXPECT_EQ(js(form, QStringLiteral("document.querySelector('[name=usrbmk_2]').textContent")).toString(),
            QStringLiteral("a piece of"));

  // Opening a mark of another page shows it and makes it blink, then it is plain again.
  open(form, QStringLiteral("03-001"), QStringLiteral(""));
  // Item 1 is the 量词 mark, number 2 on 01-001, so its anchor is usrbmk_2.
  form->grammarTools()->treeMarkedDir_NodeClick(marked->topLevelItem(1));
  auto underline = [&] {
    return js(form, QStringLiteral("document.querySelector('[name=usrbmk_2]').style.textDecoration")).toString();
  };
  // The blink shows as an inline underline on the anchor. It must appear, then timerMark must
  // stop, then the underline must go.
  EXPECT_TRUE(QTest::qWaitFor([&] { return underline() == QLatin1String("underline"); }, 3000));
  EXPECT_EQ(form->grammarView()->CurGrammarId, QStringLiteral("01-001"));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !form->findChild<QTimer*>(QStringLiteral("timerMark"))->isActive(); }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return underline().isEmpty(); }, 3000));

  // Removing one mark keeps the other and the marked copy.
  marked->setCurrentItem(marked->topLevelItem(0));
  form->btRemoveBookmark_click();
  EXPECT_EQ(marked->topLevelItemCount(), 3);
  EXPECT_TRUE(QTest::qWaitFor([&] { return color(form, QStringLiteral("usrbmk_1")).isEmpty(); }, 3000));
  EXPECT_EQ(readText(userguide(QStringLiteral("01-001.bmk"))), QStringLiteral("量词\r\n2\r\n1\r\n面包\r\n3\r\n4\r\n"));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // The copy is stored scrambled and rewritten asynchronously, so it is read again until it
        // holds the expected marks.
        auto copy = readScrambledPage(userguide(QStringLiteral("grm_01-001.htm")));
        // The copy holds the marks and none of the program's working attributes (armed links ...).
        return copy && !copy->contains(QLatin1String("usrbmk_1")) && copy->contains(QLatin1String("usrbmk_2")) &&
               copy->contains(QLatin1String("grammarlink")) && !copy->contains(QLatin1String("data-pellacor"));
      },
      3000));

  // Removing all marks of the page, one after the other in the removal dialog: the shipped
  // document is shown again and the learner's files go.
  QStringList offered;
  // The handler records the names the dialog offers and checks the message given for a delete with
  // nothing selected. It then deletes the top item until the list is empty, all inside the modal
  // loop.
  whenShown<RemoveBookmarkForm>([&](RemoveBookmarkForm* d) {
    for (int i = 0; i < d->treeMark->topLevelItemCount(); ++i) offered << d->treeMark->topLevelItem(i)->text(0);
    {
      test::MessageLog log;
      d->treeMark->clearSelection();
      d->btDelete_click();
      EXPECT_EQ(log.texts.value(0), QStringLiteral("您还没有选要删除的标记"));
    }
    while (d->treeMark->topLevelItemCount() > 0) {
      d->treeMark->setCurrentItem(d->treeMark->topLevelItem(0));
      d->btDelete_click();
    }
  });
  // This returns only after the handler above has emptied and closed the removal dialog.
  form->btRemovePageMarks_click();
  // The two remaining marks of 01-001 are offered in the order of their lines in the .bmk file.
  EXPECT_EQ(offered, (QStringList{QStringLiteral("量词"), QStringLiteral("面包")}));
  // One item is left: the mark on 02-001.
  EXPECT_EQ(marked->topLevelItemCount(), 1);
  // With no marks left on the page, both its mark file and its marked copy are gone.
  EXPECT_FALSE(QFile::exists(userguide(QStringLiteral("01-001.bmk"))));
  EXPECT_FALSE(QFile::exists(userguide(QStringLiteral("grm_01-001.htm"))));
  EXPECT_TRUE(QTest::qWaitFor([&] { return color(form, QStringLiteral("usrbmk_2")).isEmpty(); }, 3000));
  {
    test::MessageLog log;
    // A second removal on the same page, which now has no marks, only gives the no-marks message.
    form->btRemovePageMarks_click();
    EXPECT_EQ(log.texts.value(0), QStringLiteral("当前知识点中没有标记可删除"));
  }

  // A mark whose text is gone from its copy: opening it asks, and "yes" removes it.
  ASSERT_TRUE(writeScrambledPage(userguide(QStringLiteral("grm_02-001.htm")), QStringLiteral("<p>rewritten</p>")));
  {
    // The log is built with true, which this step uses as a "yes" answer to the removal question.
    test::MessageLog log(true);
    form->grammarTools()->treeMarkedDir_NodeClick(marked->topLevelItem(0));
    // After the yes, the last mark is removed from the tree.
    ASSERT_TRUE(QTest::qWaitFor([&] { return marked->topLevelItemCount() == 0; }, 5000));
    EXPECT_EQ(log.texts.value(0),
              QStringLiteral("该标记已经不存在。可能是因为做其他标记的时候将其覆盖了。删除此标记吗？"));
  }
  EXPECT_FALSE(QFile::exists(userguide(QStringLiteral("02-001.bmk"))));
  EXPECT_FALSE(QFile::exists(userguide(QStringLiteral("grm_02-001.htm"))));
  form->close();
}

// Checks that content search counts occurrences the way the page and the browser's own find do,
// then title search and its failure message.
TEST_F(GrammarPaneTest, ContentSearchSelectsTheKthOccurrenceAsThePageCountsIt) {
  // A marked copy is searched instead of the shipped document; its text is split by tags and
  // references the way pages are.
  ASSERT_TRUE(writeScrambledPage(
      userguide(QStringLiteral("grm_01-002.htm")),
      QStringLiteral("<p>be<b>hav</b>e</p><p>BEHAVE&amp;behave</p><ul><li>x&nbsp;Be&#104;ave!</li></ul>")));
  GrammarGuideForm* form = start();
  auto* teSearch = form->findChild<QLineEdit*>(QStringLiteral("teSearch"));
  QTreeWidget* results = tree(form, "TreeSearchResult");
  {
    test::MessageLog log;
    // Text made only of spaces counts as no keyword.
    teSearch->setText(QStringLiteral("   "));
    form->btSearchInGrammar_click();
    EXPECT_EQ(log.texts.value(0), QStringLiteral("您还没有输入要查找的关键字"));
  }
  // The spaces around the word are trimmed before searching.
  teSearch->setText(QStringLiteral(" behave "));
  form->btSearchInGrammar_click();
  QStringList keys;
  for (int i = 0; i < results->topLevelItemCount(); ++i)
    keys << results->topLevelItem(i)->data(0, kItemKeyRole).toString();
  // Only the first four keys are checked, since shipped documents may match as well. The key is
  // the page id, '|' and the occurrence number.
  EXPECT_EQ(keys.mid(0, 4), (QStringList{"01-002|1", "01-002|2", "01-002|3", "01-002|4"}));
  EXPECT_TRUE(results->topLevelItem(2)->text(0).endsWith(QStringLiteral(" (第3处)")));
  EXPECT_TRUE(results->isVisible());

  // The third result selects the third occurrence: the same place the browser's own find reaches.
  form->grammarTools()->TreeSearchResult_NodeClick(results->topLevelItem(2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return selection(form) == QLatin1String("behave"); }, 5000));
  // The selection is saved, collapsed to the start of the body, and window.find is run three
  // times. The third browser match must have the same start and end as the program's selection.
  EXPECT_TRUE(
      js(form, QStringLiteral(
                   "(function(){var ours=getSelection().getRangeAt(0).cloneRange();"
                   "getSelection().collapse(document.body,0);"
                   "for(var i=0;i<3;i++) if(!window.find('behave',false,false,false,false,false,false)) return false;"
                   "var theirs=getSelection().getRangeAt(0);"
                   "return ours.compareBoundaryPoints(Range.START_TO_START,theirs)===0&&"
                   "ours.compareBoundaryPoints(Range.END_TO_END,theirs)===0;})()"))
          .toBool());

  // Every shipped document: the page counts each word as the search does.
  for (const QString& word : {QStringLiteral("the"), QStringLiteral("名词"), QStringLiteral("a")}) {
    teSearch->setText(word);
    std::map<QString, int> counted;
    // A page id keeps the last hit's k, which is taken as that page's count of the word. Selecting
    // occurrence k must then succeed and occurrence k + 1 must fail.
    for (const ContentHit& h :
         searchContent(guideDocuments(programState().InstallDir, programState().LearnerDir), word))
      counted[h.grammarId] = h.k;
    for (const auto& [id, n] : counted) {
      open(form, id, QString());
      EXPECT_TRUE(js(form, QStringLiteral("pellacorGrammar.selectOccurrence('%1', %2)").arg(word).arg(n)).toBool())
          << id.toStdString();
      EXPECT_FALSE(js(form, QStringLiteral("pellacorGrammar.selectOccurrence('%1', %2)").arg(word).arg(n + 1)).toBool())
          << id.toStdString();
    }
  }

  // A title search finds points only, and its result opens the point. The mode is chosen by
  // its label, as a learner would.
  auto* titleMode = form->findChild<QLabel*>(QStringLiteral("lbOpSearchMode-rbDir"));
  // The title mode is reached through its label, which must exist before it is clicked.
  ASSERT_NE(titleMode, nullptr);
  EXPECT_EQ(titleMode->text(), QStringLiteral("在目录中查"));
  // Content search is the selected mode until the label is clicked.
  EXPECT_TRUE(form->searchMode().IsSelected(QStringLiteral("rbContent")));
  QTest::mouseClick(titleMode, Qt::LeftButton);
  EXPECT_TRUE(form->searchMode().IsSelected(QStringLiteral("rbDir")));
  EXPECT_TRUE(form->functionSelector().IsSelected(QStringLiteral("rbDir")));  // a group of its own
  teSearch->setText(QStringLiteral("名词"));
  form->btSearchInGrammar_click();
  ASSERT_GT(results->topLevelItemCount(), 0);
  for (int i = 0; i < results->topLevelItemCount(); ++i) {
    EXPECT_TRUE(results->topLevelItem(i)->text(0).contains(QStringLiteral("名词")));
    // Title results still carry a page key: the tail after '|' names the point to open.
    EXPECT_TRUE(results->topLevelItem(i)->data(0, kItemKeyRole).toString().contains(u'|'));
  }
  form->grammarTools()->TreeSearchResult_NodeClick(results->topLevelItem(0));
  // Opening a title result makes its point the current one; keyTail() takes the id from the key.
  EXPECT_EQ(form->grammarView()->CurGrammarId, keyTail(results->topLevelItem(0)->data(0, kItemKeyRole).toString()));
  {
    test::MessageLog log;
    // A title that matches nothing gives the no-results message.
    teSearch->setText(QStringLiteral("没有这样的标题"));
    form->btSearchInGrammar_click();
    EXPECT_EQ(log.texts.value(0), QStringLiteral("没有找到您所要的结果"));
  }
  form->close();
}

// Checks whole-word find in the page: each press moves to the next match, and after the last match
// it returns to the first.
TEST_F(GrammarPaneTest, FindInPageWalksEveryOccurrenceAndWraps) {
  // Whole-word, case-insensitive "the" matches The, the (inside <i>) and THE, and skips "there".
  ASSERT_TRUE(writeScrambledPage(userguide(QStringLiteral("grm_01-002.htm")),
                                 QStringLiteral("<p>The one.</p><p>there <i>the</i> other THE</p>")));
  GrammarGuideForm* form = start();
  open(form, QStringLiteral("01-002"), QStringLiteral("other"));
  // Where each find leaves the selection: its offset in the body's text.
  auto where = [&] {
    // The range runs from the start of the body to the end of the selection, so its text length
    // gives the selection's end offset in the page text.
    return js(form, QStringLiteral("(function(){var r=getSelection().getRangeAt(0).cloneRange();"
                                   "r.setStart(document.body,0);return r.toString().length;})()"))
        .toInt();
  };
  QList<int> stops;
  // The find dialog is modal, so every press happens inside this handler. Each wait requires "the"
  // to be selected at a new offset.
  whenShown<SearchForm>([&](SearchForm* d) {
    d->teSearch->setText(QStringLiteral("the"));
    d->WholeWord->setChecked(true);
    int last = -1;
    for (int i = 0; i < 4; ++i) {
      d->btSearch_click();
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return selection(form).compare(QLatin1String("the"), Qt::CaseInsensitive) == 0 && where() != last; },
          3000));
      stops << (last = where());
    }
    {
      test::MessageLog log;
      d->teSearch->setText(QStringLiteral("absent"));
      d->btSearch_click();
      EXPECT_TRUE(QTest::qWaitFor([&] { return !log.texts.isEmpty(); }, 3000));
      EXPECT_EQ(log.texts.value(0), QStringLiteral("您要查的文字文章里没有。"));
    }
    d->btCancel_click();
  });
  // Opens the find dialog and returns once the handler has cancelled it.
  form->btSearchInPage_click();
  // Three whole words ("there" is skipped), then the first again.
  ASSERT_EQ(stops.size(), 4);
  EXPECT_LT(stops[0], stops[1]);
  EXPECT_LT(stops[1], stops[2]);
  // The fourth press wraps around to the first match.
  EXPECT_EQ(stops[3], stops[0]);
  form->close();
}

// Checks the word menu's handling of an empty word, the fallback to the product's own dictionary
// with a "no" answer, and the start of a sibling program found through the settings.
TEST_F(GrammarPaneTest, WordMenuWithoutAndWithASiblingProgram) {
  GrammarGuideForm* form = start();
  auto* teSearch = form->findChild<QLineEdit*>(QStringLiteral("teSearch"));
  {
    test::MessageLog log;
    // An empty search box gives the no-word message.
    form->btPanSearch_click();
    EXPECT_EQ(log.texts.value(0), QStringLiteral("没有要查的单词"));
  }
  // Not installed: our own entry, then the question (answered "no").
  teSearch->setText(QStringLiteral(" cities "));
  {
    // The log is built with false, which this step uses as a "no" answer to the introduction
    // question.
    test::MessageLog log(false);
    // Even with the program missing, the call returns 1, shows the question, and leaves the
    // product's own dictionary entry open.
    EXPECT_EQ(form->WindowProc(23044), 1);
    EXPECT_TRUE(log.texts.value(0).startsWith(QStringLiteral("本功能在Korvane公司的《Lexorin2》软件")));
    // The entry window is a top-level widget, so it is looked up by object name among the visible
    // ones.
    auto* entry = qobject_cast<DictEntryForm*>([] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("DictEntryForm") && w->isVisible()) return w;
      return static_cast<QWidget*>(nullptr);
    }());
    ASSERT_NE(entry, nullptr);
    // The search box holds " cities ", while the entry shown is checked for the form "city".
    EXPECT_TRUE(entry->shownText().contains(QStringLiteral("city"))) << entry->shownText().toStdString();
    EXPECT_TRUE(entry->shownText().contains(QStringLiteral("城市")));
    entry->close();
    log.texts.clear();
    // This look-up offers no fallback entry: it returns 0 after asking about the introduction.
    EXPECT_EQ(form->SearchWordInMarel(), 0);
    EXPECT_TRUE(log.texts.value(0).endsWith(QStringLiteral("要看看《Dunmara2》的介绍吗？")));
  }

  // A sibling installed through the settings is started with the word as one argument.
  QTemporaryDir sibling;
  const QString out = sibling.filePath(QStringLiteral("args.txt"));
  QFile script(sibling.filePath(QStringLiteral("revarov")));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '%1'\n").arg(out).toUtf8());
  script.close();
  script.setPermissions(script.permissions() | QFile::ExeOwner);
  // The install path is given with a trailing slash and points to the script's folder.
  ASSERT_TRUE(writeSetting(QStringLiteral("plovik7"), QStringLiteral("user"), QStringLiteral("InstallPath"),
                           sibling.path() + u'/'));
  teSearch->setText(QStringLiteral("take part"));
  {
    test::MessageLog log;
    // A started program returns 1 and shows no message.
    EXPECT_EQ(form->SearchWordInRevArov(), 1);
    EXPECT_TRUE(log.texts.isEmpty());
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(out).size() > 0; }, 5000));
  QFile args(out);
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  // Two arguments: Search, then "take part" kept whole despite its space.
  EXPECT_EQ(args.readAll(), QByteArray("[Search]\n[take part]\n"));
  form->close();
}

// A name the mark file could not give back is refused in the dialog, which stays open.
TEST(AddBookmarkForm, RefusesANameTheMarkFileCannotKeep) {
  // One name holds a right-to-left override character and the other an emoji outside the basic
  // plane; each must be refused.
  for (const QString& name : {QStringLiteral("重点\u202Eabc"), QStringLiteral("好\U0001F600")}) {
    test::MessageLog log;
    AddBookmarkForm dialog;
    dialog.teBookMarkName->setText(name);
    dialog.btOk_click();
    // Exactly one message per name, and the dialog stays unaccepted.
    ASSERT_EQ(log.texts.size(), 1);
    EXPECT_TRUE(log.texts[0].startsWith(QStringLiteral("标记名字中"))) << log.texts[0].toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
  }
}

}  // namespace
}  // namespace pellacor
