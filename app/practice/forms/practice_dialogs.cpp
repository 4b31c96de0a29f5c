/*
 * Defines the practice dialogs in one place: the result board, the degree and status filters, the
 * batch degree preset, the note and question editors, the digest and export dialogs, the question
 * selection dialog and the find box. Each dialog builds its fixed layout in its constructor and
 * ends with finishSetup(). Work is done by invoking named methods on the calling window set
 * through SetCallingForm, reading their int results where they return one. Several handlers
 * accept() first and then make the call through a QPointer copy, so a caller that has been
 * destroyed is skipped.
 */
#include "forms/practice_dialogs.h"
#include "shell/controls.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QWebEngineFindTextResult>

#include "books.h"
#include "corvalis_engine.h"
#include "forms/choice_qt_form.h"
#include "shell/html_view.h"
#include "shell/messages.h"
#include "program/program_state.h"
#include "program/settings.h"

namespace pellacor {

using namespace practice;

namespace {

// Product mode 6 uses its own help file; all other modes share one.
QString helpChm() {
  return programState().ProductMode == 6 ? QStringLiteral("plovik9.chm") : QStringLiteral("ovrelle.chm");
}

// The entries are "0" to "9" in order, so a degree list's index equals the degree it shows.
QStringList digits() {
  QStringList d;
  for (int i = 0; i <= 9; ++i) d << QString::number(i);
  return d;
}

}  // namespace

// The heading spans the width less 20 pixels on each side. For example, a 420-wide dialog gets a
// 380-wide heading at y 36.
PracticeDialog::PracticeDialog(const QString& name, const QString& heading, QSize size, QWidget* parent)
    : SkinDialog(name, size, parent) {
  QLabel* h = addLabel(QStringLiteral("lbHeading"), heading, QRect(20, 36, size.width() - 40, 26));
  h->setStyleSheet(QStringLiteral("font-weight:bold; font-size:15px;"));
}

// The combo gets the dialog as parent, its name as object name and accessible description, and the
// given label as accessible name.
QComboBox* PracticeDialog::addCombo(const QString& name, const QString& accessible, const QStringList& items, QRect place) {
  auto* c = new QComboBox(this);
  c->setObjectName(name);
  c->setAccessibleName(accessible);
  c->setAccessibleDescription(name);
  c->addItems(items);
  c->setGeometry(place);
  return c;
}

QRadioButton* PracticeDialog::addOption(const QString& tag, const QString& caption, QRect place) {
  return placeControl(new QRadioButton(caption, this), tag, caption, place);
}

// The check box follows the same naming as addCombo: the tag is the object name and description,
// and the caption is the accessible name.
QCheckBox* PracticeDialog::addCheck(const QString& tag, const QString& caption, QRect place) {
  auto* c = new QCheckBox(caption, this);
  c->setObjectName(tag);
  c->setAccessibleName(caption);
  c->setAccessibleDescription(tag);
  c->setGeometry(place);
  return c;
}

// ---- BoardForm

BoardForm::BoardForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("BoardForm"), QStringLiteral("Korvane英语"), QSize(420, 300), parent) {
  // Red message line, filled by setMessage.
  lbMsg = addLabel(QStringLiteral("lbMsg"), QString(), QRect(20, 70, 380, 26));
  lbMsg->setStyleSheet(QStringLiteral("color:red; font-size:15px;"));
  // The score is shown as a large number on a blue square. The picture label beside it holds an
  // image or, failing that, a short text.
  lbScore = addLabel(QStringLiteral("lbScore"), QString(), QRect(20, 104, 150, 90));
  lbScore->setAlignment(Qt::AlignCenter);
  lbScore->setStyleSheet(QStringLiteral("color:white; background:#1f4e9c; font-size:48px; font-weight:bold;"));
  picture = addLabel(QStringLiteral("picture"), QString(), QRect(190, 104, 210, 90));
  picture->setAlignment(Qt::AlignCenter);
  lbDigest = addLabel(QStringLiteral("lbDigest"), QStringLiteral("    提示：您可以将本次做错的题目摘录下来，以便以后复习！"),
                      QRect(20, 200, 380, 40));
  addButton(QStringLiteral("btDigest"), QStringLiteral("摘录错题"), QRect(90, 250, 110, 32));
  addButton(QStringLiteral("btReturn"), QStringLiteral("返  回"), QRect(220, 250, 110, 32));
  finishSetup();
}

// The text doubles as the label's accessible name.
void BoardForm::setMessage(const QString& text) {
  lbMsg->setText(text);
  lbMsg->setAccessibleName(text);
}

// The two flags act apart. digestHint off hides both the hint and the button, while offerDigest
// off hides only the button.
void BoardForm::showScore(const practice::ScoreBoard& board) {
  setMessage(board.message);
  SetScore(board.score);
  if (!board.digestHint) NoDigestWrong();
  if (!board.offerDigest)
    if (SkinImage* b = buttons_.GetButton(QStringLiteral("btDigest"))) b->hide();
}

