// Importing questions as a learner does it, in the vocabulary product on its installed data:
// "添加题目", the import dialog, the format-error window, then practising the imported book,
// deleting some and all of its questions and deleting a book from the catalogue, with the
// learner's files checked at each step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "catalogue/import/error_import_format_form.h"
#include "catalogue/import/import_qt_form.h"
#include "catalogue/import/text_viewer.h"
#include "catalogue/product_forms.h"
#include "forms/choice_qt_form.h"
#include "forms/practice_dialogs.h"
#include "forms/practice_launch.h"
#include "int_array_file.h"
#include "program/gbk_text.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/html_view.h"
#include "shell/library_binding.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

using test::whenDialog;

// Size in bytes of one stored question in a book file: each book's size is checked as its question
// count times this, e.g. 3 questions give 4596 bytes.
constexpr qint64 kRecordSize = 1532;

// Three questions in the answers-together layout, CRLF line endings: question line, one line of
// four choices, then the answer after '#'.
const QByteArray kGood =
    "1. He ____ a student.\r\nA. is B. are C. am D. be\r\n#A\r\n"
    "2. They ____ here yesterday.\r\nA. is B. are C. were D. be\r\n#C\r\n"
    "3. She ____ to school every day.\r\nA. go B. goes C. going D. gone\r\n#B\r\n";
// Question 2 has only two choices; the fixed file gives it four.
const QByteArray kFaulty =
    "1. We ____ friends.\r\nA. is B. are C. am D. be\r\n#B\r\n"
    "2. It ____ raining now.\r\nA. is B. are\r\n#A\r\n";
// Same text as kFaulty but with four choices in question 2; it is written over faulty.txt so the
// error window's import can succeed.
const QByteArray kFixed =
    "1. We ____ friends.\r\nA. is B. are C. am D. be\r\n#B\r\n"
    "2. It ____ raining now.\r\nA. is B. are C. am D. be\r\n#A\r\n";
// Answers-apart layout: the questions carry no answers; the '@@@@' line separates them from a
// single answer line "1.A 2.B".
const QByteArray kApart =
    "1. I ____ a book.\r\nA. read B. reads C. reading D. to read\r\n"
    "2. You ____ tall.\r\nA. is B. are C. am D. be\r\n@@@@\r\n1.A 2.B\r\n";

