/*
 * Runs the question search dialog. The constructor builds the check boxes from kBoxes, sets their
 * states from the user settings and fills the book list. btOk_click checks the input, saves the
 * settings, builds the term list and searches the chosen library, driving the progress bar as it
 * goes. When some terms found nothing, it shows NotFoundWordsForm first, and openPractice then
 * opens a ChoiceQtForm on the questions found and hides the main window. A command-line dialog
 * deletes itself once the practice window is up. Otherwise timerShow brings it back when that
 * window is destroyed.
 */
#include "wordtools/search_qt_form.h"

#include <QApplication>
#include <QDir>
#include <QEvent>

#include "catalogue/product_forms.h"
#include "forms/choice_qt_form.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/messages.h"
#include "wordtools/search_rules.h"

namespace pellacor {

using namespace wordtools;

namespace {

// One search option: the check box's object name, its user-setting key, the fallback passed to
// settingFlag, and its caption. The order of kBoxes is the top-to-bottom order on the dialog and
// the order the settings are saved in.
struct Box {
  const char* tag;
  const char* setting;
  bool byDefault;
  const char* caption;
};
const Box kBoxes[] = {{"ckSearchProblem", "SearchProblem", true, "找题干包含这些词的题"},
                      {"ckSearchChoice", "SearchChoice", true, "找选项包含这些词的题"},
                      {"ckOnlyAnswer", "SearchOnlyAnswer", false, "只找答案选项包含这些词的题"},
                      {"ckSearchComment", "SearchComment", false, "找解析包含这些词的题"},
                      {"ckSearchVary", "SearchVary", true, "查找单词的变化形式"}};

// Library paths from the book list may be relative to the installation folder; absolute ones are
// used as they are.
QString installPath(const QString& file) {
  return QDir::isAbsolutePath(file) ? file : joinPath(programState().InstallDir, file);
}

}  // namespace

// ---- NotFoundWordsForm

NotFoundWordsForm::NotFoundWordsForm(QWidget* parent)
    : SkinDialog(QStringLiteral("NotFoundWordsForm"), QSize(380, 400), parent) {
  lbSubTitle = addLabel(QStringLiteral("lbSubTitle"), QString(), QRect(20, 38, 340, 48));
  teWords = new QPlainTextEdit(this);
  teWords->setObjectName(QStringLiteral("teWords"));
  teWords->setAccessibleName(QStringLiteral("没有找到题目的单词"));
  teWords->setAccessibleDescription(QStringLiteral("teWords"));
  teWords->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
  teWords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  teWords->setReadOnly(true);
  teWords->setGeometry(20, 92, 340, 250);
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(140, 354, 100, 32));
  finishSetup();
}

// Title example: 5 terms with 2 not found gives "找到3个单词对应的题目。有以下2个单词没有找到对应的题目。".
int NotFoundWordsForm::Init(int nFoundWordNum, int nNoFoundWordNum, const QString& filename) {
  const QString title = QStringLiteral("找到") + QString::number(nFoundWordNum) +
                        QStringLiteral("个单词对应的题目。有以下") + QString::number(nNoFoundWordNum) +
                        QStringLiteral("个单词没有找到对应的题目。");
  lbSubTitle->setText(title);
  lbSubTitle->setAccessibleName(title);
  const auto words = readNotFoundWords(filename);
  // The title is already set when the file cannot be read; the caller discards the window on -1.
  if (!words) return -1;
  teWords->setPlainText(*words);
  return 1;
}

// ---- SearchQtForm