void BoardForm::SetScore(int nScore) {
  // The number is also the accessible name of the score label.
  lbScore->setText(QString::number(nScore));
  lbScore->setAccessibleName(lbScore->text());
  struct Pic {
    const char* name;
    const char* text;
  };
  // In the order of practice::BoardPicture.
  const Pic pics[] = {{"img100", "满分！太棒了！"}, {"imgHappyDog", "很好！"}, {"imgWhyDog", "还可以更好"}, {"imgdog", "要加油啊"}};
  // boardPicture maps the score to an index into pics, which picks both the image name and its
  // fallback text.
  const int i = static_cast<int>(practice::boardPicture(nScore));
  picture_ = QString::fromLatin1(pics[i].name);
  // The image is looked for first in the board's own skin folder, then in the shared one.
  const QString file = findPicture(joinPath(programState().SkinDir, QStringLiteral("BoardForm")),
                                   joinPath(programState().SkinDir, QStringLiteral("common")), picture_);
  // A found image is scaled to the label's size, keeping its proportions. With none found, the
  // text is shown instead. Either way the text becomes the accessible name and the image name the
  // description.
  if (file != kNoPicture) picture->setPixmap(QPixmap(file).scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else picture->setText(QString::fromUtf8(pics[i].text));
  picture->setAccessibleName(QString::fromUtf8(pics[i].text));
  picture->setAccessibleDescription(picture_);
}

void BoardForm::NoDigestWrong() {
  lbDigest->hide();
  if (SkinImage* b = buttons_.GetButton(QStringLiteral("btDigest"))) b->hide();
}

// True only while the digest button exists and is not hidden; showScore and NoDigestWrong are what
// hide it.
bool BoardForm::digestOffered() const {
  SkinImage* b = buttons_.GetButton(QStringLiteral("btDigest"));
  return b && !b->isHidden();
}

void BoardForm::btDigest_click() {
  // The board closes before the digest runs, so both notices are parented to the window beneath
  // it. A negative count is a failure; zero or more shows the same explanation.
  accept();
  int count = 0;
  if (calling_) QMetaObject::invokeMethod(calling_, "BatDigestWrong", Q_RETURN_ARG(int, count));
  if (count < 0) {
    showMessage(QStringLiteral("摘录失败"), MessageKind::Warning, parentWidget());
    return;
  }
  showMessage(QStringLiteral("错题已经被摘录到“错题本”，您在“习题目录”中的“您摘录的题库”中可以看到。\r\n\r\n"
                             "请注意：已经被摘录过的错题，就不会被再次摘录。\r\n\r\n"
                             "您还可以在做题界面点击“批量摘录”，将当前显示的全部题目摘录到您自己取名的题库中。\r\n\r\n"
                             "将“筛选题目”和“批量摘录”结合使用，就能将重点题目摘录下来，以便以后集中复习。"),
              MessageKind::Information, parentWidget());
}

void BoardForm::keyPressEvent(QKeyEvent* e) {
  // Return, Enter and Escape all accept, so closing by Escape counts the same as closing normally.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) accept();
  else PracticeDialog::keyPressEvent(e);
}

// ---- DegreeForm

DegreeForm::DegreeForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("DegreeForm"), QStringLiteral("按标记值筛选题目"), QSize(380, 200), parent) {
  addLabel(QStringLiteral("lbRange"), QStringLiteral("标记值范围"), QRect(30, 80, 90, 26));
  lsDegreeMin = addCombo(QStringLiteral("lsDegreeMin"), QStringLiteral("最小标记值"), digits(), QRect(120, 80, 70, 26));
  addLabel(QStringLiteral("lbTo"), QStringLiteral("到"), QRect(200, 80, 30, 26));
  lsDegreeMax = addCombo(QStringLiteral("lsDegreeMax"), QStringLiteral("最大标记值"), digits(), QRect(230, 80, 70, 26));
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(80, 140, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(200, 140, 100, 32));
  finishSetup();
}

// Out-of-range values are clamped; for example, 15 shows as 9.
void DegreeForm::setRange(int min, int max) {
  lsDegreeMin->setCurrentIndex(qBound(0, min, 9));
  lsDegreeMax->setCurrentIndex(qBound(0, max, 9));
}

// The list indexes are the degrees. A count of zero or less, also when no calling window is set,
// keeps the dialog open with a notice. Otherwise the dialog closes and the caller's QtSelected is
// invoked.
void DegreeForm::btOk_click() {
  int count = 0;
  if (calling_)
    QMetaObject::invokeMethod(calling_, "SelectQtByDegree", Q_RETURN_ARG(int, count), Q_ARG(int, lsDegreeMin->currentIndex()),
                              Q_ARG(int, lsDegreeMax->currentIndex()));
  if (count <= 0) {
    showMessage(QStringLiteral("该标记值范围内没有题目"), MessageKind::Information, this);
    return;
  }
  accept();
  QMetaObject::invokeMethod(calling_, "QtSelected");
}

// ---- QtFilterForm

