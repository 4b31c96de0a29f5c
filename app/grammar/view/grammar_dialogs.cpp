/*
 * Builds the grammar pane's four dialogs on PracticeDialog at fixed positions, each ending its
 * setup with finishSetup. The buttons map to the Q_INVOKABLE *_click handlers. The bookmark and
 * search dialogs hand their results to calling_ by method name through QMetaObject::invokeMethod
 * (AppendBookMark, RemovePageMark and SearchWord), so the calling object needs invokable methods
 * of those names with matching argument types. Nothing is sent while calling_ is unset.
 * DictEntryForm only shows text it is given.
 */
#include "grammar/view/grammar_dialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include "shell/controls.h"
#include "shell/messages.h"

namespace pellacor {
namespace {

void setTitle(QDialog* dialog, const QString& title) {
  dialog->setWindowTitle(title);
  // The caption label is set only when the dialog has a child named lbCaption.
  if (auto* caption = dialog->findChild<QLabel*>(QStringLiteral("lbCaption"))) caption->setText(title);
}

}  // namespace

// ---- AddBookmarkForm

AddBookmarkForm::AddBookmarkForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("AddBookmarkForm"), QStringLiteral("内容标记"), QSize(400, 200), parent) {
  setTitle(this, QStringLiteral("内容标记"));
  addLabel(QStringLiteral("lbName"), QStringLiteral("标记名称"), QRect(20, 72, 80, 26));
  teBookMarkName = placeControl(new QLineEdit(this), QStringLiteral("teBookMarkName"), QStringLiteral("标记名称"),
                                QRect(100, 72, 280, 26));
  addLabel(QStringLiteral("lbColor"), QStringLiteral("标记颜色"), QRect(20, 108, 80, 26));
  cbColor =
      addCombo(QStringLiteral("cbColor"), QStringLiteral("标记颜色"), markColourNames(), QRect(100, 108, 120, 26));
  // Each colour's name is drawn in that colour; item i matches markColour(i).
  for (int i = 0; i < kMarkColourCount; ++i) cbColor->setItemData(i, QColor(markColour(i)), Qt::ForegroundRole);
  cbColor->setCurrentIndex(0);
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(90, 150, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(210, 150, 100, 32));
  finishSetup();
}

bool AddBookmarkForm::InitMarkStatus(const QString& szContentName, const QString& szSrcId, const QString& learnerDir) {
  // Marks are read for szSrcId. A failed read warns the learner and returns false, leaving the
  // form without marks.
  auto marks = MarkStore(learnerDir).read(szSrcId);
  if (!marks) {
    showMessage(kMarkFileOpenError, MessageKind::Warning, this);
    return false;
  }
  // The marks are kept for btOk_click, which checks the name against them and takes the next mark
  // number from them.
  marks_ = *marks;
  teBookMarkName->setText(proposedMarkName(szContentName, marks_));
  // The proposed name is selected so that typing replaces it.
  teBookMarkName->selectAll();
  teBookMarkName->setFocus();  // Enter in the name is "btOk"
  return true;
}

void AddBookmarkForm::btOk_click() {
  const QString name = teBookMarkName->text().trimmed();
  // A non-empty problem text is shown and the dialog stays open for another name.
  if (const QString problem = markNameProblem(name, marks_); !problem.isEmpty()) {
    showMessage(problem, MessageKind::Information, this);
    return;
  }
  // The caller receives the trimmed name, the colour index and nextMarkNumber(marks_). The dialog
  // is accepted even when calling_ is unset.
  if (calling_)
    QMetaObject::invokeMethod(calling_, "AppendBookMark", Q_ARG(QString, name), Q_ARG(int, cbColor->currentIndex()),
                              Q_ARG(int, nextMarkNumber(marks_)));
  accept();
}

// ---- RemoveBookmarkForm