SearchQtForm::SearchQtForm(QWidget* parent, bool fromCommandLine)
    : SkinDialog(QStringLiteral("SearchQtForm"), QSize(560, 560), parent), fromCommandLine_(fromCommandLine) {
  // Closing frees the dialog, so other code holds it only through guarded pointers.
  setAttribute(Qt::WA_DeleteOnClose);
  addLabel(QStringLiteral("lbHeading"), QStringLiteral("查找包含若干指定单词或词组的题目"), QRect(20, 36, 520, 26))
      ->setStyleSheet(QStringLiteral("font-weight:bold; font-size:15px;"));
  addLabel(
      QStringLiteral("lbHint"),
      QStringLiteral(
          "    "
          "请输入要查找的单词或词组。也可以输入中文。可以输入多个，每个一行。对于词组，只会查找第一个单词的变化形式。"
          "软件一次最多只能为200个词或词组找题。"),
      QRect(20, 64, 520, 60));
  teSearch = new QPlainTextEdit(this);
  teSearch->setObjectName(QStringLiteral("teSearch"));
  teSearch->setAccessibleName(QStringLiteral("要查找的单词或词组"));
  teSearch->setAccessibleDescription(QStringLiteral("teSearch"));
  teSearch->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
  teSearch->setTabChangesFocus(true);
  teSearch->setGeometry(20, 128, 520, 190);
  // Each check box sits 28 px below the last; after the five boxes y is 466, so the book row is at
  // 470 and the progress row at 506.
  int y = 326;
  for (const Box& b : kBoxes) {
    addCheckbox(QString::fromLatin1(b.tag), QString::fromUtf8(b.caption), QRect(20, y, 400, 24));
    y += 28;
  }
  addLabel(QStringLiteral("lbBooks"), QStringLiteral("在此题库中查找："), QRect(20, y + 4, 130, 26));
  cbBooks = new QComboBox(this);
  cbBooks->setObjectName(QStringLiteral("cbBooks"));
  cbBooks->setAccessibleName(QStringLiteral("在此题库中查找："));
  cbBooks->setAccessibleDescription(QStringLiteral("cbBooks"));
  cbBooks->setGeometry(150, y + 4, 390, 28);
  lbSearch = addLabel(QStringLiteral("lbSearch"), QStringLiteral("正在查找......"), QRect(20, y + 40, 110, 22));
  prSearch = new QProgressBar(this);
  prSearch->setObjectName(QStringLiteral("prSearch"));
  prSearch->setAccessibleName(QStringLiteral("查找进度"));
  prSearch->setAccessibleDescription(QStringLiteral("prSearch"));
  prSearch->setGeometry(130, y + 42, 410, 18);
  lbSearch->hide();
  prSearch->hide();
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(120, 510, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(230, 510, 100, 32));
  addButton(QStringLiteral("btHelp"), QStringLiteral("帮  助"), QRect(340, 510, 100, 32));
  finishSetup();

  // The fallback b.byDefault is passed to settingFlag along with each box's stored setting.
  checks_.InitInterface(QStringLiteral("SearchQtForm"));
  checks_.AddCheckboxes(this);
  for (const Box& b : kBoxes)
    checks_.SelectButton(QString::fromLatin1(b.tag),
                         settingFlag(ReadUserSetting(QString::fromLatin1(b.setting)), b.byDefault));
  // The two choice areas exclude each other, whatever the settings held.
  if (checked(QStringLiteral("ckSearchChoice")) && checked(QStringLiteral("ckOnlyAnswer")))
    checks_.SelectButton(QStringLiteral("ckOnlyAnswer"), false);
  fillBooks();

  // Single-shot re-show, started when the practice window opened from this dialog is destroyed;
  // the 200 ms delay lets that window go first.
  timerShow.setInterval(200);
  timerShow.setSingleShot(true);
  connect(&timerShow, &QTimer::timeout, this, [this] {
    timerShow.stop();
    showModal();
  });
  teSearch->setFocus();
}

ChoiceQtForm* SearchQtForm::practiceWindow() const { return practice_.data(); }

void SearchQtForm::addCheckbox(const QString& tag, const QString& caption, QRect place) {
  auto* img = new SkinImage(this, QStringLiteral("ImgCheckbox"), tag, caption);
  img->setGeometry(place.left(), place.top() + 2, 20, 20);
  auto* label = addLabel(QStringLiteral("lbCheckbox-") + tag, caption,
                         QRect(place.left() + 24, place.top(), place.width() - 24, place.height()));
  label->setCursor(Qt::PointingHandCursor);
  label->installEventFilter(this);
  connect(img, &SkinImage::pressed, this, [this, tag] { toggle(tag); });
}

bool SearchQtForm::eventFilter(QObject* watched, QEvent* event) {
  // "lbCheckbox-" is 11 characters, so mid(11) turns "lbCheckbox-ckOnlyAnswer" back into the tag
  // "ckOnlyAnswer". Returning true consumes the press so the label does nothing else with it.
  if (event->type() == QEvent::MouseButtonPress && watched->objectName().startsWith(QLatin1String("lbCheckbox-"))) {
    toggle(watched->objectName().mid(11));
    return true;
  }
  return SkinDialog::eventFilter(watched, event);
}