QtFilterForm::QtFilterForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("QtFilterForm"), QStringLiteral("筛选题目"), QSize(460, 360), parent) {
  addLabel(QStringLiteral("lbNote"), QStringLiteral("请注意：交卷后的筛选只在当前显示的题目中进行，而且筛选后就没法回到筛选前的状态了"),
           QRect(20, 64, 420, 40));
  // rbByDone and rbByDegree share the dialog as parent, so checking one clears the other.
  rbByDone = addOption(QStringLiteral("rbByDone"), QStringLiteral("按完成情况筛选"), QRect(20, 110, 300, 24));
  ckWrong = addCheck(QStringLiteral("ckWrong"), QStringLiteral("挑出本次做错的"), QRect(50, 138, 300, 24));
  ckUndone = addCheck(QStringLiteral("ckUndone"), QStringLiteral("挑出本次没做的"), QRect(50, 164, 300, 24));
  addLabel(QStringLiteral("lbNoneNote"), QStringLiteral("上面两项都不选，则等于是只挑出做对的题"), QRect(50, 190, 380, 22));
  rbByDegree = addOption(QStringLiteral("rbByDegree"), QStringLiteral("按标记值筛选"), QRect(20, 220, 300, 24));
  lsDegreeMin = addCombo(QStringLiteral("lsDegreeMin"), QStringLiteral("最小标记值"), digits(), QRect(50, 250, 70, 26));
  addLabel(QStringLiteral("lbTo"), QStringLiteral("到"), QRect(130, 250, 30, 26));
  lsDegreeMax = addCombo(QStringLiteral("lsDegreeMax"), QStringLiteral("最大标记值"), digits(), QRect(160, 250, 70, 26));
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(60, 305, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(180, 305, 100, 32));
  addButton(QStringLiteral("btHelp"), QStringLiteral("帮  助"), QRect(300, 305, 100, 32));
  finishSetup();
  // Filtering by status for the wrong questions is the starting choice.
  rbByDone->setChecked(true);
  ckWrong->setChecked(true);
  // Enables the degree lists only while filtering by degree. It runs once here as well, so the
  // lists start disabled.
  auto byDegree = [this] {
    lsDegreeMin->setEnabled(rbByDegree->isChecked());
    lsDegreeMax->setEnabled(rbByDegree->isChecked());
  };
  connect(rbByDegree, &QRadioButton::toggled, this, byDegree);
  byDegree();
}

void QtFilterForm::setRange(int min, int max) {
  lsDegreeMin->setCurrentIndex(qBound(0, min, 9));
  lsDegreeMax->setCurrentIndex(qBound(0, max, 9));
}

// The dialog closes before the call, and the returned kept count decides the notice: zero shows
// noFilterResultMessage on the parent. With no calling window it only closes.
void QtFilterForm::btOk_click() {
  int kept = 0;
  QPointer<QObject> target = calling_;
  accept();
  if (!target) return;
  // By degree, the range goes to RemoveQtByDegree. Otherwise deleteMode turns the two checks into
  // the mode passed to RemoveQtByStatus.
  if (rbByDegree->isChecked())
    QMetaObject::invokeMethod(target, "RemoveQtByDegree", Q_RETURN_ARG(int, kept), Q_ARG(int, lsDegreeMin->currentIndex()),
                              Q_ARG(int, lsDegreeMax->currentIndex()));
  else
    QMetaObject::invokeMethod(target, "RemoveQtByStatus", Q_RETURN_ARG(int, kept),
                              Q_ARG(int, deleteMode(ckWrong->isChecked(), ckUndone->isChecked())));
  if (kept == 0) showMessage(noFilterResultMessage(), MessageKind::Information, parentWidget());
}

void QtFilterForm::btHelp_click() { openHelp(helpChm(), QStringLiteral("htmlsrc/ovrelle_qtfilter.htm")); }

// ---- PresetDegreeForm

PresetDegreeForm::PresetDegreeForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("PresetDegreeForm"), QStringLiteral("批量设置题目陌生度"), QSize(400, 200), parent) {
  setWindowTitle(QStringLiteral("陌生程度预设"));
  addLabel(QStringLiteral("lbDegree"), QStringLiteral("将当前显示的题目陌生度都设为："), QRect(30, 80, 240, 26));
  cbdegree = addCombo(QStringLiteral("cbdegree"), QStringLiteral("陌生度"), digits(), QRect(270, 80, 80, 26));
  // The second list has an eleventh entry for keeping the old value. It starts on that entry,
  // index 10, and is hidden, so batSetDegree gets 10 for the other questions unless the list is
  // shown and changed.
  QStringList other = digits();
  other << QStringLiteral("原值不变");
  cbOtherDegree = addCombo(QStringLiteral("cbOtherDegree"), QStringLiteral("其他所有题目的陌生度设为"), other, QRect(270, 110, 100, 26));
  cbOtherDegree->setCurrentIndex(10);
  cbOtherDegree->hide();
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(80, 145, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(210, 145, 100, 32));
  finishSetup();
}

void PresetDegreeForm::btOk_click() {
  QPointer<QObject> target = calling_;
  // Both indexes are read before accept(). Each index is a degree, with 10 meaning unchanged.
  const int degree = cbdegree->currentIndex(), other = cbOtherDegree->currentIndex();
  accept();
  if (target) QMetaObject::invokeMethod(target, "batSetDegree", Q_ARG(int, degree), Q_ARG(int, other));
}

// ---- EditCommentForm

