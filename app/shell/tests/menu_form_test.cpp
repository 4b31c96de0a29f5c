/*
 * Tests MenuForm, which builds degree, zoom and search menus whose items call methods of the form
 * given to SetCallingForm. Practice stands in for that form: its methods are Q_INVOKABLE so they
 * can be called through Qt's meta-object system, and each call is logged. The tests then compare
 * the log with the items they triggered. They check item counts and texts, the menus' names and
 * accessible texts as children of MenuForm, and pressing items of a popped-up menu through
 * accessibility.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "shell/menu_form.h"

namespace pellacor {
namespace {

class Practice : public QObject {
  Q_OBJECT
 public:
  QStringList calls;
  Q_INVOKABLE void SetDegreeByMenu(int i) { calls << QStringLiteral("degree %1").arg(i); }
  Q_INVOKABLE void ToZoom(int i) { calls << QStringLiteral("zoom %1").arg(i); }
  Q_INVOKABLE void SearchWordInSenthra() { calls << QStringLiteral("senthra"); }
};

TEST(MenuForm, ItemsCallTheCallingWindow) {
  MenuForm menus;
  Practice practice;
  menus.SetCallingForm(&practice);
  // Ten degree items, nine zoom items ending at 300%, three search items.
  ASSERT_EQ(menus.degreeMenu()->actions().size(), 10);
  ASSERT_EQ(menus.zoomMenu()->actions().size(), 9);
  EXPECT_EQ(menus.zoomMenu()->actions().last()->text(), QStringLiteral("300%"));
  ASSERT_EQ(menus.searchMenu()->actions().size(), 3);
  EXPECT_EQ(menus.searchMenu()->actions()[1]->text(), QStringLiteral("在《Miravel》中查"));
  // Degree item 7 logs "degree 7" and zoom item 2 logs "zoom 2", so the argument is the item's
  // index; search item 1 calls a method without one.
  menus.degreeMenu()->actions()[7]->trigger();
  menus.zoomMenu()->actions()[2]->trigger();
  menus.searchMenu()->actions()[1]->trigger();
  EXPECT_EQ(practice.calls,
            (QStringList{QStringLiteral("degree 7"), QStringLiteral("zoom 2"), QStringLiteral("senthra")}));
}

// The menus hang in the window's tree with names, like every other control.
TEST(MenuForm, MenusAreNamedChildrenOfTheWindow) {
  MenuForm menus;
  const std::pair<QMenu*, QString> cases[] = {{menus.degreeMenu(), QStringLiteral("MenuDegree")},
                                              {menus.searchMenu(), QStringLiteral("MenuSearch")},
                                              {menus.zoomMenu(), QStringLiteral("MenuZoom")}};
  for (const auto& [menu, name] : cases) {
    // Each menu is a direct child of MenuForm, found by its object name, with its title as
    // accessible name and its object name as accessible description.
    EXPECT_EQ(menu->parent(), &menus) << name.toStdString();
    EXPECT_EQ(menus.findChild<QMenu*>(name), menu);
    EXPECT_EQ(menu->accessibleName(), menu->title());
    EXPECT_FALSE(menu->accessibleName().isEmpty());
    EXPECT_EQ(menu->accessibleDescription(), name);
  }
}

// A menu that pops up is there for a screen reader as it is for the eye: a popup menu with its
// name, its items named and pressable through their accessible action.
TEST(MenuForm, PoppedUpMenusCanBeDrivenThroughAccessibility) {
  // A shown, titled window gives the popups a place on screen to open from.
  QWidget window;
  window.setWindowTitle(QStringLiteral("练习窗口"));
  auto* menus = new MenuForm(&window);
  Practice practice;
  menus->SetCallingForm(&practice);
  window.show();
  struct Case {
    QMenu* menu;
    QString item, call;
  } cases[] = {{menus->degreeMenu(), QStringLiteral("7"), QStringLiteral("degree 7")},
               {menus->zoomMenu(), QStringLiteral("150%"), QStringLiteral("zoom 2")}};
  for (const Case& c : cases) {
    c.menu->popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.menu));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.menu);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::PopupMenu);
    EXPECT_EQ(a->text(QAccessible::Name), c.menu->title());
    QAccessibleInterface* item = nullptr;
    for (int i = 0; i < a->childCount(); ++i)
      if (a->child(i)->text(QAccessible::Name) == c.item) item = a->child(i);
    ASSERT_NE(item, nullptr) << c.item.toStdString();
    ASSERT_NE(item->actionInterface(), nullptr);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The call is waited for, not checked at once, since the press may reach the form only through
    // the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return practice.calls.contains(c.call); }, 2000)) << c.call.toStdString();
    // Hiding the popup keeps only one menu open when the next case pops up.
    c.menu->hide();
  }
}

}  // namespace
}  // namespace pellacor

#include "menu_form_test.moc"