void SearchQtForm::toggle(const QString& tag) {
  // After any change to either choice box, the other is turned off, so at most one of them is ever
  // checked.
  if (!checks_.ChangeSelection(tag)) return;
  if (tag == QLatin1String("ckSearchChoice")) checks_.SelectButton(QStringLiteral("ckOnlyAnswer"), false);
  if (tag == QLatin1String("ckOnlyAnswer")) checks_.SelectButton(QStringLiteral("ckSearchChoice"), false);
}

QWidget* SearchQtForm::mainWindow() const {
  // The form that opened the dialog comes first; the program's main window is the fallback, and
  // the result is null if both are gone.
  if (auto* w = qobject_cast<QWidget*>(calling_.data())) return w;
  return qobject_cast<QWidget*>(programState().MainWindow.data());
}

void SearchQtForm::fillBooks() {
  const QVector<SearchBook> books = searchBooks(programState());
  for (const SearchBook& b : books) {
    cbBooks->addItem(b.text);
    bookFiles_ << b.dataFile;
  }
  QString cur;
  // Only a TolvexMainForm supplies its current library; with any other main window, cur stays
  // empty.
  if (auto* main = qobject_cast<TolvexMainForm*>(programState().MainWindow.data())) cur = main->CurQtLibFile;
  cbBooks->setCurrentIndex(
      initialBook(books, cur, fromCommandLine_, ReadUserSetting(QStringLiteral("DefaultSearchBook"))));
}

