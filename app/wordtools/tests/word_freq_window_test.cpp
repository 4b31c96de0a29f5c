// The word-frequency window and its export dialog driven as a learner does; the workbook is
// read back with openpyxl.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "catalogue/product_forms.h"
#include "forms/choice_qt_form.h"
#include "word_fixture.h"
#include "wordtools/word_freq_form.h"

namespace pellacor {
namespace {

using wordtools::ExportColumns;

// Mode 6 fixture; the file opener is replaced by a recorder whose result openerWorks_ decides, and
// TearDown puts the previous opener back.
class WordFreqWindowTest : public test::WordToolsTest {
 protected:
  WordFreqWindowTest() : WordToolsTest(6) {}
  void SetUp() override {
    WordToolsTest::SetUp();
    main_.show();
    programState().MainWindow = &main_;
    previousOpener_ = setFileOpener([this](const QString& path) {
      opened_ << path;
      return openerWorks_;
    });
  }
  void TearDown() override {
    setFileOpener(previousOpener_);
    WordToolsTest::TearDown();
  }

  WordFreqForm* open() {
    // On refusal no form is created and nullptr is returned, which OpeningRefusals checks
    // directly.
    openWordFrequency(&main_, programState().LibraryFiles.front().dataFile);
    auto* form = main_.findChild<WordFreqForm*>();
    if (form) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    return form;
  }
  // Column 0 is the row's rank from 1, column 1 the word and column 2 its count.
  static QStringList column(WordFreqForm* form, int c) {
    QStringList out;
    for (int i = 0; i < form->lsvWordFreq->topLevelItemCount(); ++i) out << form->lsvWordFreq->topLevelItem(i)->text(c);
    return out;
  }
  static void check(WordFreqForm* form, int row) {
    form->lsvWordFreq->topLevelItem(row)->setCheckState(0, Qt::Checked);
  }

  // Clicks export, takes the first export dialog under the form, picks the workbook or rich-text
  // button and sets the three boxes from the ExportColumns fields.
  WordFreqExportForm* exportDialog(WordFreqForm* form, bool workbook, ExportColumns c) {
    form->btExport_click();
    auto* dlg = form->findChild<WordFreqExportForm*>();
    EXPECT_NE(dlg, nullptr);
    (workbook ? dlg->opExportExcel : dlg->opExportTxt)->setChecked(true);
    dlg->ckExportMean->setChecked(c.meaning);
    dlg->ckExportTime->setChecked(c.count);
    dlg->ckExportPron->setChecked(c.phonetic);
    return dlg;
  }

  // The first sheet's cells, row by row, as openpyxl reads them (None as null).
  QJsonArray readWorkbook(const QString& path) {
    const QString python =
        QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    QProcess p;
    p.start(python, {"-c",
                     "import json,sys,openpyxl\n"
                     "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                     "rows=[[c.value for c in r] for r in ws.iter_rows(min_row=1,max_row=ws.max_row,max_col=4)]\n"
                     "fonts=[ws.cell(row=3,column=k).font.name for k in (1,3)]\n"
                     "print(json.dumps({'rows':rows,'fonts':fonts},ensure_ascii=False))",
                     path});
    // If python3 or openpyxl is missing, these checks fail and the empty JSON leaves rows with
    // size 0.
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    fonts_ = o.value("fonts").toArray();
    return o.value("rows").toArray();
  }

