#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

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
  ASSERT_EQ(menus.degreeMenu()->actions().size(), 10);
  ASSERT_EQ(menus.zoomMenu()->actions().size(), 9);
  EXPECT_EQ(menus.zoomMenu()->actions().last()->text(), QStringLiteral("300%"));
  ASSERT_EQ(menus.searchMenu()->actions().size(), 3);
  EXPECT_EQ(menus.searchMenu()->actions()[1]->text(), QStringLiteral("在《Miravel》中查"));
  menus.degreeMenu()->actions()[7]->trigger();
  menus.zoomMenu()->actions()[2]->trigger();
  menus.searchMenu()->actions()[1]->trigger();
  EXPECT_EQ(practice.calls, (QStringList{QStringLiteral("degree 7"), QStringLiteral("zoom 2"), QStringLiteral("senthra")}));
}

// The menus hang in the window's tree with names, like every other control.
TEST(MenuForm, MenusAreNamedChildrenOfTheWindow) {
  MenuForm menus;
  const std::pair<QMenu*, QString> cases[] = {{menus.degreeMenu(), QStringLiteral("MenuDegree")},
                                              {menus.searchMenu(), QStringLiteral("MenuSearch")},
                                              {menus.zoomMenu(), QStringLiteral("MenuZoom")}};
  for (const auto& [menu, name] : cases) {
    EXPECT_EQ(menu->parent(), &menus) << name.toStdString();
    EXPECT_EQ(menus.findChild<QMenu*>(name), menu);
    EXPECT_EQ(menu->accessibleName(), menu->title());
    EXPECT_FALSE(menu->accessibleName().isEmpty());
    EXPECT_EQ(menu->accessibleDescription(), name);
  }
}

}  // namespace
}  // namespace pellacor

#include "menu_form_test.moc"
