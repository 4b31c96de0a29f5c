/*
 * Dialog that copies one question, or every shown question when the question number is negative,
 * into a book in the learner's folder. SetSrc must be called first. It stores the source file and
 * number, shows the fixed head of the book name, and fills the list with the own names of the
 * books already made from that library. btOk_click checks the typed name, remembers it, asks the
 * calling window's DigestQt to copy, and turns the returned code into a notice.
 */
#include "forms/digest_qt_form.h"

#include <QFile>

#include "books.h"
#include "practice_session.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/messages.h"

namespace pellacor {

using namespace practice;

DigestQtForm::DigestQtForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("DigestQtForm"), QStringLiteral("摘录题目"), QSize(480, 260), parent) {
  addLabel(QStringLiteral("lbPrompt"), QStringLiteral("请选择或输入您要将题目摘录到哪个题库。题库名为："),
           QRect(20, 70, 440, 24));
  lbBookNameHead = addLabel(QStringLiteral("lbBookNameHead"), QString(), QRect(20, 104, 170, 28));
  cbBookName = addCombo(QStringLiteral("cbBookName"), QStringLiteral("题库名"), {}, QRect(190, 104, 270, 28));
  cbBookName->setEditable(true);
  cbBookName->setInsertPolicy(QComboBox::NoInsert);
  addLabel(QStringLiteral("lbHint"), QStringLiteral("    题库名由两部分组成。前一部分软件自定，后一部分您可以自己命名"),
           QRect(20, 140, 440, 40));
  addButton(QStringLiteral("btOk"), QStringLiteral("确  定"), QRect(60, 200, 100, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("取  消"), QRect(190, 200, 100, 32));
  addButton(QStringLiteral("btHelp"), QStringLiteral("帮  助"), QRect(320, 200, 100, 32));
  finishSetup();
}

void DigestQtForm::SetSrc(const QString& szSrcQtFile, int nQtNoInSrc) {
  src_ = szSrcQtFile;
  qtNo_ = nQtNoInSrc;
  const QString head = bookHead(szSrcQtFile);
  lbBookNameHead->setText(head);
  lbBookNameHead->setAccessibleName(head);
  cbBookName->clear();
  for (const QString& book : booksOfLibrary(programState().LearnerDir, szSrcQtFile))
    cbBookName->addItem(bookOwnName(book));
  if (cbBookName->count() > 0) cbBookName->setCurrentIndex(0);
  // The remembered name replaces the first listed book only if its book file still exists for this
  // source.
  const QString last = ReadUserSetting(QStringLiteral("ChoiceQtDigestBook"));
  if (!last.isEmpty() && QFile::exists(bookFilePath(programState().LearnerDir, szSrcQtFile, last)))
    cbBookName->setEditText(last);
}

void DigestQtForm::btOk_click() {
  const QString name = cbBookName->currentText().trimmed();
  // The problem is kept so that the shared message for the last three cases comes from the same
  // check.
  const BookNameProblem problem = checkBookName(name);
  switch (problem) {
    case BookNameProblem::Empty:
      showMessage(QStringLiteral("请先输入或选择要摘录到的题库名"), MessageKind::Information, this);
      return;
    case BookNameProblem::HasDot:
      showMessage(QStringLiteral("题库名中不能包含“.”字符。"), MessageKind::Information, this);
      return;
    case BookNameProblem::BadCharacter:
      showMessage(
          QStringLiteral("摘录失败，也许是因为您输入的题库名不适合。词库名不能包含 / \\ * : ? < > \" | 这些字符"),
          MessageKind::Information, this);
      return;
    case BookNameProblem::TooLong:
    case BookNameProblem::FormatCharacter:
    case BookNameProblem::NotGbk:
      showMessage(nameProblemText(problem, QStringLiteral("题库名")), MessageKind::Information, this);
      return;
    case BookNameProblem::None: break;
  }
  const QString head = bookHead(src_);
  const QString path = bookFilePath(programState().LearnerDir, src_, name);
  // The name is remembered before the copy is tried, so it is kept even when the copy is refused
  // or fails.
  SaveUserSetting(QStringLiteral("ChoiceQtDigestBook"), name);
  // This stays -1, and so reads as a failure, when there is no calling window.
  int result = -1;
  if (calling_)
    QMetaObject::invokeMethod(calling_, "DigestQt", Q_RETURN_ARG(int, result), Q_ARG(int, qtNo_), Q_ARG(QString, path),
                              Q_ARG(bool, true));
  if (result == kDigestIntoSource) {
    showMessage(QStringLiteral("您选的要摘录到的那个题库“") + head + name +
                    QStringLiteral("” ，就是题目的来源题库。不能从自己摘录到自己。"),
                MessageKind::Information, this);
    return;
  }
  if (result == -1) {
    showMessage(QStringLiteral("摘录失败，也许是因为您输入的题库名不适合。词库名不能包含 / \\ * : ? < > \" | 这些字符"),
                MessageKind::Information, this);
    return;
  }
  if (result == -2) {
    showMessage(head + name + QStringLiteral(" 里已经有这道题了，不能再次摘录"), MessageKind::Information, this);
    return;
  }
  // A negative number means every shown question was sent, and result is the count copied. For
  // example, 7 when 3 of 10 were already in the target.
  if (qtNo_ < 0)
    showMessage(QStringLiteral("共有 %1 题被摘录。如果有的题没被摘录，那是因为目标题库已经有该题了").arg(result),
                MessageKind::Information, this);
  accept();
  // When showMessage returns true the reminder stays on and the loop stops. Otherwise 0 is saved
  // and the setting is read again before the next turn.
  while (settingFlag(ReadUserSetting(QStringLiteral("DigestHint")), true)) {
    if (showMessage(QStringLiteral("在“习题目录”列表框的最下面有一项“您摘录的题目”，点击展开即可看到摘录的题库。下次摘"
                                   "录还要提醒您这一点吗？"),
                    MessageKind::Question, parentWidget()))
      break;
    SaveUserSetting(QStringLiteral("DigestHint"), QStringLiteral("0"));
  }
}

void DigestQtForm::btHelp_click() { openHelp(practiceHelpFile(), QStringLiteral("htmlsrc/ovrelle_digestproblem.htm")); }

}  // namespace pellacor
