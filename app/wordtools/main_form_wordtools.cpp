// The main windows' side of the word tools: the question search, the word frequencies and the
// vocabulary product's command-line search session.
#include <QApplication>

#include "catalogue/main_form.h"
#include "catalogue/product_forms.h"
#include "forms/practice_launch.h"
#include "program/program_state.h"
#include "shell/messages.h"
#include "wordtools/search_qt_form.h"
#include "wordtools/search_rules.h"
#include "wordtools/word_freq_form.h"

namespace pellacor {

void MainForm::btSearchInQt_click() {
  if (programState().PracticeOpen) {
    showMessage(QStringLiteral("当前您正在做的练习还没有完成，请先切换到练习窗口，退出当前练习，然后才能查找"),
                MessageKind::Information, this);
    btSwitch_click();
    return;
  }
  auto* dlg = new SearchQtForm(this);
  dlg->SetCallingForm(this);
  dlg->showModal();
}

void TolvexMainForm::btWordFreq_click() {
  if (!IsQtLibSelected()) return;
  openWordFrequency(this, CurQtLibFile);
}

void TolvexMainForm::ToSearchMode() {
  hide();
  // Closing the search dialog, or the practice window it opens, closes this window: the session
  // ends with it.
  connect(this, &QObject::destroyed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  const ProgramState& state = programState();
  QString text = state.CmdSearchText;
  if (!state.CmdWordsFile.isEmpty()) {
    const auto words = wordtools::readWordsFile(state.CmdWordsFile);
    if (!words) {
      showMessage(QStringLiteral("单词查找文件打开失败。错误号：65243。无法查题目"), MessageKind::Warning, nullptr);
      close();  // nothing else to show: the session ends here
      return;
    }
    text = *words;
  }
  auto* dlg = new SearchQtForm(this, true);
  dlg->SetCallingForm(this);
  dlg->setSearchText(text);
  dlg->showModal();
}

}  // namespace pellacor