// A file that cannot be opened reads as an empty array, so comparing a deleted book with saved
// bytes fails instead of crashing.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps processing events until done returns true or the time runs out (5 s by default), so timers
// and queued work run while the test waits.
bool waitFor(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

class ImportWindowTest : public ::testing::Test {
 protected:
  // Settings go into this test's own temporary learner folder, so each test starts from
  // first-start defaults; the import dialog's file chooser is replaced so Browse returns
  // chosenFile_ instead of opening a system dialog.
  void SetUp() override {
    qputenv("PELLACOR_NO_VIEWER", "1");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, learner_.path() + QStringLiteral("/config"));
    ImportQtForm::setFileChooser([this](QWidget*) { return chosenFile_; });
  }
  // Restores the real chooser and closes any text viewer left open by a failed check, so it cannot
  // become the active window in the next test.
  void TearDown() override {
    ImportQtForm::setFileChooser({});
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("TextViewerForm")) w->close();
  }

  // Mode 6 shows the vocabulary product's main window on the installed data; tree_ must be set
  // here before findItem, click or practise are used.
  TolvexMainForm* start() {
    auto* form = qobject_cast<TolvexMainForm*>(
        test::showInstalledProduct(6, learner_.path(), QStringLiteral("ImportWindowTest")));
    test::enterMainView(form);
    tree_ = form->findChild<QTreeWidget*>(QStringLiteral("treeQuestion"));
    return form;
  }

  // Opens with Truncate, so writing the same name again replaces the content; the faulty-file step
  // relies on this to fix faulty.txt in place.
  QString sourceFile(const QString& name, const QByteArray& bytes) const {
    QString path = sources_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
  // Path of an imported library inside the learner folder, e.g. "good" gives
  // .../userbook_choice/good.imp.
  QString book(const QString& name) const {
    return programState().LearnerDir + QStringLiteral("/userbook_choice/") + name + QStringLiteral(".imp");
  }

  // "添加题目" pressed as the learner presses it.
  ImportQtForm* openImportDialog(TolvexMainForm* form) {
    // Finds the skin link by name and clicks it like a learner, so the text check also guards
    // against pressing the wrong link.
    SkinLink* link = form->links().GetLabel(QStringLiteral("sub-btImportQt"));
    EXPECT_NE(link, nullptr);
    if (link == nullptr) return nullptr;
    EXPECT_EQ(link->text(), QStringLiteral("添加题目"));
    QTest::mouseClick(link, Qt::LeftButton);
    ImportQtForm* dialog = nullptr;
    // The dialog is modal, so it is found as the active modal widget once the click's events have
    // run.
    EXPECT_TRUE(
        waitFor([&] { return (dialog = qobject_cast<ImportQtForm*>(QApplication::activeModalWidget())) != nullptr; }));
    return dialog;
  }

  // Sets what the stub chooser returns, then presses Browse; the dialog reacts exactly as after a
  // real file choice.
  void browse(ImportQtForm* d, const QString& path) {
    chosenFile_ = path;
    QTest::mouseClick(d->buttons().GetButton(QStringLiteral("btBrowse")), Qt::LeftButton);
  }
  static void pressOk(ImportQtForm* d) {
    QTest::mouseClick(d->buttons().GetButton(QStringLiteral("btOk")), Qt::LeftButton);
  }

  // Walks the whole tree depth-first and returns the first node whose text starts with the prefix,
  // or null.
  QTreeWidgetItem* findItem(const QString& textStart) const {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
      if ((*it)->text(0).startsWith(textStart)) return *it;
    return nullptr;
  }
  QString nodeText(const QString& bookName) const {
    // The '(' ends the name so "good(" never matches "good-mine(3题)".
    QTreeWidgetItem* item = findItem(bookName + u'(');
    return item != nullptr ? item->text(0) : QString();
  }
  void click(QTreeWidgetItem* item) {
    // Scrolling first keeps the item's rectangle inside the viewport so the click lands on it.
    tree_->scrollToItem(item);
    QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, tree_->visualItemRect(item).center());
  }
  QString label(TolvexMainForm* form, const char* name) const {
    return form->findChild<QLabel*>(QLatin1String(name))->text();
  }

  // Selects the book, answers the range dialog with "all" before it appears, starts chapter
  // practice and waits until the page has built its first delete control, which marks the quiz as
  // ready for page events.
  ChoiceQtForm* practise(TolvexMainForm* form, const QString& bookName) {
    click(findItem(bookName + u'('));
    whenDialog<QtSelectionForm>([](QtSelectionForm* d) {
      d->range(QStringLiteral("rbAll"))->click();
      d->btOk_click();
    });
    form->btChapterPractice_click();
    ChoiceQtForm* practice = openPracticeWindow();
    EXPECT_NE(practice, nullptr);
    if (practice == nullptr) return nullptr;
    EXPECT_TRUE(waitFor([&] {
      return test::pageValue(practice->quizView(), QStringLiteral("!!document.getElementById('Delete0')")).toBool();
    }));
    return practice;
  }
  static void pressInPage(ChoiceQtForm* form, const QString& id) {
    EXPECT_TRUE(test::pressInPage(form->quizView(), id)) << "no page event for " << id.toStdString();
  }
  // Closed and gone, so the next run cannot find this window among the top-level ones.
  static void closePractice(ChoiceQtForm* practice) {
    QPointer<ChoiceQtForm> window(practice);
    practice->close();
    EXPECT_FALSE(programState().PracticeOpen);
    EXPECT_TRUE(waitFor([&] { return window == nullptr; }));
  }

  QTemporaryDir learner_, sources_;
  QString chosenFile_;
  QTreeWidget* tree_ = nullptr;
};