EditCommentForm::EditCommentForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("EditCommentForm"), QStringLiteral("编辑题目解析"), QSize(480, 300), parent) {
  teComment = new QPlainTextEdit(this);
  teComment->setObjectName(QStringLiteral("teComment"));
  teComment->setAccessibleName(QStringLiteral("解析"));
  teComment->setAccessibleDescription(QStringLiteral("teComment"));
  teComment->setGeometry(20, 70, 440, 160);
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(120, 248, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(260, 248, 100, 32));
  finishSetup();
}

// Sends the trimmed text to ModifyComment for the number given by SetQtInfo. The raw text is
// compared with what setText gave, so an edit that only adds spaces still counts as a change.
void EditCommentForm::btOk_click() {
  // Unchanged: nothing to write, so the stored note stays exactly as it was.
  if (teComment->toPlainText() == original_) {
    accept();
    return;
  }
  const QString text = teComment->toPlainText().trimmed();
  // At most 200 QString characters after trimming; longer text keeps the dialog open.
  if (text.size() > 200) {
    showMessage(QStringLiteral("抱歉，用户自己添加的注释,不能超过200个字符。"), MessageKind::Information, this);
    return;
  }
  QPointer<QObject> target = calling_;
  accept();
  if (target) QMetaObject::invokeMethod(target, "ModifyComment", Q_ARG(int, qtNo_), Q_ARG(QString, text));
}

// ---- ModifyQtForm

