#include <QAction>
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

}  // namespace
}  // namespace pellacor

#include "menu_form_test.moc"