// Checks each refusal of the OK button, the file browsing rules and that the dialog's choices are
// stored and read back.
TEST_F(ImportWindowTest, RefusalsSettingsAndTheBrowseButton) {
  TolvexMainForm* form = start();
  ImportQtForm* d = openImportDialog(form);
  ASSERT_NE(d, nullptr);
  // First start: every setting defaults to on, answers apart.
  EXPECT_TRUE(d->ckMark->isChecked());
  EXPECT_TRUE(d->teMark->isEnabled());
  EXPECT_TRUE(d->ckNoRepeat->isChecked());
  EXPECT_TRUE(d->rbAnswerSep->isChecked());

  const QString good = sourceFile(QStringLiteral("unit 3.test.txt"), kGood);
  const struct {
    QString file, bookName, mark;
    QString message;
  } refusals[] = {
      {"", "x", "m", QStringLiteral("您还没有指定要导入的文件,按“浏览”按钮选一个文件。")},
      {good, "  ", "m", QStringLiteral("您还没有指定要把题目导入到哪个题库,请输入或选择一个题库。")},
      {good, "a-b", "m", QStringLiteral("自己命名的题库名中不能使用字符“-”")},
      {good, "unit 3.test", "m", QStringLiteral("自己命名的题库名中不能使用字符“.”")},
      {good, QStringLiteral("中考真题及扩展"), "m",
       QStringLiteral("自己命名的题库名不能和软件自带的题库名一样，请换个名字")},
      {good, "a/b", "m", QStringLiteral("自己命名的题库名中不能使用字符“/”")},
      {good, "a\\b", "m", QStringLiteral("自己命名的题库名中不能使用字符“\\”")},
      {good, "ok", "  ", QStringLiteral("您还没有指定标记")},
  };
  // Each row makes one field bad and keeps the others valid, so the first message logged must be
  // that field's refusal.
  for (const auto& r : refusals) {
    test::MessageLog log;
    d->teFileName->setText(r.file);
    d->cbBookName->setEditText(r.bookName);
    d->teMark->setText(r.mark);
    pressOk(d);
    EXPECT_EQ(log.texts.value(0), r.message) << r.bookName.toStdString();
  }
  // No refusal may leave a book behind.
  EXPECT_TRUE(QDir(programState().LearnerDir + QStringLiteral("/userbook_choice")).isEmpty());

  // Browsing without a chosen book sets the book name and the mark; the import then refuses the ".".
  d->cbBookName->setEditText({});
  browse(d, good);
  EXPECT_EQ(d->teFileName->text(), good);
  EXPECT_EQ(d->teMark->text(), QStringLiteral("unit 3.test"));
  EXPECT_EQ(d->cbBookName->currentText(), QStringLiteral("unit 3.test"));
  browse(d, QStringLiteral("*.txt"));  // the dialog cancelled
  EXPECT_EQ(d->teFileName->text(), good);

  // Unchecking the mark disables its box; the choices are kept for the next time.
  QTest::mouseClick(d->ckMark, Qt::LeftButton, {}, QPoint(8, 13));
  EXPECT_FALSE(d->teMark->isEnabled());
  d->rbAnswerTogther->setChecked(true);
  QTest::mouseClick(d->ckNoRepeat, Qt::LeftButton, {}, QPoint(8, 13));
  {
    test::MessageLog log;
    d->cbBookName->setEditText(QStringLiteral("第三单元"));
    pressOk(d);
    EXPECT_EQ(log.texts.value(0), QStringLiteral("成功导入3道题目。"));
  }
  // The three choices are written on import as "0", "0" and "False", which the reopened dialog
  // reads back below.
  EXPECT_EQ(ReadUserSetting(QStringLiteral("ImportQtMark")), "0");
  EXPECT_EQ(ReadUserSetting(QStringLiteral("ImportQtNoRepeat")), "0");
  EXPECT_EQ(ReadUserSetting(QStringLiteral("ImportQtAnswerSep")), "False");
  d->btReturn_Click();
  EXPECT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }));

  // Reopened: the settings come back, and picking a book keeps its name when browsing.
  d = openImportDialog(form);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->ckMark->isChecked());
  EXPECT_FALSE(d->teMark->isEnabled());
  EXPECT_FALSE(d->ckNoRepeat->isChecked());
  EXPECT_TRUE(d->rbAnswerTogther->isChecked());
  // The book list holds only the one book imported so far.
  ASSERT_EQ(d->cbBookName->count(), 1);
  EXPECT_EQ(d->cbBookName->itemText(0), QStringLiteral("第三单元"));
  // setCurrentIndex does not emit activated, so the signal is emitted by hand to act as a pick
  // from the list.
  d->cbBookName->setCurrentIndex(0);  // picked from the list
  emit d->cbBookName->activated(0);
  browse(d, sourceFile(QStringLiteral("other.txt"), kGood));
  EXPECT_EQ(d->cbBookName->currentText(), QStringLiteral("第三单元"));
  EXPECT_EQ(d->teMark->text(), QStringLiteral("other"));

  // Help: the format description, here in the program's own read-only window.
  d->btHelp_click();
  auto* viewer = qobject_cast<TextViewerForm*>(QApplication::activeModalWidget());
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->textBox()->isReadOnly());
  EXPECT_TRUE(viewer->textBox()->toPlainText().contains(QStringLiteral("UTF-8 或 GBK 编码都可以")));
  viewer->close();
  d->btReturn_Click();
  form->close();
}