ModifyQtForm::ModifyQtForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("ModifyQtForm"), QStringLiteral("编辑、修改题目"), QSize(600, 520), parent) {
  setWindowTitle(QStringLiteral("Quenmoor"));
  addLabel(QStringLiteral("lbQuestion"), QStringLiteral("题干:"), QRect(20, 70, 60, 24));
  teQuestion = new QPlainTextEdit(this);
  teQuestion->setObjectName(QStringLiteral("teQuestion"));
  teQuestion->setAccessibleName(QStringLiteral("题干"));
  teQuestion->setAccessibleDescription(QStringLiteral("teQuestion"));
  teQuestion->setGeometry(80, 70, 500, 80);
  addLabel(QStringLiteral("lbChoicesTitle"), QStringLiteral("选项:"), QRect(20, 160, 60, 24));
  // Five rows are built for the letters A to E, each 32 pixels below the last. SetQt hides the
  // rows a question does not use.
  for (int c = 0; c < 5; ++c) {
    lbChoices[c] = addLabel(QStringLiteral("lbChoices(%1)").arg(c), QStringLiteral("%1)").arg(QChar(u'A' + c)),
                            QRect(80, 160 + 32 * c, 30, 26));
    teChoices[c] = new QLineEdit(this);
    teChoices[c]->setObjectName(QStringLiteral("teChoices(%1)").arg(c));
    teChoices[c]->setAccessibleName(QStringLiteral("选项%1").arg(QChar(u'A' + c)));
    teChoices[c]->setAccessibleDescription(teChoices[c]->objectName());
    teChoices[c]->setGeometry(110, 160 + 32 * c, 470, 26);
  }
  addLabel(QStringLiteral("lbAnswer"), QStringLiteral("答案:"), QRect(20, 326, 60, 24));
  cbAnswer = addCombo(QStringLiteral("cbAnswer"), QStringLiteral("答案"), {}, QRect(80, 326, 80, 26));
  addLabel(QStringLiteral("lbComment"), QStringLiteral("解析："), QRect(20, 362, 60, 24));
  teComment = new QPlainTextEdit(this);
  teComment->setObjectName(QStringLiteral("teComment"));
  teComment->setAccessibleName(QStringLiteral("解析"));
  teComment->setAccessibleDescription(QStringLiteral("teComment"));
  teComment->setGeometry(80, 362, 500, 90);
  addButton(QStringLiteral("btSave"), QStringLiteral("保存"), QRect(170, 468, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取消"), QRect(320, 468, 100, 32));
  finishSetup();
}

// Loads the question and shows as many rows as its '|'-separated choices, at most five.
// "cat|dog|fox" shows A to C and fills the answer list with those three letters. If the question
// cannot be read, the fields and shown_ stay as they were.
void ModifyQtForm::SetQt(int hQuizFile, int nQtNoInFile, int nQtNoInPage) {
  qtNo_ = nQtNoInFile;
  pagePos_ = nQtNoInPage;
  CorvalisEngine engine;
  const auto q = engine.wholeQuestion(hQuizFile, nQtNoInFile);
  if (!q) return;
  teQuestion->setPlainText(q->stem);
  teComment->setPlainText(q->comment);
  const QStringList choices = q->choices.split(u'|');
  shown_ = static_cast<int>(qMin<qsizetype>(5, choices.size()));
  cbAnswer->clear();
  for (int c = 0; c < 5; ++c) {
    const bool on = c < shown_;
    teChoices[c]->setVisible(on);
    lbChoices[c]->setVisible(on);
    teChoices[c]->setText(on ? choices[c] : QString());
    if (on) cbAnswer->addItem(QString(QChar(u'A' + c)));
  }
  // The stored answer is clamped to the rows shown, so 4 with three choices selects C.
  cbAnswer->setCurrentIndex(qBound(0, q->answer, qMax(0, shown_ - 1)));
}

void ModifyQtForm::btSave_click() {
  const QString stem = teQuestion->toPlainText().trimmed();
  if (stem.isEmpty()) {
    showMessage(QStringLiteral("您没有输入题干文字"), MessageKind::Information, this);
    return;
  }
  QStringList choices;
  // Only the shown rows are checked and sent, so a two-choice question never looks at C to E.
  for (int c = 0; c < shown_; ++c) {
    const QString t = teChoices[c]->text().trimmed();
    if (t.isEmpty()) {
      showMessage(QStringLiteral("第%1个选项没有文字").arg(c + 1), MessageKind::Information, this);
      return;
    }
    choices << t;
  }
  int result = -1;
  if (calling_)
    QMetaObject::invokeMethod(calling_, "ModifyCurQt", Q_RETURN_ARG(int, result), Q_ARG(int, qtNo_), Q_ARG(int, pagePos_),
                              Q_ARG(int, cbAnswer->currentIndex()), Q_ARG(QString, stem), Q_ARG(QString, choices.join(u'|')),
                              Q_ARG(QString, teComment->toPlainText().trimmed()));
  // Closes only on a positive result. -1 is left when there is no calling window, and the dialog
  // then stays open silently.
  if (result > 0) accept();
}

// ---- DigestQtForm

DigestQtForm::DigestQtForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("DigestQtForm"), QStringLiteral("摘录题目"), QSize(480, 260), parent) {
  addLabel(QStringLiteral("lbPrompt"), QStringLiteral("请选择或输入您要将题目摘录到哪个题库。题库名为："), QRect(20, 70, 440, 24));
  lbBookNameHead = addLabel(QStringLiteral("lbBookNameHead"), QString(), QRect(20, 104, 170, 28));
  cbBookName = addCombo(QStringLiteral("cbBookName"), QStringLiteral("题库名"), {}, QRect(190, 104, 270, 28));
  cbBookName->setEditable(true);
  cbBookName->setInsertPolicy(QComboBox::NoInsert);
  addLabel(QStringLiteral("lbHint"), QStringLiteral("    题库名由两部分组成。前一部分软件自定，后一部分您可以自己命名"), QRect(20, 140, 440, 40));
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(60, 200, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(190, 200, 100, 32));
  addButton(QStringLiteral("btHelp"), QStringLiteral("帮  助"), QRect(320, 200, 100, 32));
  finishSetup();
}

// Stores the source and number and shows the fixed head of the book name. It then lists the own
// names of the learner's books from this library, with the first one selected.
void DigestQtForm::SetSrc(const QString& szSrcQtFile, int nQtNoInSrc) {
  src_ = szSrcQtFile;
  qtNo_ = nQtNoInSrc;
  const QString head = bookHead(szSrcQtFile);
  lbBookNameHead->setText(head);
  lbBookNameHead->setAccessibleName(head);
  cbBookName->clear();
  for (const QString& book : booksOfLibrary(programState().LearnerDir, szSrcQtFile)) cbBookName->addItem(bookOwnName(book));
  if (cbBookName->count() > 0) cbBookName->setCurrentIndex(0);
  const QString last = ReadUserSetting(QStringLiteral("ChoiceQtDigestBook"));
  // The last used name replaces that choice only when its book file exists for this source.
  if (!last.isEmpty() && QFile::exists(bookFilePath(programState().LearnerDir, szSrcQtFile, last))) cbBookName->setEditText(last);
}

void DigestQtForm::btOk_click() {
  const QString name = cbBookName->currentText().trimmed();
  switch (checkBookName(name)) {
    case BookNameProblem::Empty:
      showMessage(QStringLiteral("请先输入或选择要摘录到的题库名"), MessageKind::Information, this);
      return;
    case BookNameProblem::HasDot:
      showMessage(QStringLiteral("题库名中不能包含“.”字符。"), MessageKind::Information, this);
      return;
    case BookNameProblem::BadCharacter:
      showMessage(QStringLiteral("摘录失败，也许是因为您输入的题库名不适合。词库名不能包含 / \\ * : ? < > \" | 这些字符"),
                  MessageKind::Information, this);
      return;
    case BookNameProblem::TooLong:
    case BookNameProblem::FormatCharacter:
    case BookNameProblem::NotGbk:
      // checkBookName runs again here to build the shared message for these three cases.
      showMessage(nameProblemText(checkBookName(name), QStringLiteral("题库名")), MessageKind::Information, this);
      return;
    case BookNameProblem::None:
      break;
  }
  const QString head = bookHead(src_);
  const QString path = bookFilePath(programState().LearnerDir, src_, name);
  // The name is saved before the target is checked, so it is remembered even when the digest is
  // refused.
  SaveUserSetting(QStringLiteral("ChoiceQtDigestBook"), name);
  // The target counts as the source book when its cleaned path equals the source, taken either
  // under the install folder or as given. The dialog then stays open and nothing is copied.
  if (QDir::cleanPath(path) == QDir::cleanPath(joinPath(programState().InstallDir, src_)) || QDir::cleanPath(path) == QDir::cleanPath(src_)) {
    showMessage(QStringLiteral("您选的要摘录到的那个题库“") + head + name + QStringLiteral("” ，就是题目的来源题库。不能从自己摘录到自己。"),
                MessageKind::Information, this);
    return;
  }
  int result = -1;
  if (calling_)
    QMetaObject::invokeMethod(calling_, "DigestQt", Q_RETURN_ARG(int, result), Q_ARG(int, qtNo_), Q_ARG(QString, path), Q_ARG(bool, true));
  // -1 is a failure, and also the value left when no calling window is set. -2 means the question
  // is already in the target; any other value is the number copied.
  if (result == -1) {
    showMessage(QStringLiteral("摘录失败，也许是因为您输入的题库名不适合。词库名不能包含 / \\ * : ? < > \" | 这些字符"),
                MessageKind::Information, this);
    return;
  }
  if (result == -2) {
    showMessage(head + name + QStringLiteral(" 里已经有这道题了，不能再次摘录"), MessageKind::Information, this);
    return;
  }
  // A negative number means all shown questions were digested, so the count is reported.
  if (qtNo_ < 0)
    showMessage(QStringLiteral("共有 %1 题被摘录。如果有的题没被摘录，那是因为目标题库已经有该题了").arg(result),
                MessageKind::Information, this);
  accept();
  // When showMessage returns true the reminder stays on and the loop ends. Otherwise 0 is saved
  // and the setting is read again.
  while (settingFlag(ReadUserSetting(QStringLiteral("DigestHint")), true)) {
    if (showMessage(QStringLiteral("在“习题目录”列表框的最下面有一项“您摘录的题目”，点击展开即可看到摘录的题库。下次摘录还要提醒您这一点吗？"),
                    MessageKind::Question, parentWidget()))
      break;
    SaveUserSetting(QStringLiteral("DigestHint"), QStringLiteral("0"));
  }
}

void DigestQtForm::btHelp_click() { openHelp(helpChm(), QStringLiteral("htmlsrc/ovrelle_digestproblem.htm")); }

// ---- ExportQtForm

ExportQtForm::ExportQtForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("ExportQtForm"), QStringLiteral("导出题目"), QSize(480, 380), parent) {
  // Each set of radio buttons gets its own parent widget, which makes it exclusive only within
  // that set.
  auto* styleBox = new QWidget(this);
  styleBox->setGeometry(20, 66, 440, 90);
  auto styleOption = [&](const QString& tag, const QString& caption, int y) {
    auto* r = new QRadioButton(caption, styleBox);
    r->setObjectName(tag);
    r->setAccessibleName(caption);
    r->setAccessibleDescription(tag);
    r->setGeometry(0, y, 300, 26);
    return r;
  };
  opExportOri = styleOption(QStringLiteral("opExportOri"), QStringLiteral("导出原题"), 0);
  opExportFill = styleOption(QStringLiteral("opExportFill"), QStringLiteral("导出为填空题"), 30);
  opExportSentence = styleOption(QStringLiteral("opExportSentence"), QStringLiteral("导出为例句"), 60);
  auto* answerBox = new QWidget(this);
  answerBox->setGeometry(20, 160, 440, 60);
  auto answerOption = [&](const QString& tag, const QString& caption, int y) {
    auto* r = new QRadioButton(caption, answerBox);
    r->setObjectName(tag);
    r->setAccessibleName(caption);
    r->setAccessibleDescription(tag);
    r->setGeometry(0, y, 300, 26);
    return r;
  };
  opAnswerSeperated = answerOption(QStringLiteral("opAnswerSeperated"), QStringLiteral("答案和题目分开"), 0);
  opAnswerBelow = answerOption(QStringLiteral("opAnswerBelow"), QStringLiteral("答案和题目一起"), 30);
  ckExportComment = addCheck(QStringLiteral("ckExportComment"), QStringLiteral("导出解析"), QRect(20, 224, 200, 26));
  ckKeepSource = addCheck(QStringLiteral("ckKeepSource"), QStringLiteral("保留题目开头的来源说明"), QRect(20, 252, 300, 26));
  addLabel(QStringLiteral("lbNo"), QStringLiteral("结果中的起始序号(不填则不要序号)："), QRect(20, 284, 280, 26));
  teNo = new QLineEdit(QStringLiteral("1"), this);
  teNo->setObjectName(QStringLiteral("teNo"));
  teNo->setAccessibleName(QStringLiteral("起始序号"));
  teNo->setAccessibleDescription(QStringLiteral("teNo"));
  teNo->setGeometry(300, 284, 80, 26);
  // The default start number 1 is selected so that typing replaces it.
  teNo->selectAll();
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(120, 326, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(260, 326, 100, 32));
  finishSetup();

  (settingFlag(ReadUserSetting(QStringLiteral("ExportAnswerBelow")), false) ? opAnswerBelow : opAnswerSeperated)->setChecked(true);
  // The saved style names one of the style buttons; anything else falls back to the
  // original-question style.
  const QString style = ReadUserSetting(QStringLiteral("ExportQtStyle"), QStringLiteral("opExportOri"));
  (style == QLatin1String("opExportFill") ? opExportFill : style == QLatin1String("opExportSentence") ? opExportSentence : opExportOri)
      ->setChecked(true);
  // Keeping notes and source lines default to on; answers below the question default to off.
  ckExportComment->setChecked(settingFlag(ReadUserSetting(QStringLiteral("ExportKeepComment")), true));
  ckKeepSource->setChecked(settingFlag(ReadUserSetting(QStringLiteral("ExportKeepSource")), true));
  teNo->setFocus();
}