void SearchQtForm::showModal() {
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

void SearchQtForm::endProgress() {
  QApplication::restoreOverrideCursor();
  prSearch->reset();
  prSearch->hide();
  lbSearch->hide();
}

void SearchQtForm::btOk_click() {
  const QString text = teSearch->toPlainText().trimmed();
  if (text.isEmpty()) {
    showMessage(QStringLiteral("您还没有输入要查的单词"), MessageKind::Information, this);
    return;
  }
  // The phrase reminder appears only while the setting allows it; answering no stores "0", which
  // stops it from appearing again.
  if (looksLikePhrase(text) && settingFlag(ReadUserSetting(QStringLiteral("SearchPhraseHint")), true) &&
      !showMessage(QStringLiteral("查词组时只会查找第一个单词的变化形式。下次查词组还要提醒您这一点吗？"),
                   MessageKind::Question, this)) {
    SaveUserSetting(QStringLiteral("SearchPhraseHint"), QStringLiteral("0"));
  }
  // The four boxes add bits 1, 2, 4 and 8 (problem, choice, answer, comment). Problem plus choice
  // gives 3, and problem, answer and comment give 13. Zero happens only when all four are off.
  const int flags = searchFlags(checked(QStringLiteral("ckSearchProblem")), checked(QStringLiteral("ckSearchChoice")),
                                checked(QStringLiteral("ckOnlyAnswer")), checked(QStringLiteral("ckSearchComment")));
  if (flags == 0) {
    showMessage(QStringLiteral("在题干中查和在所有选项中查，或只在答案选项中查，至少要选一个。"),
                MessageKind::Information, this);
    return;
  }
  // Settings are saved before the search runs, so they are kept even when the search then fails or
  // finds nothing.
  for (const Box& b : kBoxes)
    SaveUserSetting(QString::fromLatin1(b.setting),
                    checked(QString::fromLatin1(b.tag)) ? QStringLiteral("1") : QStringLiteral("0"));
  SaveUserSetting(QStringLiteral("DefaultSearchBook"), cbBooks->currentText());

  const QStringList terms = splitTerms(text);
  // When there are more than kTermLimit terms, answering no leaves the dialog open and unchanged.
  if (terms.size() > kTermLimit && !showMessage(tooManyTermsQuestion(terms), MessageKind::Question, this)) return;
  const QString installDir = programState().InstallDir;
  const QByteArray list = buildTermList(terms, checked(QStringLiteral("ckSearchVary")),
                                        joinPath(installDir, QStringLiteral("word_varys.idx")));

  QApplication::setOverrideCursor(Qt::WaitCursor);
  lbSearch->show();
  prSearch->show();
  // bookFiles_ runs parallel to the combo items; value() yields an empty path if nothing is
  // selected.
  curQtLibFile_ = bookFiles_.value(cbBooks->currentIndex());
  const QString tmpDir = tempFolder(programState());
  QDir().mkpath(tmpDir);
  const QString notFoundFile = joinPath(tmpDir, QStringLiteral("tmpnotfound.txt"));
  // The callbacks are captureless lambdas that get the progress bar back through the context
  // pointer.
  vcProgress progress{[](void* ctx, int lo, int hi) { static_cast<QProgressBar*>(ctx)->setRange(lo, hi); },
                      [](void* ctx, int pos) { static_cast<QProgressBar*>(ctx)->setValue(pos); }, prSearch};
  const SearchResult found = searchLibrary(installPath(curQtLibFile_), list, flags, notFoundFile, &progress);
  if (!found.opened) {
    endProgress();
    showMessage(QStringLiteral("题库文件打开错误"), MessageKind::Warning, this);
    return;
  }
  if (found.questions.isEmpty()) {
    endProgress();
    showMessage(QStringLiteral("没有找到您需要的题目"), MessageKind::Information, this);
    return;
  }
  endProgress();
  // The dialog is hidden before either the not-found window or the practice window appears.
  hide();  // the command-line session unloads the dialog once the practice window is up

  if (found.notFound > 0) {
    auto* notFound = new NotFoundWordsForm(this);
    notFound->setAttribute(Qt::WA_DeleteOnClose);
    // Found terms are all terms minus those not found; for example, 3 terms with 1 not found gives
    // 2.
    if (notFound->Init(static_cast<int>(terms.size()) - found.notFound, found.notFound, notFoundFile) == 1) {
      // terms and found are captured by value, because this handler runs later, after the
      // not-found window is answered or closed.
      connect(notFound, &QDialog::finished, this, [this, terms, found] { openPractice(terms, found.questions); });
      notFound->setWindowModality(Qt::ApplicationModal);
      notFound->show();
      return;
    }
    // When the list cannot be read, the window is dropped and the practice window opens at once.
    notFound->deleteLater();
  }
  openPractice(terms, found.questions);
}

void SearchQtForm::openPractice(const QStringList& terms, const QList<int>& questions) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ProgramState& state = programState();
  // A command-line search leaves LaunchOrigin as it was.
  if (!fromCommandLine_) state.LaunchOrigin = kFromSearchDialog;
  QWidget* main = mainWindow();
  auto* form = new ChoiceQtForm;
  practice_ = form;
  form->SetCallingForm(main);
  form->setContentCaption(practiceCaption(terms));
  form->LoadChoiceQuizPreselected(curQtLibFile_, static_cast<int>(questions.size()), questions, false);
  if (settingFlag(ReadUserSetting(QStringLiteral("ChoiceQtShowDegree")), true)) form->ShowDegree(true);
  // ShowSwitch is called by name through the meta-object system, so the main window must declare
  // it invokable; otherwise the call does nothing.
  if (main) QMetaObject::invokeMethod(main, "ShowSwitch", Q_ARG(bool, true));
  form->show();
  if (main) main->hide();
  QApplication::restoreOverrideCursor();
  if (fromCommandLine_) {
    // A command-line dialog is not brought back; its session now lives in the practice window.
    deleteLater();
  } else {
    // The dialog comes back, as it was, once the practice window has gone.
    connect(form, &QObject::destroyed, this, [this] { timerShow.start(); });
  }
  // Emitted on both paths, after the practice window is shown.
  emit practiceOpened();
}

void SearchQtForm::btCancel_click() {
  // The timer is stopped so a pending re-show cannot fire on a dialog that is being deleted.
  timerShow.stop();
  QDialog::reject();
  deleteLater();
  if (fromCommandLine_) {
    // For a command-line session, closing the main window ends the program.
    if (QWidget* main = mainWindow()) main->close();
  }
}

void SearchQtForm::btHelp_click() {
  // Product mode 6 has its own help file; every other mode shares one.
  openHelp(programState().ProductMode == 6 ? QStringLiteral("plovik9.chm::htmlsrc/ovrelle_qtsearch.htm")
                                           : QStringLiteral("ovrelle.chm::htmlsrc/ovrelle_qtsearch.htm"));
}

}  // namespace pellacor