// Follows one library through import, duplicate skipping, format errors, practice and every kind
// of deletion.
TEST_F(ImportWindowTest, ImportPractiseAndDeleteTheWholeCycle) {
  TolvexMainForm* form = start();
  ImportQtForm* d = openImportDialog(form);
  ASSERT_NE(d, nullptr);

  // A good file into a new book: its node appears with its count.
  const QString good = sourceFile(QStringLiteral("good.txt"), kGood);
  browse(d, good);
  d->rbAnswerTogther->setChecked(true);
  {
    test::MessageLog log;
    pressOk(d);
    EXPECT_EQ(log.texts.value(0), QStringLiteral("成功导入3道题目。"));
  }
  // Three questions give three records of fixed size.
  EXPECT_EQ(QFileInfo(book("good")).size(), 3 * kRecordSize);
  QTreeWidgetItem* node = findItem(QStringLiteral("good(3题)"));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->parent()->text(0), QStringLiteral("您自建的题库"));
  EXPECT_TRUE(node->parent()->isExpanded());
  // Once the import ends, the progress bar is hidden again and the controls are enabled.
  EXPECT_FALSE(d->prImport->isVisible());  // the progress shows only while the work runs
  EXPECT_TRUE(d->teFileName->isEnabled());
  // The mark, here the file name, is stored in brackets before each question, and the text is
  // stored in GBK.
  EXPECT_TRUE(readAll(book("good")).contains(toGbk(QStringLiteral("[good]He ____ a student.")).value()));

  // The same file again, repeats skipped: nothing stored, the report offered and shown.
  {
    // The log is built with true wherever the program asks a question, and each such step then
    // expects the path that follows a yes.
    test::MessageLog log(true);
    pressOk(d);
    EXPECT_EQ(log.texts.value(0),
              QStringLiteral("成功导入0道题目，另有3道题目因为重复，没有导入,要看看这些重复题目吗？"));
  }
  // The skipped repeats leave the book at three records.
  EXPECT_EQ(QFileInfo(book("good")).size(), 3 * kRecordSize);
  auto* report = qobject_cast<TextViewerForm*>(QApplication::activeModalWidget());
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->textBox()->toPlainText().contains(QStringLiteral("They ____ here yesterday.")));
  report->close();
  EXPECT_EQ(nodeText(QStringLiteral("good")), QStringLiteral("good(3题)"));

  // A faulty file: the error window marks the question; the book stays byte-identical. Fixed
  // and imported again from the error window, which then closes.
  const QByteArray before = readAll(book("good"));
  const QString faulty = sourceFile(QStringLiteral("faulty.txt"), kFaulty);
  browse(d, faulty);
  // Naming the existing book sends the faulty file into "good", so it is the file that must stay
  // unchanged.
  d->cbBookName->setEditText(QStringLiteral("good"));
  pressOk(d);
  ErrorImportFormatForm* error = d->errorForm();
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(error->windowTitle(), QStringLiteral("Quenmoor"));
  EXPECT_TRUE(waitFor([&] { return error->errorBox()->textCursor().hasSelection(); }));
  EXPECT_TRUE(error->errorBox()->textCursor().selectedText().startsWith(QStringLiteral("2. It ____ raining now.")))
      << error->errorBox()->textCursor().selectedText().toStdString();
  EXPECT_TRUE(error->errorBox()->toPlainText().startsWith(QStringLiteral("在第6行附近:")));
  EXPECT_EQ(readAll(book("good")), before);
  {
    test::MessageLog log;
    // The file still holds the two-choice question, so the import fails again without any message
    // and the error window stays open.
    QTest::mouseClick(error->findChild<QPushButton*>(QStringLiteral("btImport")), Qt::LeftButton);  // not fixed yet
    EXPECT_TRUE(log.texts.isEmpty());
  }
  EXPECT_TRUE(error->isVisible());
  sourceFile(QStringLiteral("faulty.txt"), kFixed);
  {
    test::MessageLog log;
    QTest::mouseClick(error->findChild<QPushButton*>(QStringLiteral("btImport")), Qt::LeftButton);
    EXPECT_EQ(log.texts.value(0), QStringLiteral("成功导入2道题目。"));
  }
  // A successful import from the error window closes it, and the dialog drops its pointer to it.
  EXPECT_TRUE(waitFor([&] { return d->errorForm() == nullptr; }));
  // 3 + 2 = 5 records: the fixed file's two questions are added to the three already there.
  EXPECT_EQ(QFileInfo(book("good")).size(), 5 * kRecordSize);
  EXPECT_EQ(nodeText(QStringLiteral("good")), QStringLiteral("good(5题)"));

  // The answers-apart layout.
  d->rbAnswerSep->setChecked(true);
  // An empty name makes Browse name the new book after the file, "apart".
  d->cbBookName->setEditText({});
  browse(d, sourceFile(QStringLiteral("apart.txt"), kApart));
  {
    test::MessageLog log;
    pressOk(d);
    EXPECT_EQ(log.texts.value(0), QStringLiteral("成功导入2道题目。"));
  }
  EXPECT_EQ(nodeText(QStringLiteral("apart")), QStringLiteral("apart(2题)"));

  // UTF-8 with Chinese explanations; then a character GBK lacks, refused with its line.
  d->rbAnswerTogther->setChecked(true);
  // UTF-8 with LF line endings and an explanation line after the answer.
  browse(d, sourceFile(QStringLiteral("utf8.txt"),
                       QStringLiteral("1. I have ____ finished.\nA. already B. yet C. still D. ever\n#A\n"
                                      "already 用于肯定句；yet 多用于否定句。\n")
                           .toUtf8()));
  {
    test::MessageLog log;
    pressOk(d);
    EXPECT_EQ(log.texts.value(0), QStringLiteral("成功导入1道题目。"));
  }
  // The stored explanation has the full-width semicolon and full stop as ASCII ";" and "."
  EXPECT_TRUE(readAll(book("utf8")).contains(toGbk(QStringLiteral("already 用于肯定句;yet 多用于否定句.")).value()));
  const QByteArray utf8Book = readAll(book("utf8"));
  browse(d,
         sourceFile(QStringLiteral("utf8.txt"), QStringLiteral("1. Smile ____.\nA. 😀 B. b C. c D. d\n#A\n").toUtf8()));
  pressOk(d);
  error = d->errorForm();
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->errorBox()->toPlainText().startsWith(QStringLiteral("在第2行:")));
  EXPECT_TRUE(error->errorBox()->toPlainText().contains(QStringLiteral("“😀”（U+1F600）")));
  QTest::mouseClick(error->findChild<QPushButton*>(QStringLiteral("btReturn")), Qt::LeftButton);
  EXPECT_TRUE(waitFor([&] { return d->errorForm() == nullptr; }));
  // A refused import leaves the book byte for byte as before.
  EXPECT_EQ(readAll(book("utf8")), utf8Book);
  d->btReturn_Click();
  EXPECT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }));

  // Practise the imported book: its counts are refreshed when the practice window closes.
  const QString progress = programState().LearnerDir + QStringLiteral("/good.imp.qtag");
  const QString ownBook = programState().LearnerDir + QStringLiteral("/userbook_choice/good-mine.usd");
  // A book made from the library: indices 1, 3 and 4 into "good".
  practice::writeIntArrayFile(ownBook, {1, 3, 4});  // a book made from the library, as extracting reports it
  form->AddNewBook(QStringLiteral("DigestChoice"), ownBook, 0);
  EXPECT_EQ(nodeText(QStringLiteral("good-mine")), QStringLiteral("good-mine(3题)"));
  ChoiceQtForm* practice = practise(form, QStringLiteral("good"));
  ASSERT_NE(practice, nullptr);
  EXPECT_EQ(form->CurQtLibFile, book("good"));
  EXPECT_EQ(practice->session().nPageQtNum(), 5);
  pressInPage(practice, QStringLiteral("radio1-A"));
  pressInPage(practice, QStringLiteral("radio2-A"));
  // Waits until the page event for the second question has reached the session.
  ASSERT_TRUE(waitFor([&] { return practice->session().anPageChoice[1] == 1; }));
  // Handles the result board that submitting opens.
  whenDialog<BoardForm>([](BoardForm* b) { b->btReturn_Click(); });
  practice->lbSubmit_Click();
  closePractice(practice);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(label(form, "lbDoneNum"), QStringLiteral("做过 2 题"));
  EXPECT_EQ(practice::readIntArrayFile(progress).size(), 5u);

  // Two questions marked for deletion: the library, its progress and its book lose them.
  practice = practise(form, QStringLiteral("good"));
  ASSERT_NE(practice, nullptr);
  {
    test::MessageLog log(true);
    pressInPage(practice, QStringLiteral("Delete0"));
    pressInPage(practice, QStringLiteral("Delete3"));
    ASSERT_TRUE(waitFor([&] { return practice->session().abDeleted[0] && practice->session().abDeleted[3]; }));
    closePractice(practice);
  }
  EXPECT_EQ(QFileInfo(book("good")).size(), 3 * kRecordSize);
  EXPECT_EQ(practice::readIntArrayFile(progress).size(), 3u);
  // Indices after a deleted one shift down: 1 has one deleted question (0) before it and becomes
  // 0; 3 is deleted; 4 has two (0 and 3) before it and becomes 2.
  EXPECT_EQ(practice::readIntArrayFile(ownBook), (std::vector<int32_t>{0, 2}));  // 1 -> 0, 4 -> 2
  EXPECT_EQ(nodeText(QStringLiteral("good")), QStringLiteral("good(3题)"));
  EXPECT_EQ(nodeText(QStringLiteral("good-mine")), QStringLiteral("good-mine(2题)"));
  EXPECT_EQ(label(form, "lbTotalNum"), QStringLiteral("共 3 题"));

  // Every question marked: the library goes with its progress, its books and its node.
  practice = practise(form, QStringLiteral("good"));
  ASSERT_NE(practice, nullptr);
  {
    test::MessageLog log(true);
    for (int n = 0; n < 3; ++n) pressInPage(practice, QStringLiteral("Delete%1").arg(n));
    ASSERT_TRUE(waitFor([&] { return practice->session().abDeleted[2]; }));
    closePractice(practice);
  }
  EXPECT_FALSE(QFileInfo::exists(book("good")));
  EXPECT_FALSE(QFileInfo::exists(progress));
  EXPECT_FALSE(QFileInfo::exists(ownBook));
  EXPECT_EQ(findItem(QStringLiteral("good(")), nullptr);
  EXPECT_EQ(findItem(QStringLiteral("good-mine(")), nullptr);
  EXPECT_TRUE(form->CurQtLibFile.isEmpty());

  // A book deleted from the catalogue.
  click(findItem(QStringLiteral("apart(")));
  EXPECT_EQ(form->CurQtLibFile, book("apart"));
  {
    test::MessageLog log(true);
    form->btDeleteBook_Click();
    EXPECT_EQ(log.texts.value(0), QStringLiteral("真的要删除题库“apart(2题)”吗？从该题库摘录的题库，也会一起被删除。"));
  }
  EXPECT_FALSE(QFileInfo::exists(book("apart")));
  EXPECT_EQ(findItem(QStringLiteral("apart(")), nullptr);
  // Only the chosen library goes; the other imported books stay.
  EXPECT_TRUE(QFileInfo::exists(book("utf8")));
  form->close();
}