void ExportQtForm::NoExportComment() {
  ckExportComment->hide();
  ckExportComment->setChecked(false);
}

void ExportQtForm::btOk_click() {
  const QString style = opExportFill->isChecked() ? QStringLiteral("opExportFill")
                        : opExportSentence->isChecked() ? QStringLiteral("opExportSentence")
                                                        : QStringLiteral("opExportOri");
  // These are saved before the number is checked, so a rejected number still keeps them. The
  // answer flag uses True/False and the checks use 1/0.
  SaveUserSetting(QStringLiteral("ExportAnswerBelow"), opAnswerBelow->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
  SaveUserSetting(QStringLiteral("ExportKeepComment"), ckExportComment->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  SaveUserSetting(QStringLiteral("ExportKeepSource"), ckKeepSource->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  SaveUserSetting(QStringLiteral("ExportQtStyle"), style);
  // -1 means no numbering. "abc" or "-3" keeps the dialog open with a notice, while "0" is
  // allowed.
  int startNo = -1;
  const QString no = teNo->text().trimmed();
  if (!no.isEmpty()) {
    bool ok = false;
    startNo = no.toInt(&ok);
    if (!ok || startNo < 0) {
      showMessage(QStringLiteral("题号最小从 0 开始"), MessageKind::Information, this);
      return;
    }
  }
  // The caller is taken before accept(), and the widgets are read afterwards to build the
  // arguments.
  QPointer<QObject> target = calling_;
  accept();
  if (target)
    QMetaObject::invokeMethod(target, "ExportQt", Q_ARG(bool, opAnswerBelow->isChecked()), Q_ARG(bool, ckExportComment->isChecked()),
                              Q_ARG(bool, ckKeepSource->isChecked()), Q_ARG(int, startNo), Q_ARG(QString, style));
}

// ---- QtSelectionForm

namespace {
// Lets the selection model read and write the user settings through ReadUserSetting and
// SaveUserSetting.
class ShellSettingsView : public SettingsStore {
 public:
  QString read(const QString& key, const QString& def) const override { return ReadUserSetting(key, def); }
  void save(const QString& key, const QString& value) override { SaveUserSetting(key, value); }
};
}  // namespace

QtSelectionForm::QtSelectionForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("QtSelectionForm"), QStringLiteral("题目选择"), QSize(480, 380), parent),
      model_(ShellSettingsView()) {
  addLabel(QStringLiteral("lbContent"), QString(), QRect(20, 64, 440, 26));
  addLabel(QStringLiteral("lbDegree"), QStringLiteral("题目难度："), QRect(20, 100, 90, 26));
  addLabel(QStringLiteral("lbDegreeFrom"), QStringLiteral("从"), QRect(110, 100, 20, 26));
  cbClassStart = addCombo(QStringLiteral("cbClassStart"), QStringLiteral("起始难度"), SelectionDialogModel::classEntries(), QRect(132, 100, 120, 26));
  addLabel(QStringLiteral("lbDegreeTo"), QStringLiteral("到"), QRect(260, 100, 20, 26));
  cbClassEnd = addCombo(QStringLiteral("cbClassEnd"), QStringLiteral("结束难度"), SelectionDialogModel::classEntries(), QRect(282, 100, 120, 26));
  addLabel(QStringLiteral("lbRange"), QStringLiteral("题目范围："), QRect(20, 140, 90, 26));
  // Captions follow the order of the model's done-range tags and are laid out three per row. The
  // fifth lands in the second column of the second row, at x 220, y 170.
  const QStringList captions{QStringLiteral("没做过的"), QStringLiteral("做过的"), QStringLiteral("全部"), QStringLiteral("做错的"),
                             QStringLiteral("做对的")};
  for (int i = 0; i < 5; ++i) {
    const QString tag = SelectionDialogModel::doneRangeTags()[i];
    QRadioButton* r = addOption(tag, captions[i], QRect(110 + (i % 3) * 110, 140 + (i / 3) * 30, 104, 26));
    // Each click passes the button's tag, so the model changes range and the number list is
    // rebuilt.
    connect(r, &QRadioButton::clicked, this, [this, tag] { doneRangeClicked(tag); });
  }
  lbQtNum = addLabel(QStringLiteral("lbQtNum"), QStringLiteral("题目数量"), QRect(20, 210, 90, 26));
  cbQtNum = addCombo(QStringLiteral("cbQtNum"), QStringLiteral("题目数量"), {}, QRect(110, 210, 120, 26));
  ckShowDoneQts = addCheck(QStringLiteral("ckShowDoneQts"), QStringLiteral("做过的题变灰色并显示结果"), QRect(20, 250, 400, 26));
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(120, 320, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(260, 320, 100, 32));
  finishSetup();

  // In product mode 6 the class lists and all three degree labels are hidden.
  if (programState().ProductMode == 6) hideClassRange(false);
  // Every widget starts from the model's values. The number list is built last because it depends
  // on the chosen range.
  cbClassStart->setCurrentIndex(model_.startIndex);
  cbClassEnd->setCurrentIndex(model_.endIndex);
  ckShowDoneQts->setChecked(model_.showDoneQts);
  range(model_.doneRangeTag)->setChecked(true);
  showNumbers();
}

// Looks up a child radio button by object name; the tags are those passed to addOption.
QRadioButton* QtSelectionForm::range(const QString& tag) const { return findChild<QRadioButton*>(tag); }

void QtSelectionForm::setContent(const QString& text) {
  if (auto* l = findChild<QLabel*>(QStringLiteral("lbContent"))) {
    l->setText(text);
    l->setAccessibleName(text);
  }
}

// Hides the class lists and the from/to labels, and the degree label too when asked or in product
// mode 6.
void QtSelectionForm::hideClassRange(bool alsoDegreeLabels) {
  cbClassStart->hide();
  cbClassEnd->hide();
  const QStringList labels = alsoDegreeLabels || programState().ProductMode == 6
                                 ? QStringList{QStringLiteral("lbDegree"), QStringLiteral("lbDegreeFrom"), QStringLiteral("lbDegreeTo")}
                                 : QStringList{QStringLiteral("lbDegreeFrom"), QStringLiteral("lbDegreeTo")};
  for (const QString& name : labels)
    if (auto* l = findChild<QLabel*>(name)) l->hide();
}

// The model is reset for a test from the settings, its range button is checked, and the show-done
// box is cleared and hidden. The number list is then rebuilt.
void QtSelectionForm::ForTest() {
  model_.forTest(ShellSettingsView());
  range(model_.doneRangeTag)->setChecked(true);
  ckShowDoneQts->setChecked(false);
  ckShowDoneQts->hide();
  showNumbers();
}

// Refills the number list from the model. The list and its label are visible only when the model
// says so.
void QtSelectionForm::showNumbers() {
  cbQtNum->clear();
  cbQtNum->addItems(model_.numbers());
  cbQtNum->setCurrentIndex(model_.numberIndex);
  cbQtNum->setVisible(model_.numberListVisible());
  lbQtNum->setVisible(model_.numberListVisible());
}

// The current number choice is stored first, so the model has it when the range changes.
void QtSelectionForm::doneRangeClicked(const QString& tag) {
  model_.numberIndex = cbQtNum->currentIndex();
  model_.selectDoneRange(tag);
  showNumbers();
}

// Widget values go into the model, which checks them and fills result_. On failure its error is
// shown and the dialog stays open.
void QtSelectionForm::btOk_click() {
  model_.startIndex = cbClassStart->currentIndex();
  model_.endIndex = cbClassEnd->currentIndex();
  model_.numberIndex = cbQtNum->currentIndex();
  model_.showDoneQts = ckShowDoneQts->isChecked();
  ShellSettingsView settings;
  QString error;
  if (!model_.accept(settings, &result_, &error)) {
    showMessage(error, MessageKind::Information, this);
    return;
  }
  // On success four fields are copied to the shared selection, the caller is told whether done
  // questions are shown, and only then does the dialog close.
  QtSelection& global = currentQtSelection();
  global.nMinQtClass = result_.nMinQtClass;
  global.nMaxQtClass = result_.nMaxQtClass;
  global.nUserDoneRange = result_.nUserDoneRange;
  global.nEnoughQtNum = result_.nEnoughQtNum;
  if (calling_) QMetaObject::invokeMethod(calling_, "IfShowDoneQts", Q_ARG(bool, ckShowDoneQts->isChecked()));
  accept();
}

// Cancelling also resets the shared selection: class bounds to -1, range and count to 0.
void QtSelectionForm::btCancel_click() {
  result_ = SelectionDialogModel::cancelledSelection();
  QtSelection& global = currentQtSelection();
  global.nMinQtClass = global.nMaxQtClass = -1;
  global.nUserDoneRange = 0;
  global.nEnoughQtNum = 0;
  reject();
}

// ---- FindTextDialog

FindTextDialog::FindTextDialog(HtmlView* view, QWidget* parent)
    : PracticeDialog(QStringLiteral("FindTextDialog"), QStringLiteral("查找"), QSize(400, 170), parent), view_(view) {
  teFind = new QLineEdit(this);
  teFind->setObjectName(QStringLiteral("teFind"));
  teFind->setAccessibleName(QStringLiteral("查找内容"));
  teFind->setAccessibleDescription(QStringLiteral("teFind"));
  teFind->setGeometry(20, 72, 360, 28);
  addButton(QStringLiteral("btOk"), QStringLiteral("查找下一个"), QRect(80, 116, 110, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("关  闭"), QRect(210, 116, 110, 32));
  finishSetup();
  // Non-modal, so the page stays usable while the box is open.
  setModal(false);
}

// Empty text is ignored; otherwise the view searches for the next match.
void FindTextDialog::btOk_click() {
  if (!teFind->text().isEmpty()) view_->findText(teFind->text());
}

}  // namespace pellacor
