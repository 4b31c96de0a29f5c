/*
 * Builds three popup menus on a hidden window. Each item forwards its choice by method name to the
 * window last set with SetCallingForm, and does nothing once that window is gone.
 */
#include "shell/menu_form.h"

#include "shell/messages.h"
#include "shell/skin.h"

namespace pellacor {

MenuForm::MenuForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MenuForm"));
  setWindowTitle(QStringLiteral("MenuForm"));
  hide();
  // Each menu is a child of this window, named like the other controls, so the accessibility
  // tree reaches it.
  const std::pair<QMenu*, const char*> names[] = {
      {&degree_, "MenuDegree"}, {&search_, "MenuSearch"}, {&zoom_, "MenuZoom"}};
  for (const auto& [menu, name] : names) {
    // Passing the menu's own flags keeps it a popup; setParent with only a parent would reset the
    // flags and make it a plain child widget.
    menu->setParent(this, menu->windowFlags());
    menu->setObjectName(QLatin1String(name));
    menu->setAccessibleDescription(QLatin1String(name));
  }
  degree_.setTitle(QStringLiteral("熟练程度"));
  for (int i = 0; i <= 9; ++i) {
    // Item i calls SetDegreeByMenu(i) on the calling window, for degrees 0 to 9.
    degree_.addAction(QString::number(i), this, [this, i] {
      if (calling_) QMetaObject::invokeMethod(calling_, "SetDegreeByMenu", Q_ARG(int, i));
    });
  }
  search_.setTitle(QStringLiteral("查单词"));
  const char* searchOps[] = {"SearchWordInRevArov", "SearchWordInSenthra", "SearchWordInMarel"};
  const QString searchTexts[] = {QStringLiteral("在《Lexorin》中查"), QStringLiteral("在《Miravel》中查"),
                                 QStringLiteral("在《Dunmara》中查")};
  for (int i = 0; i < 3; ++i) {
    const char* op = searchOps[i];
    QString text = searchTexts[i];
    search_.addAction(text, this, [this, op, text] {
      // A false result from callOperation leads to a "not available" message naming the item's
      // text.
      if (calling_ && !callOperation(calling_, QLatin1String(op))) showNotAvailable(text);
    });
  }
  zoom_.setTitle(QStringLiteral("缩放"));
  // zoomPercent grows by 25 from 100, so the items run from 100% to 300%, nine in all, each
  // sending its index to ToZoom.
  for (int i = 0; zoomPercent(i) <= 300; ++i) {
    zoom_.addAction(QStringLiteral("%1%").arg(zoomPercent(i)), this, [this, i] {
      if (calling_) QMetaObject::invokeMethod(calling_, "ToZoom", Q_ARG(int, i));
    });
  }
  // Runs after the titles are set, so the accessible names match them.
  for (QMenu* menu : {&degree_, &search_, &zoom_}) menu->setAccessibleName(menu->title());
}

}  // namespace pellacor