// Imports 10000 questions while a 1 ms timer checks how the dialog behaves during the import.
TEST_F(ImportWindowTest, ALongImportShowsProgressAndKeepsTheWindowResponsive) {
  TolvexMainForm* form = start();
  ImportQtForm* d = openImportDialog(form);
  ASSERT_NE(d, nullptr);
  QString text;
  for (int i = 1; i <= 10000; ++i)
    text +=
        QStringLiteral("%1. Question %1 asks what he ___ yesterday.\nA. went B. goes C. %1 D. going\n#A\n过去时。\n")
            .arg(i);
  browse(d, sourceFile(QStringLiteral("long.txt"), text.toUtf8()));
  d->rbAnswerTogther->setChecked(true);

  // While the work runs the window keeps handling events: it shows its progress, refuses a
  // second start and refuses to close.
  int ticks = 0;
  bool progressShown = false, controlsLocked = false, stayedOpen = false;
  QTimer probe;
  // Acts only while the dialog reports it is busy, so ticks counts the checks made during the
  // import; each tick tries to close the dialog and to start a second import.
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (!d->busy()) return;
    ++ticks;
    progressShown = progressShown || d->prImport->isVisible();
    controlsLocked = controlsLocked || !d->teFileName->isEnabled();
    d->close();
    stayedOpen = d->isVisible();
    EXPECT_EQ(d->ImportQt(false), 0);  // a second start does nothing
  });
  probe.start(1);
  {
    test::MessageLog log;
    pressOk(d);
    EXPECT_EQ(log.texts.value(0), QStringLiteral("成功导入10000道题目。"));
    // A single message proves that neither the close attempts nor the second starts produced a
    // message of their own.
    EXPECT_EQ(log.texts.size(), 1);
  }
  probe.stop();
  EXPECT_GT(ticks, 0);
  EXPECT_TRUE(progressShown);
  EXPECT_TRUE(controlsLocked);
  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(d->prImport->isVisible());
  // 10000 records, so no question was lost or stored twice by the repeated start attempts.
  EXPECT_EQ(QFileInfo(book("long")).size(), 10000 * kRecordSize);
  EXPECT_EQ(nodeText(QStringLiteral("long")), QStringLiteral("long(10000题)"));
  d->btReturn_Click();
  form->close();
}

}  // namespace
}  // namespace pellacor