  QWidget main_;
  QStringList opened_;
  bool openerWorks_ = true;
  FileOpener previousOpener_;
  QJsonArray fonts_;
};

TEST_F(WordFreqWindowTest, SortingChoosingWordsAndPractisingTheirQuestions) {
  test::MessageLog log;
  ASSERT_TRUE(SaveUserSetting("WordFreqSort", "1"));
  ASSERT_EQ(ReadUserSetting("WordFreqSort"), "1");
  WordFreqForm* form = open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Tessaly"));
  // The saved "1" preselects the by-count order on opening.
  EXPECT_TRUE(form->opSortOrder[1]->isChecked());
  // By count: apple (3), then the words of two questions in word order.
  EXPECT_EQ(column(form, 1).mid(0, 4), (QStringList{"apple", "pear", "run", "walk"}));
  // Counts descend from apple's 3; the three 2s are the tie broken by word order.
  EXPECT_EQ(column(form, 2).mid(0, 5), (QStringList{"3", "2", "2", "2", "1"}));
  EXPECT_EQ(column(form, 0).mid(0, 3), (QStringList{"1", "2", "3"}));

  // Looking with nothing chosen gives the hint.
  form->btView_click();
  EXPECT_EQ(log.texts.last(), QStringLiteral("双击单词可立即看包含该单词的题。点单词左边的方框选中一些单词，再点“看题”"
                                             "按钮，可以看包含这些单词的题。您还没有选中任何单词。"));

  // Changing the order refills the list and clears the check marks.
  check(form, 0);
  // Switching to by-word order saves "0" at once and refills the list alphabetically, dropping the
  // tick on row 0.
  form->opSortOrder[0]->setChecked(true);
  EXPECT_EQ(ReadUserSetting("WordFreqSort"), "0");
  EXPECT_EQ(column(form, 1).mid(0, 3), (QStringList{"apple", "bad", "cats"}));
  for (int i = 0; i < form->lsvWordFreq->topLevelItemCount(); ++i)
    EXPECT_EQ(form->lsvWordFreq->topLevelItem(i)->checkState(0), Qt::Unchecked);

  // Two chosen words: their questions one after the other, a shared one twice.
  check(form, 0);                                // apple: 0 1 3
  check(form, column(form, 1).indexOf("pear"));  // pear: 1 3
  form->btView_click();
  ChoiceQtForm* practice = form->practiceWindow();
  ASSERT_NE(practice, nullptr);
  EXPECT_EQ(programState().LaunchOrigin, kFromWordFreq);
  EXPECT_TRUE(practice->isModal());
  // Five candidates: apple's three questions plus pear's two, so q1 and q3 each appear twice.
  EXPECT_EQ(practice->session().anCandidateQtNo.size(), 5u);
  // A chosen set of words gives an empty heading, unlike the one-word double-click below.
  EXPECT_EQ(practice->findChild<QLabel*>("lbContent")->text(), QString());
  practice->close();
  QTest::qWait(50);
  EXPECT_TRUE(form->isVisible());  // the word window stays with its list
  EXPECT_EQ(form->lsvWordFreq->topLevelItem(0)->checkState(0), Qt::Checked);

  // A double-click shows the questions of one word.
  const int go = column(form, 1).indexOf("go");
  // Go appears only among q5's choices, so the page holds just {5}.
  emit form->lsvWordFreq->itemDoubleClicked(form->lsvWordFreq->topLevelItem(go), 1);
  practice = form->practiceWindow();
  ASSERT_NE(practice, nullptr);
  EXPECT_EQ(practice->findChild<QLabel*>("lbContent")->text(), QStringLiteral("包含 \"go\" 的题目"));
  EXPECT_EQ(practice->session().anPageQtNo, (std::vector<int32_t>{5}));
  practice->close();
  QTest::qWait(50);
  form->btReturn_click();
}

TEST_F(WordFreqWindowTest, OpeningRefusals) {
  test::MessageLog log;
  openWordFrequency(&main_, "qtlib/missing.dat");
  EXPECT_EQ(log.texts.last(), QStringLiteral("文件打开错误，无法进行统计"));
  // The library is rewritten with a single question for which the window reports no words; neither
  // refusal leaves a form under main_.
  corvalis::testing::writeLibrary(library_.toStdString(), {{"Stem", {"The", "A", "1", "Go"}, 0, "", 1, 1001, 1}}, true);
  openWordFrequency(&main_, programState().LibraryFiles.front().dataFile);
  EXPECT_EQ(log.texts.last(), QStringLiteral("没有单词"));
  EXPECT_EQ(main_.findChild<WordFreqForm*>(), nullptr);
}

TEST_F(WordFreqWindowTest, RichTextExportWithEachCombinationOfTheBoxes) {
  test::MessageLog log;
  WordFreqForm* form = open();
  ASSERT_NE(form, nullptr);
  const QString rtf = install_.path("alltmpfile/tmpwordfreqexp2.rtf");
  // The three bits give all eight on/off combinations of the export boxes.
  for (int bits = 0; bits < 8; ++bits) {
    const ExportColumns c{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
    WordFreqExportForm* dlg = exportDialog(form, false, c);
    dlg->btOk_click();
    QTest::qWait(10);
    // Each export hands the same RTF path to the opener, so the record grows by one per round.
    ASSERT_EQ(opened_.size(), bits + 1);
    EXPECT_EQ(opened_.last(), rtf);
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray doc = f.readAll();
    // apple: count 3, [æpl], 苹果 (GBK c6 bb b9 fb).
    EXPECT_EQ(doc.contains("\\par  \t3\t"), c.count) << bits;
    // Without the count column, the two tabs come straight before the bold word.
    EXPECT_EQ(doc.contains("\\par  \t\t\\plain\\f4\\fs21\\b apple"), !c.count) << bits;
    EXPECT_EQ(doc.contains("\\plain\\f6\\fs21 [\\u230?pl] \\tab "), c.phonetic) << bits;
    EXPECT_EQ(doc.contains("\\'c6\\'bb\\'b9\\'fb"), c.meaning) << bits;
    // The word column is written whatever the boxes say.
    EXPECT_TRUE(doc.contains("\\b walk"));
  }
  EXPECT_TRUE(log.texts.isEmpty()) << log.texts.join('|').toStdString();
  // Without a program for the file, the learner is told where it is.
  openerWorks_ = false;
  exportDialog(form, false, {})->btOk_click();
  EXPECT_EQ(log.texts.last(), QStringLiteral("找不到可以打开该文件的程序。请您自己用字处理软件打开文件：") + rtf);
}

TEST_F(WordFreqWindowTest, WorkbookReadBack) {
  test::MessageLog log;
  WordFreqForm* form = open();
  ASSERT_NE(form, nullptr);
  const QString xlsx = install_.path("alltmpfile/tmpwordfreq2.xlsx");
  const QStringList words = column(form, 1);
  // A subset of the combinations, each written to the same workbook path, which is replaced every
  // time.
  for (int bits : {7, 0, 1, 2, 4, 6}) {
    const ExportColumns c{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
    WordFreqExportForm* dlg = exportDialog(form, true, c);
    dlg->btOk_click();
    EXPECT_EQ(
        log.texts.last(),
        QStringLiteral(
            "导出完成。下面将显示 Excel 文档。如果Excel已经处于运行状态，则可能没有显示，您自己切换到Excel即可。"));
    EXPECT_EQ(opened_.last(), xlsx);
    const QJsonArray rows = readWorkbook(xlsx);
    // One header row, one empty row, then one row per word in the list's order; settings were
    // cleared, so that is by word and apple comes first.
    ASSERT_EQ(rows.size(), words.size() + 2) << bits;
    EXPECT_EQ(rows[0].toArray(), (QJsonArray{"单词", "出现次数", "音标", "词义"}));
    EXPECT_EQ(rows[1].toArray(), (QJsonArray{QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()}));
    for (int i = 0; i < words.size(); ++i) EXPECT_EQ(rows[i + 2].toArray()[0].toString(), words[i]);
    const QJsonArray apple = rows[2].toArray();  // by word: apple first
    // An unticked column is left empty and reads back as null.
    EXPECT_EQ(apple[1], c.count ? QJsonValue(3) : QJsonValue()) << bits;
    EXPECT_EQ(apple[2], c.phonetic ? QJsonValue(QStringLiteral("[æpl]")) : QJsonValue()) << bits;
    EXPECT_EQ(apple[3], c.meaning ? QJsonValue(QStringLiteral("n. 苹果")) : QJsonValue()) << bits;
    const QJsonArray go = rows[2 + words.indexOf("go")].toArray();
    if (c.meaning) {
      EXPECT_EQ(go[3].toString(), QStringLiteral("v. 去 走"));
    }
    if (c.phonetic) {
      EXPECT_EQ(go[2].toString(), QStringLiteral("[gəʊ]"));
    }
    // For a word with no dictionary entry, the meaning is "?" and the phonetic is "[]".
    const QJsonArray bad = rows[2 + words.indexOf("bad")].toArray();  // not in the dictionary
    if (c.meaning) {
      EXPECT_EQ(bad[3].toString(), QStringLiteral("?"));
    }
    if (c.phonetic) {
      EXPECT_EQ(bad[2].toString(), QStringLiteral("[]"));
    }
    // Columns A and C keep their font name as the workbook always had it.
    EXPECT_EQ(fonts_[0].toString(), QStringLiteral("Arail"));
    if (c.phonetic) {
      EXPECT_EQ(fonts_[1].toString(), QStringLiteral("Arail"));
    }
  }
  // Nothing but the workbook and the transfer file is left in the folder.
  EXPECT_EQ(QDir(install_.path("alltmpfile")).entryList({"tmpwordfreq2*"}, QDir::Files),
            (QStringList{"tmpwordfreq2.txt", "tmpwordfreq2.xlsx"}));
}

TEST_F(WordFreqWindowTest, FailedExportsLeaveNoHalfWrittenFile) {
  test::MessageLog log;
  WordFreqForm* form = open();
  ASSERT_NE(form, nullptr);
  // A workbook that cannot be replaced: the Part's message, no workbook, no scrap.
  QDir().mkpath(install_.path("alltmpfile/tmpwordfreq2.xlsx/inside"));
  exportDialog(form, true, {})->btOk_click();
  EXPECT_EQ(log.texts.last(), QStringLiteral("生成 Excel 文档出错，可能是因为您上一次统计结果的 "
                                             "excel文档还没有关闭，也可能因为您没有安装2007版或更高版本的Excel"));
  EXPECT_TRUE(opened_.isEmpty());
  // entryList with Files skips the blocking directory, so this checks that no file starting with
  // the workbook name was left behind.
  EXPECT_EQ(QDir(install_.path("alltmpfile")).entryList({"tmpwordfreq2.xlsx*"}, QDir::Files), QStringList());

  // A transfer file that cannot be written stops the export; an earlier one is not used.
  exportDialog(form, false, {})->btOk_click();
  // A working export first, so the next step shows that its RTF is neither reused nor reopened.
  ASSERT_EQ(opened_.size(), 1);
  QFile::remove(install_.path("alltmpfile/tmpwordfreqexp2.rtf"));
  QFile::remove(install_.path("alltmpfile/tmpwordfreq2.txt"));
  // With the old files removed and a directory where the transfer file goes, the export must stop
  // before writing the RTF.
  QDir().mkpath(install_.path("alltmpfile/tmpwordfreq2.txt/inside"));
  exportDialog(form, false, {})->btOk_click();
  EXPECT_EQ(log.texts.last(), QStringLiteral("文件打开失败，无法导出"));
  EXPECT_EQ(opened_.size(), 1);
  EXPECT_FALSE(QFile::exists(install_.path("alltmpfile/tmpwordfreqexp2.rtf")));
}

TEST_F(WordFreqWindowTest, TheMainWindowsCommand) {
  test::MessageLog log;
  TolvexMainForm main;
  programState().MainWindow = &main;
  // The main window is given the fixture's library as its current one before the command runs.
  main.CurQtLibFile = programState().LibraryFiles.front().dataFile;
  // The catalogue decides whether a library is selected; without one the learner is told.
  ASSERT_TRUE(callOperation(&main, "btWordFreq_click"));
  // The check covers every message recorded during the command, not just the last.
  for (const QString& t : log.texts) EXPECT_FALSE(t.contains(QStringLiteral("功能尚未完成"))) << t.toStdString();
}

}  // namespace
}  // namespace pellacor
