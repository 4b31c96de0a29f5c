/*
 * Non-modal find box over an HtmlView: each press of find-next with text in the box searches the
 * page for that text. The search runs in the callback of a trivial script. The lambda holds its
 * own copy of the text as it was at the click, along with the view pointer.
 */
#include "forms/find_text_dialog.h"

#include "shell/controls.h"
#include "shell/html_view.h"

namespace pellacor {

FindTextDialog::FindTextDialog(HtmlView* view, QWidget* parent)
    : PracticeDialog(QStringLiteral("FindTextDialog"), QStringLiteral("查找"), QSize(400, 170), parent), view_(view) {
  teFind =
      placeControl(new QLineEdit(this), QStringLiteral("teFind"), QStringLiteral("查找内容"), QRect(20, 72, 360, 28));
  addButton(QStringLiteral("btOk"), QStringLiteral("查找下一个"), QRect(80, 116, 110, 32));
  addButton(QStringLiteral("btCancel"), QStringLiteral("关  闭"), QRect(210, 116, 110, 32));
  finishSetup();
  setModal(false);
}

void FindTextDialog::btOk_click() {
  if (teFind->text().isEmpty()) return;
  // Searched once the page has every edit sent before (and every question) in it.
  view_->runScript(QStringLiteral("1"),
                   [view = view_, text = teFind->text()](const QVariant&) { view->findText(text); });
}

}  // namespace pellacor