RemoveBookmarkForm::RemoveBookmarkForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("RemoveBookmarkForm"), QStringLiteral("删除标记"), QSize(360, 340), parent) {
  setTitle(this, QStringLiteral("删除标记"));
  treeMark = new QTreeWidget(this);
  treeMark->setObjectName(QStringLiteral("treeMark"));
  treeMark->setAccessibleName(QStringLiteral("标记"));
  treeMark->setAccessibleDescription(QStringLiteral("treeMark"));
  treeMark->setHeaderHidden(true);
  treeMark->setGeometry(20, 70, 320, 200);
  addButton(QStringLiteral("btDelete"), QStringLiteral("删  除"), QRect(70, 288, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(190, 288, 100, 32));
  finishSetup();
}

void RemoveBookmarkForm::addMark(const QString& key, const QString& text) {
  auto* item = new QTreeWidgetItem(treeMark, {text});
  // The mark's key is kept in Qt::UserRole and passed back on deletion; only the text is shown.
  item->setData(0, Qt::UserRole, key);
}

void RemoveBookmarkForm::btDelete_click() {
  QTreeWidgetItem* item = treeMark->currentItem();
  // A current item alone is not enough; it must also be selected.
  if (item == nullptr || !item->isSelected()) {
    showMessage(QStringLiteral("您还没有选要删除的标记"), MessageKind::Information, this);
    return;
  }
  const QString key = item->data(0, Qt::UserRole).toString();
  // The item leaves the tree before the caller is told, and the dialog stays open for more
  // deletions until the tree is empty.
  delete item;
  if (calling_) QMetaObject::invokeMethod(calling_, "RemovePageMark", Q_ARG(QString, key));
  if (treeMark->topLevelItemCount() == 0) accept();
}

// ---- SearchForm

SearchForm::SearchForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("SearchForm"), QStringLiteral("查找"), QSize(400, 230), parent) {
  setTitle(this, QStringLiteral("查找"));
  addLabel(QStringLiteral("lbSearch"), QStringLiteral("要查的文字："), QRect(20, 66, 100, 26));
  teSearch = placeControl(new QLineEdit(this), QStringLiteral("teSearch"), QStringLiteral("要查的文字："),
                          QRect(120, 66, 260, 26));
  WholeWord = addCheck(QStringLiteral("WholeWord"), QStringLiteral("整词匹配"), QRect(120, 100, 120, 24));
  English = addOption(QStringLiteral("English"), QStringLiteral("查找原文"), QRect(20, 128, 100, 24));
  Chinese = addOption(QStringLiteral("Chinese"), QStringLiteral("查找译文"), QRect(130, 128, 100, 24));
  // English is checked here, so after hideModes the search always sends "English" unless the
  // learner changed the choice before the buttons were hidden.
  English->setChecked(true);
  addLabel(QStringLiteral("lbHint"), QStringLiteral("多次点 ‘查找' 按钮可找出文字的多次出现"), QRect(20, 150, 360, 22));
  addButton(QStringLiteral("btSearch"), QStringLiteral("查  找"), QRect(90, 182, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("关  闭"), QRect(210, 182, 100, 32));
  setDefaultButton(QStringLiteral("btSearch"));
  finishSetup();
  teSearch->setFocus();
}

void SearchForm::hideModes() {
  English->hide();
  Chinese->hide();
}

void SearchForm::btSearch_click() {
  // The dialog is neither accepted nor closed after a search, so each click asks the caller for
  // the next occurrence.
  const QString text = teSearch->text().trimmed();
  if (text.isEmpty()) {
    showMessage(QStringLiteral("您还没有输入要查的文字"), MessageKind::Information, this);
    return;
  }
  if (calling_)
    QMetaObject::invokeMethod(
        calling_, "SearchWord",
        Q_ARG(QString, English->isChecked() ? QStringLiteral("English") : QStringLiteral("Chinese")),
        Q_ARG(QString, text), Q_ARG(bool, WholeWord->isChecked()));
}

// ---- DictEntryForm

DictEntryForm::DictEntryForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("DictEntryForm"), QStringLiteral("词典"), QSize(330, 260), parent) {
  setTitle(this, QStringLiteral("词典"));
  // The window is modeless and deleted when closed.
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  text_ = addLabel(QStringLiteral("lbEntry"), QString(), QRect(20, 66, 290, 136));
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Plain text keeps dictionary text from being read as markup; the mouse can select it.
  text_->setTextFormat(Qt::PlainText);
  addButton(QStringLiteral("btOk"), QStringLiteral("关  闭"), QRect(115, 212, 100, 32));
  finishSetup();
}

void DictEntryForm::showEntry(const QString& word, const WordEntry& entry) {
  QString text;
  auto describe = [](const DictionaryEntry& e) {
    return e.word + QStringLiteral("  ") + e.phonetic + QStringLiteral("\n") + e.meaning;
  };
  // The word's own entry comes first. A base form follows after a blank line under the sentence
  // naming the word as a form of it, so "went" with only "go" found shows just that sentence and
  // go's entry.
  if (entry.entry.found()) text = describe(entry.entry);
  if (entry.base.found()) {
    if (!text.isEmpty()) text += QStringLiteral("\n\n");
    text += QStringLiteral("“%1”是“%2”的变化形式：\n").arg(word, entry.base.word) + describe(entry.base);
  }
  // Without either entry, the window says the dictionary does not have the word.
  if (text.isEmpty()) text = QStringLiteral("本软件的英汉词典中没有“%1”。").arg(word);
  text_->setText(text);
  // The accessible name carries the same text, so a screen reader reads the whole entry.
  text_->setAccessibleName(text);
}

QString DictEntryForm::shownText() const { return text_->text(); }

}  // namespace pellacor
